// analytics.jsonl: one valid object a line, in order, appended, and a file that cannot be written.
#include <fstream>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlatformTestUtil.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

using Json = nlohmann::ordered_json;

// A missing file gives an empty list, and a last line without its newline still counts, so this
// alone does not prove that a line was finished.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(AnalyticsSink, WritesOneObjectALineInOrderAndAppends) {
    test::TempDir tmp;
    const std::string path = tmp.File("analytics.jsonl");
    {
        // The inner scope destroys the sink, so the one opened below has to append to an existing
        // file; truncating it would leave one line instead of three.
        AnalyticsSink sink(path);
        sink.Send("stage_001_level_002_play");
        Json params;
        params["weapon"] = 12;
        // The quotes must be escaped when written, or the line would stop being valid JSON.
        params["how"] = "money \"x2\"";
        sink.Send("use_money_buy_weapon_012", params);
        // Flushed event by event: readable before the sink closes.
        EXPECT_EQ(Lines(path).size(), 2u);
    }
    {
        AnalyticsSink reopened(path);
        reopened.Send("click_x2_money");
    }

    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    const char* names[] = {"stage_001_level_002_play", "use_money_buy_weapon_012", "click_x2_money"};
    std::string previousTime;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Passing false turns parse exceptions off: a bad line comes back as a discarded value,
        // and the assertion below can print it.
        Json j = Json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines[i];
        ASSERT_TRUE(j.is_object());
        // The ordered JSON type keeps keys as they stand in the text, so this checks their order
        // in the file and not just their presence.
        std::vector<std::string> keys;
        for (auto& [k, v] : j.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "event", "params"}));
        const std::string time = j["time"].get<std::string>();
        EXPECT_TRUE(std::regex_match(time, iso)) << time;
        // Fixed-width timestamps with the largest unit first sort as text in time order. Equal
        // values are allowed, since two events can fall in the same millisecond.
        EXPECT_GE(time, previousTime);
        previousTime = time;
        EXPECT_EQ(j["event"], names[i]);
        EXPECT_TRUE(j["params"].is_object());
    }
    Json second = Json::parse(lines[1]);
    EXPECT_EQ(second["params"]["weapon"], 12);
    EXPECT_EQ(second["params"]["how"], "money \"x2\"");
    // An event sent without parameters still carries an empty object, so readers can rely on the
    // key.
    EXPECT_TRUE(Json::parse(lines[0])["params"].empty());
}

TEST(AnalyticsSink, BadBytesInANameStillGiveAValidLine) {
    test::TempDir tmp;
    AnalyticsSink sink(tmp.File("a.jsonl"));
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and the JSON library throws on such text
    // by default when writing it out. The test asks only for one parseable line, not for a
    // particular replacement.
    sink.Send(std::string("bad\xff\xfe name"));
    const auto lines = Lines(tmp.File("a.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(Json::parse(lines[0], nullptr, false).is_discarded());
}

TEST(AnalyticsSink, UnwritableFileIsReportedOnceAndTheGameGoesOn) {
    test::TempDir tmp;
    const std::string blocker = tmp.File("not-a-folder");
    // A regular file standing where a folder is needed makes the open fail whatever the user's
    // rights, which a read-only folder would not do for root.
    std::ofstream(blocker) << "x";
    // Capturing starts before the sink exists, so an error logged while it is constructed is
    // counted too.
    test::LogCapture log;
    AnalyticsSink sink(blocker + "/analytics.jsonl");
    sink.Send("one");
    sink.Send("two");
    EXPECT_TRUE(sink.Failed());
    int errors = 0;
    for (auto& [level, line] : log.Lines())
        if (level == LogLevel::Error) ++errors;
    // Two events were sent, so an error logged per event would give 2 here.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(blocker));
}

// A link put in the file's place would send the events (with the device's ids) wherever it points.
TEST(AnalyticsSink, ASymbolicLinkInItsPlaceIsNotFollowed) {
    test::TempDir tmp;
    const std::string target = tmp.File("elsewhere.txt");
    std::ofstream(target) << "keep\n";
    std::filesystem::create_symlink(target, tmp.File("analytics.jsonl"));
    test::LogCapture log;
    AnalyticsSink sink(tmp.File("analytics.jsonl"));
    sink.Send("one");
    EXPECT_TRUE(sink.Failed());
    // The flag alone would not prove that nothing was written through the link; the target's
    // unchanged content does.
    EXPECT_EQ(Lines(target), std::vector<std::string>{"keep"});
    EXPECT_TRUE(log.Contains("symbolic link"));
}

TEST(AnalyticsSink, TheFileIsTheOwnersAlone) {
    test::TempDir tmp;
    AnalyticsSink sink(tmp.File("analytics.jsonl"));
    sink.Send("one");
    // Owner read and write only. The mask keeps the nine permission bits and drops the special
    // ones; under a common umask of 022 a plainly created file would show 0644.
    EXPECT_EQ(std::filesystem::status(tmp.File("analytics.jsonl")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
}

TEST(AnalyticsSink, DefaultSinkWritesIntoTheDataFolderChosenBeforeTheFirstEvent) {
    test::TempDir tmp;
    // The folder has to be set before the default sink gets its first event, as that is when this
    // test expects the path to be settled.
    DataDir::Set(tmp.File("data"));
    AnalyticsSink::SetDefaultPath("");
    AnalyticsSink::Default().Send("wait_continue_no_ads");
    EXPECT_EQ(AnalyticsSink::Default().Path(), tmp.File("data") + "/analytics.jsonl");
    const auto lines = Lines(tmp.File("data") + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::parse(lines[0])["event"], "wait_continue_no_ads");
    // Both settings are shared by the whole process, so they are reset to keep later tests from
    // writing into this test's folder.
    DataDir::Set("");
    AnalyticsSink::SetDefaultPath("");
}

} // namespace
} // namespace gm
