// The command line: global options anywhere, the prefs command's own words kept as they are.
#include <sstream>

#include <gtest/gtest.h>

#include "app/AppOptions.h"

using namespace gunman;

namespace {

struct Parsed {
    ParseResult result;
    AppOptions options;
    std::string err;
};

// Starts from fresh default options on each call, so no case inherits values from another. Only
// the error text is kept; what goes to the normal output is dropped.
Parsed Parse(std::vector<std::string> args) {
    Parsed p;
    std::ostringstream out, err;
    p.result = ParseAppOptions(args, p.options, out, err);
    p.err = err.str();
    return p;
}

// Covers both spellings of a value, "--frames 120" and "--fps=30", and the defaults that hold when
// an option is absent.
TEST(AppOptions, GlobalOptions) {
    auto p = Parse({"--headless", "--frames", "120", "--fps=30", "--seed", "7", "--data-dir", "/tmp/x", "--report", "r.json",
                    "--window-size", "1280x720"});
    ASSERT_EQ(p.result, ParseResult::Run) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.fps, 30);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.reportFile, "r.json");
    EXPECT_EQ(p.options.windowWidth, 1280);
    EXPECT_EQ(p.options.windowHeight, 720);
    EXPECT_FALSE(p.options.prefsCommand);
    EXPECT_EQ(p.options.botSkill, "expert") << "the bot at its best unless told";
    EXPECT_EQ(Parse({"--bot", "--bot-skill", "novice"}).options.botSkill, "novice");
    auto phone = Parse({"--headless"});
    EXPECT_EQ(phone.options.windowWidth, 540) << "a phone's portrait screen unless told";
    EXPECT_EQ(phone.options.windowHeight, 960);
    auto landscape = Parse({"--screenshot", "s.png", "--window-size", "1280x720"});
    ASSERT_EQ(landscape.result, ParseResult::Run) << landscape.err;
    EXPECT_EQ(landscape.options.windowWidth, 1280);
    EXPECT_EQ(landscape.options.windowHeight, 720);
}

// After "prefs", unknown words such as "-5" and "--int" belong to the command, while global
// options are still taken out wherever they stand.
TEST(AppOptions, PrefsWordsKeepNegativeValuesAndTypeFlags) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> prefsArgs;
        std::string dataDir;
    };
    // In the third case "--data-dir d" follows the command yet sets dataDir, leaving {"get", "K"}.
    // In the last, "--bot" vanishes from the words in the same way. A "--" ends this: the fourth
    // case keeps it and passes "--frames x" through.
    const Case cases[] = {
        {{"prefs", "set", "K", "-5"}, {"set", "K", "-5"}, ""},
        {{"--data-dir", "d", "prefs", "set", "K", "5", "--int"}, {"set", "K", "5", "--int"}, "d"},
        {{"prefs", "get", "K", "--data-dir", "d"}, {"get", "K"}, "d"},
        {{"prefs", "set", "--", "--frames", "x"}, {"set", "--", "--frames", "x"}, ""},
        {{"prefs", "reset", "--yes"}, {"reset", "--yes"}, ""},
        {{"--headless", "prefs", "list"}, {"list"}, ""},
        {{"--headless", "--data-dir=d", "prefs", "get", "K", "--bot"}, {"get", "K"}, "d"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        // Stops the whole test at the first case refused, since its options would mean nothing.
        ASSERT_EQ(p.result, ParseResult::Run) << p.err;
        EXPECT_TRUE(p.options.prefsCommand);
        EXPECT_EQ(p.options.prefsArgs, c.prefsArgs);
        EXPECT_EQ(p.options.dataDir, c.dataDir);
    }
}

TEST(AppOptions, BadInputIsAUsageError) {
    // Numbers fail by form, by sign and by size: 4294967296 is one more than 32 unsigned bits
    // hold. An empty value is refused both as its own word and after "=". A window size needs
    // exactly two numbers, each within bounds, so "10x1920" and "99999x1920" fail although they
    // are well formed.
    const std::vector<std::string> cases[] = {
        {"--frames", "x"}, {"--frames", "-1"}, {"--fps", "0"}, {"--bogus"}, {"stray"}, {"--seed"}, {"--max-attempts", "0"},
        {"--frames", "99999999999999999999999"}, {"--frames", "1000000001"}, {"--seed", "4294967296"},
        {"--until-map", "-5"}, {"--frames="}, {"--data-dir", ""}, {"--data-dir="}, {"--settings", ""},
        {"--report", ""}, {"--content", ""}, {"--headless", "--levels", "-1"}, {"--bot-skill", "pro"}, {"--bot-skill", ""},
        {"--window-size", "1080"}, {"--window-size", "x1920"}, {"--window-size", "1080x"}, {"--window-size", "10x1920"},
        {"--window-size", "1080x-1920"}, {"--window-size", "99999x1920"}, {"--window-size", "1080x1920x3"},
    };
    for (const auto& args : cases) {
        auto p = Parse(args);
        // The loop goes on after a failure, so the message has to name the arguments that caused
        // it.
        EXPECT_EQ(p.result, ParseResult::UsageError) << ::testing::PrintToString(args);
        EXPECT_NE(p.err.find("gunman"), std::string::npos);
    }
    // Asking for help ends the program without being a usage error.
    EXPECT_EQ(Parse({"--help"}).result, ParseResult::Exit);
}

} // namespace
