#pragma once
// A number written in decimal (an integer or with a fraction or exponent) read whole: no spaces, no
// sign but a leading minus, nothing after it. std::from_chars's rules; the browser build's standard
// library has no floating-point from_chars, and there the C library reads it under the same rules.
#include <optional>
#include <string_view>

namespace gm {

std::optional<double> ReadDecimal(std::string_view text);

} // namespace gm
