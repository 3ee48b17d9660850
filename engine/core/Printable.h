#pragma once
// Text from outside (server answers, stored strings, settings, file names) made safe for a terminal
// or a log line: control characters and stray bytes become visible escapes, and a long text is cut
// to a short prefix that says how long it was.
#include <cstddef>
#include <string>
#include <string_view>

namespace gm {

// Escapes control characters (\n, \t, \r, \e, C1 ones as \u0080-\u009f, the rest as \xNN) and
// bytes that are no UTF-8 (\xNN); printable text, including UTF-8, stays as it is. The result is
// always valid UTF-8.
std::string Printable(std::string_view text);
// Like Printable, but keeps at most `maxBytes` of the text and adds "… (N bytes)" when it cut.
std::string PrintablePrefix(std::string_view text, std::size_t maxBytes = 200);

} // namespace gm
