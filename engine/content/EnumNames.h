#pragma once
// Names of an enumeration's values, so content can write "Pistol" instead of 0:
//
//   enum class GunMode : int32_t { Pistol, Aka, ... };
//   GM_ENUM_NAMES(GunMode, Pistol, Aka, ...)        // at global scope, values 0, 1, 2 ... in order
#include <string>
#include <string_view>
#include <vector>

namespace gm {

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

// Splits the stringified value list of GM_ENUM_NAMES.
std::vector<std::string> SplitEnumNames(std::string_view text);

} // namespace gm

#define GM_ENUM_NAMES(Type, ...)                                                 \
    template <>                                                                  \
    struct gm::EnumNames<Type> {                                                 \
        static constexpr bool defined = true;                                    \
        static const std::vector<std::string>& Names() {                         \
            static const std::vector<std::string> names = gm::SplitEnumNames(#__VA_ARGS__); \
            return names;                                                        \
        }                                                                        \
    };
