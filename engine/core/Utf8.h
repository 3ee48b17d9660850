#pragma once
// UTF-8 to code points and back, and outside bytes made into valid UTF-8. Only well-formed sequences
// count (no overlong forms, no surrogates, nothing past U+10FFFF); every other byte reads as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(uint32_t codePoint, std::string& out);

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 for ASCII), or 0 when the
// byte there starts none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
// `text` with each byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace gm
