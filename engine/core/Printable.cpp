#include "engine/core/Printable.h"

#include "engine/core/Utf8.h"

#include <fmt/format.h>

namespace gm {

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // A byte that is no UTF-8 (0x80-0x9F alone act as C1 controls on some terminals).
            out += fmt::format("\\x{:02x}", c);
            ++i;
            continue;
        }
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls (U+0080-U+009F) act like ESC sequences on many terminals.
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));
        } else if (length > 1) {
            out.append(text.substr(i, length));
        } else {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case 0x1b: out += "\\e"; break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
                else out += static_cast<char>(c);
            }
        }
        i += length;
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
