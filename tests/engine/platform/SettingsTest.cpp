// The settings file from outside: every damaged or hostile form is refused with the file, the key or
// the line and column named, and nothing of it is half applied.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "support/TempDir.h"

namespace gm {
namespace {

// Nested(3) gives "[[[]]]". The brackets balance, so depth is the only thing wrong with the text.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The count is for the value alone; the key and punctuation add 18 more characters. The result is
// valid JSON, so only its size can be refused.
std::string Huge(std::size_t bytes) {
    std::string text = "{\"packageName\":\"";
    text.append(bytes, 'a');
    return text.append("\"}");
}

// ManyKeys(2) gives {"adNetwork":{"k0":1,"k1":1}}. Each key is different, so none can be merged
// away as a duplicate before the members are counted.
std::string ManyKeys(int count) {
    std::string text = "{\"adNetwork\":{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return text + "}}";
}

struct BadCase {
    const char* name;
    std::string text;
    const char* error; // part of the message
};

TEST(SettingsFile, BadFilesAreRefusedWithWhereAndWhat) {
    // The first case lacks a colon on its third line; its expected text stops at "column", which
    // leaves the exact column to the parser. The large game ids are 2^40 and its negative: they
    // fit 64 bits, but cut down to a 32-bit int they would silently become 0.
    const BadCase cases[] = {
        {"syntax error", "{\n  \"gameid\": 5,\n  \"baseAppUrl\" \"x\"\n}", "line 3, column"},
        {"zero connect time-out", R"({"http":{"connectTimeoutMs":0}})", "\"http.connectTimeoutMs\" must be from 1"},
        {"negative total time-out", R"({"http":{"totalTimeoutMs":-5}})", "\"http.totalTimeoutMs\" must be from 1"},
        {"zero body cap", R"({"http":{"maxBodyBytes":0}})", "\"http.maxBodyBytes\" must be from 1"},
        {"game id past int", R"({"gameid":1099511627776})", "\"gameid\" must be from"},
        {"game id far below int", R"({"gameid":-1099511627776})", "\"gameid\" must be from"},
        {"file base address", R"({"baseAppUrl":"file:///etc/passwd"})", "\"baseAppUrl\" must be an http:// or https://"},
        {"gopher tracking address", R"({"installTrackingUrl":"gopher://h/"})", "\"installTrackingUrl\" must be"},
        {"dict common address", R"({"baseCommonUrl":"dict://h/"})", "\"baseCommonUrl\" must be"},
        {"smb analytics address", R"({"analyticsUrl":"smb://h/x"})", "\"analyticsUrl\" must be"},
        {"address without scheme", R"({"baseAppUrl":"example.org/api"})", "\"baseAppUrl\" must be"},
        {"gopher remote configuration", R"({"remoteConfigUrl":"gopher://h/"})", "file://"},
        {"number past the double range", R"({"gameid":1e999})", "line 1, column"},
        {"deep nesting", "{\"adNetwork\":" + Nested(100000) + "}", "nested deeper than"},
        {"many keys", ManyKeys(20000), "more than 1000 members"},
        {"huge file", Huge(2u << 20), "larger than"},
    };
    test::TempDir dir;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("settings.json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadFile opens the same path. Each case overwrites the file of the one before.
        std::ofstream(path, std::ios::trunc) << c.text;
        Settings out;
        // No case contains 77, so a value taken over from a refused file, such as the 5 that
        // stands before the syntax error, would show in the last check.
        out.gameid = 77;
        std::string error;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Settings::LoadFile(path, false, out, error));
        // A generous bound that still catches a loader that labours through the 100000 levels,
        // 20000 members or 2 MiB instead of stopping at its limits.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(out.gameid, 77) << "a refused file leaves the settings as they were";
    }
}

TEST(SettingsFile, GoodLimitsAndAddressesAreKept) {
    Settings s;
    std::string error;
    ASSERT_TRUE(Settings::Parse(R"({"gameid":-3,"baseAppUrl":"HTTPS://a.example/","remoteConfigUrl":"file:///tmp/rc.json",
        "http":{"connectTimeoutMs":1,"totalTimeoutMs":2500,"maxBodyBytes":1024}})",
                                "s.json", s, error))
        << error;
    EXPECT_EQ(s.gameid, -3);
    EXPECT_EQ(s.http.connectTimeoutMs, 1);
    EXPECT_EQ(s.http.totalTimeoutMs, 2500);
    EXPECT_EQ(s.http.maxBodyBytes, 1024u);
    EXPECT_EQ(s.remoteConfigUrl, "file:///tmp/rc.json");
}

TEST(SettingsFile, AnEndlessDeviceIsRefused) {
    Settings out;
    std::string error;
    // Reading /dev/zero never reaches an end of file, so the refusal has to come from the kind of
    // file, before any attempt to read it whole.
    EXPECT_FALSE(Settings::LoadFile("/dev/zero", false, out, error));
    EXPECT_NE(error.find("not a regular file (a character device)"), std::string::npos) << error;
}

} // namespace
} // namespace gm
