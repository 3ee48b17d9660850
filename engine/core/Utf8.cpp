/*
 * Converts between UTF-8 and code points, with Utf8SequenceLength as the one judge of what is well
 * formed. DecodeUtf8 and ValidUtf8 walk the text with it, taking a whole sequence when it gives a
 * length and replacing a single byte when it gives 0.
 */
#include "engine/core/Utf8.h"

namespace gm {

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // The lead byte fixes the length and the range of the second byte (which rules out overlong forms,
    // surrogates and code points past U+10FFFF); the others are 0x80-0xBF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c == 0xE0) length = 3, low = 0xA0;
    else if (c == 0xED) length = 3, high = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) length = 3;
    else if (c == 0xF0) length = 4, low = 0x90;
    else if (c == 0xF4) length = 4, high = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) length = 4;
    else return 0;
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below in bounds.
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if (cc < (k == 1 ? low : 0x80) || cc > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t length = Utf8SequenceLength(s, i);
        if (length == 0) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a good character after a broken sequence survives: E2
            // 82 41 gives U+FFFD twice, then 'A'.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        // The shift leaves just the lead byte's payload bits: for E2 82 AC the mask is 0x0F, and
        // 2, 0x02 and 0x2C join into 0x20AC.
        uint32_t cp = length == 1 ? c : c & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += length;
    }
    return out;
}

std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t length = Utf8SequenceLength(s, i);
        if (length == 0) {
            // One bad byte becomes three, so the result can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, length));
            i += length;
        }
    }
    return out;
}

void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace gm
