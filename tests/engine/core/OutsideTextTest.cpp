// Text from outside reaches the terminal and the log as one plain line: no byte of it can retitle the
// terminal, clear the screen or forge a log line of its own, and a long one is cut to a prefix.
#include <gtest/gtest.h>

#include "engine/core/BoundedJson.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Utf8.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

TEST(OutsideText, ControlBytesAreEscapedAndLongTextIsCut) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, é and ✓", "plain text, é and ✓"},
        {"\x1b]0;owned\x07", "\\e]0;owned\\x07"},
        {"\x1b[2J\x1b[H", "\\e[2J\\e[H"},
        {"ok\n[12:00:00.000] [error] forged", "ok\\n[12:00:00.000] [error] forged"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\xc2\x9b" "31m", "\\u009b31m"},
        {"tab\tcr\r", "tab\\tcr\\r"},
        // Bytes that are no UTF-8: lone C1 bytes, a stray lead, an overlong '/', a surrogate, a cut letter.
        {"\x9b" "31m \x85", "\\x9b31m \\x85"},
        {"\xff\xfe\xfd", "\\xff\\xfe\\xfd"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"caf\xc3", "caf\\xc3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown);
    EXPECT_EQ(PrintablePrefix(std::string(1000, 'a'), 10), "aaaaaaaaaa… (1000 bytes)");
    // A cut never splits a UTF-8 letter.
    EXPECT_EQ(PrintablePrefix("ééé", 3), "é… (6 bytes)");
}

TEST(OutsideText, BytesThatAreNoUtf8BecomeReplacementsInJson) {
    struct Case {
        std::string text;
        std::string valid;
    } cases[] = {
        {"plain, é, ✓ and 😀", "plain, é, ✓ and 😀"},
        {"\xff\xfe", "\uFFFD\uFFFD"},
        {"a\xc0\xaf" "b", "a\uFFFD\uFFFDb"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"caf\xc3", "caf\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.text), c.valid) << Printable(c.text);
        const nlohmann::ordered_json doc = {{"error", c.text}};
        EXPECT_EQ(JsonText(doc), nlohmann::ordered_json({{"error", c.valid}}).dump()) << Printable(c.text);
    }
    EXPECT_EQ(DecodeUtf8("\xe2\x9c\x93\xc0\xaf"), (std::vector<uint32_t>{0x2713, 0xFFFD, 0xFFFD}));
}

TEST(OutsideText, EveryLogLineIsEscaped) {
    test::LogCapture log;
    Log::Warning("mysdk: answer \x1b]2;title\x07\nsecond line");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].second, "mysdk: answer \\e]2;title\\x07\\nsecond line");
}

TEST(OutsideText, JsonErrorsNameTheLineAndColumn) {
    nlohmann::ordered_json doc;
    std::string error;
    const JsonLimits limits;
    std::string deep(101, '[');
    deep += ']';
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "line 3, column 7: "},
        {"{\"a\": 1e999}", "line 1, column 11: "},
        {deep, "line 1, column 65: nested deeper than 64 levels"},
        {"{\"a\": \"\x1b[2J\" x}", "line 1, column 8: "},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseBoundedJson(c.text, limits, doc, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << "the message quotes the text it read: escaped";
    }
    ASSERT_TRUE(ParseBoundedJson(R"({"a": [1, {"b": "c"}]})", limits, doc, error)) << error;
    EXPECT_EQ(doc["a"][1]["b"], "c");
}

} // namespace
} // namespace gm
