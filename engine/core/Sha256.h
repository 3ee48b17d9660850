#pragma once
// SHA-256 of a byte string, for names that must not collide (cache files named after addresses).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gm {

std::array<uint8_t, 32> Sha256(std::string_view bytes);
// The digest in lower-case hex (64 characters).
std::string Sha256Hex(std::string_view bytes);

} // namespace gm
