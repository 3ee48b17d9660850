#pragma once
// Random (version 4) UUIDs, written in the usual lower-case 8-4-4-4-12 form.
#include <string>
#include <string_view>

namespace gm {

class Uuid {
public:
    // Drawn from the operating system's random source, never from the seedable game generator:
    // two installations must not share an id because they ran with the same --seed.
    static std::string NewV4();
    static bool IsValid(std::string_view text);
};

} // namespace gm
