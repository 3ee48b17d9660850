// Any bytes from outside: the log's form of them is one line of valid UTF-8 with no control character
// left in it, the repaired form is valid UTF-8 (the same text when it already was), and a JSON
// document holding them is written without throwing and reads back as valid UTF-8 (unchanged when
// it was valid).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Printable.h"
#include "engine/core/Utf8.h"

namespace {

bool Valid(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = gm::Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string shown = gm::Printable(text);
    if (!Valid(shown)) __builtin_trap();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c < 0x20 || c == 0x7f) __builtin_trap();
        if (c == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) <= 0x9F) __builtin_trap();
    }

    const std::string valid = gm::ValidUtf8(text);
    if (!Valid(valid) || (Valid(text) && valid != text)) __builtin_trap();

    const nlohmann::ordered_json doc = {{"error", text}, {"key " + text, 1}};
    const auto back = nlohmann::ordered_json::parse(gm::JsonText(doc), nullptr, false);
    if (back.is_discarded() || !back["error"].is_string()) __builtin_trap();
    const std::string read = back["error"].get<std::string>();
    if (!Valid(read) || (Valid(text) && read != text)) __builtin_trap();
    return 0;
}
