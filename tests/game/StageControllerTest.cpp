/*
 * Checks the player's progress, a stage and a level kept as one JSON text under "stageData" in the
 * preferences. Most tests put a record straight into the store, call StageController and compare
 * the exact text it leaves behind. The total of levels passed counts five for each stage before
 * the current one and adds the current level, so stage 2, level 3 gives 5 + 3 = 8. The later tests
 * cover damaged records, whose text is copied to "stageData_unreadable" before a usable record
 * takes its place, and stages at the limits of int.
 */
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "base/StageController.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

class StageControllerTest : public gm::test::EngineTest {
protected:
    // Writes the text directly, past the controller, so a test can start from any record, even one
    // the operations would not produce.
    static void Store(int stage, int level) {
        gm::PlayerPrefs::SetString("stageData", "{\"stage\":" + std::to_string(stage) + ",\"level\":" +
                                                    std::to_string(level) + "}");
    }
    static std::string Stored() { return gm::PlayerPrefs::GetString("stageData"); }
};

// The getter itself writes the record when there is none. Level 0 is the tutorial, so the total is
// 0 × 5 + 0 = 0.
TEST_F(StageControllerTest, FirstReadCreatesTheTutorialRecord) {
    EXPECT_EQ(StageController::GetTotalLevelPass(), 0);
    EXPECT_EQ(Stored(), R"({"stage":1,"level":0})");
    EXPECT_EQ(StageController::GetCurrentStage(), 1);
    EXPECT_EQ(StageController::GetCurrentLevel(), 0);
}

TEST_F(StageControllerTest, OperationsMoveTheRecordAndSaveItAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> op;
        int stage, level;        // before
        int newStage, newLevel;  // after
        // (newStage − 1) × 5 + newLevel: AddStage from 3/5 leads to 4/1 and so to 3 × 5 + 1 = 16.
        int total;
        bool logsError;
    };
    // The rows with an error are the moves past an end. AddLevel and RemoveLevel then leave the
    // record alone, but RemoveStage at stage 1 still puts the level back to 1.
    const Case cases[] = {
        {"AddLevel from the tutorial", StageController::AddLevel, 1, 0, 1, 1, 1, false},
        {"AddLevel within a stage", StageController::AddLevel, 2, 4, 2, 5, 10, false},
        {"AddLevel at the last level", StageController::AddLevel, 2, 5, 2, 5, 10, true},
        {"AddStage", StageController::AddStage, 3, 5, 4, 1, 16, false},
        {"ResetLevel", StageController::ResetLevel, 4, 3, 4, 1, 16, false},
        {"ResetStage", StageController::ResetStage, 6, 2, 1, 1, 1, false},
        {"RemoveLevel", StageController::RemoveLevel, 3, 5, 3, 4, 14, false},
        {"RemoveLevel at the first level", StageController::RemoveLevel, 3, 1, 3, 1, 11, true},
        {"RemoveStage", StageController::RemoveStage, 3, 4, 2, 1, 6, false},
        {"RemoveStage at the first stage", StageController::RemoveStage, 1, 3, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stage, c.level);
        gm::test::LogCapture log;
        c.op();
        EXPECT_EQ(Stored(), "{\"stage\":" + std::to_string(c.newStage) + ",\"level\":" + std::to_string(c.newLevel) + "}");
        EXPECT_EQ(StageController::GetTotalLevelPass(), c.total);
        EXPECT_EQ(log.Count("Error"), c.logsError ? 1 : 0);
    }
}

TEST_F(StageControllerTest, OnlyAddStageRaisesOnAddStageOnce) {
    int raised = 0;
    // The event is static and the handler holds a reference to a local, so it has to be removed
    // before the test ends.
    auto id = StageController::OnAddStage.Add([&] { raised++; });
    // From 3/5 the AddLevel is refused, ResetLevel gives 3/1 and RemoveStage 2/1; none of them may
    // raise the event.
    Store(3, 5);
    StageController::AddLevel();
    StageController::ResetLevel();
    StageController::RemoveStage();
    EXPECT_EQ(raised, 0);
    StageController::AddStage();
    EXPECT_EQ(raised, 1);
    StageController::OnAddStage.Remove(id);
    StageController::AddStage();  // the built-in empty handler keeps it safe to raise
    EXPECT_EQ(raised, 1);
}

TEST_F(StageControllerTest, EachGetterReadsTheStoreAfresh) {
    Store(2, 3);
    EXPECT_EQ(StageController::GetCurrentLevel(), 3);
    EXPECT_EQ(StageController::GetCurrentLevel(), 3);
    // Changes the store behind the controller's back: a cached record would still answer level 3.
    Store(5, 1);
    EXPECT_EQ(StageController::GetCurrentLevel(), 1);
    EXPECT_EQ(StageController::GetCurrentStage(), 5);
}

