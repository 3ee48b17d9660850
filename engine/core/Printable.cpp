#include "engine/core/Printable.h"

#include <fmt/format.h>

namespace gm {

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case 0x1b: out += "\\e"; break;
        default:
            // C0 controls and DEL; bytes of 0x80 and above are left for UTF-8 (C1 controls are two
            // bytes there, 0xC2 0x80-0x9F, and are caught below).
            if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
            else out += static_cast<char>(c);
        }
    }
    // C1 controls (U+0080-U+009F) act like ESC sequences on many terminals.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        auto a = static_cast<unsigned char>(out[i]), b = static_cast<unsigned char>(out[i + 1]);
        if (a == 0xC2 && b >= 0x80 && b <= 0x9F) out.replace(i, 2, fmt::format("\\u{:04x}", b));
    }
    return out;
}

std::string PrintablePrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return Printable(text);
    std::size_t cut = maxBytes;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return Printable(text.substr(0, cut)) + fmt::format("… ({} bytes)", text.size());
}

} // namespace gm
