/*
 * Converts text to a double only when the whole text is one number, through strtod behind a
 * character filter under Emscripten and from_chars elsewhere.
 */
#include "engine/core/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace gm {

std::optional<double> ReadDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
#ifdef __EMSCRIPTEN__
    // strtod would also take spaces, a plus sign, hexadecimal and the locale's decimal mark.
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == 'e' || c == 'E' ||
              c == '+'))
            return std::nullopt;
    }
    // The filter lets plus through for exponents such as "1e+5"; a leading one is refused, as
    // from_chars does.
    if (text.front() == '+') return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
#else
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5x" parses as 1.5 but stops at the x, so it is refused.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
#endif
}

} // namespace gm
