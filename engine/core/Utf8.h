#pragma once
// UTF-8 to code points and back; bytes that are no UTF-8 read as U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(uint32_t codePoint, std::string& out);

} // namespace gm