TEST_F(StageControllerTest, ReadsAnyValidJsonAndWritesTheCompactForm) {
    // Spacing, member order and unknown members don't matter on reading. Saving writes stage
    // before level and drops the note.
    gm::PlayerPrefs::SetString("stageData", R"( { "level": 3, "stage": 2, "note": "x" } )");
    EXPECT_EQ(StageController::GetTotalLevelPass(), 8);
    StageController::AddLevel();
    EXPECT_EQ(Stored(), R"({"stage":2,"level":4})");
}

TEST_F(StageControllerTest, AnUnreadableRecordIsKeptAsideAndPlayStartsAfresh) {
    // In order: empty, not JSON, cut short, an array, numbers given as strings, and an object with
    // neither member.
    const char* texts[] = {
        "",
        "not a record",
        R"({"stage":2,"level":)",
        R"([2,3])",
        R"({"stage":"2","level":"3"})",
        R"({"note":1})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A fresh store for every text, so a copy kept in the previous round can't pass for this
        // one's.
        gm::test::UseMemoryPrefs();
        gm::PlayerPrefs::SetString("stageData", text);
        gm::test::LogCapture log;
        EXPECT_EQ(StageController::GetCurrentStage(), 1);
        EXPECT_EQ(StageController::GetCurrentLevel(), 0);
        EXPECT_EQ(Stored(), R"({"stage":1,"level":0})");
        // The default matches none of the texts, so a copy that was not made fails here.
        EXPECT_EQ(gm::PlayerPrefs::GetString("stageData_unreadable", "<none>"), text);
        ASSERT_EQ(log.CountContaining("stageData_unreadable"), 1);  // the second read found a good record
        EXPECT_TRUE(log.Contains(std::string("'") + text + "'"));
    }
}

TEST_F(StageControllerTest, ARecordWithOneReadableMemberKeepsItAndDefaultsTheOther) {
    struct Case {
        const char* text;
        const char* read;
    };
    // A string, a fraction or a number too big for int counts as missing. Either member then
    // defaults to 1, unlike a wholly unreadable record, which restarts at level 0.
    const Case cases[] = {
        {R"({"stage":3})", R"({"stage":3,"level":1})"},
        {R"({"level":4})", R"({"stage":1,"level":4})"},
        {R"({"stage":"2","level":3})", R"({"stage":1,"level":3})"},
        {R"({"stage":2.5,"level":3})", R"({"stage":1,"level":3})"},
        {R"({"stage":99999999999,"level":3})", R"({"stage":1,"level":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gm::test::UseMemoryPrefs();
        gm::PlayerPrefs::SetString("stageData", c.text);
        gm::test::LogCapture log;
        // The result is not needed: the read alone repairs the record and saves it.
        StageController::GetCurrentStage();
        EXPECT_EQ(Stored(), c.read);
        EXPECT_EQ(gm::PlayerPrefs::GetString("stageData_unreadable", "<none>"), c.text) << "kept to look at";
        EXPECT_EQ(log.CountContaining("incomplete record"), 1);
    }
}

TEST_F(StageControllerTest, TheTotalOfLevelsPassedStopsAtTheIntRange) {
    // (max − 1) × 5 + 5 is far beyond int, so the total is held at the limit; the lowest stage is
    // held at the other end.
    Store(std::numeric_limits<int>::max(), 5);
    EXPECT_EQ(StageController::GetTotalLevelPass(), std::numeric_limits<int>::max());
    Store(std::numeric_limits<int>::min(), 1);
    EXPECT_EQ(StageController::GetTotalLevelPass(), std::numeric_limits<int>::min());
}

// A stage at the edge of int never wraps to a negative one when the next stage begins.
TEST_F(StageControllerTest, TheNextStageAfterTheLastIntStaysThere) {
    Store(std::numeric_limits<int>::max(), 5);
    StageController::AddStage();
    EXPECT_EQ(StageController::GetCurrentStage(), std::numeric_limits<int>::max());
    EXPECT_EQ(StageController::GetCurrentLevel(), 1);
}

TEST_F(StageControllerTest, ARecordOfAnotherTypeIsKeptAsText) {
    // The key holds an integer, not a string. It is kept aside as "12", and AddLevel goes on from
    // the fresh 1/0 to 1/1.
    gm::PlayerPrefs::SetInt("stageData", 12);
    gm::test::LogCapture log;
    StageController::AddLevel();
    EXPECT_EQ(gm::PlayerPrefs::GetString("stageData_unreadable"), "12");
    EXPECT_EQ(Stored(), R"({"stage":1,"level":1})");
    EXPECT_EQ(log.Lines().at(0).first, gm::LogLevel::Error);
}

} // namespace
