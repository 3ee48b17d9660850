// When a bot run ends (--levels, --until-map, --max-attempts) and what its report says of each level
// attempt.
#include <gtest/gtest.h>

#include "app/BotRun.h"

using namespace gunman;

namespace {

LevelAttempt Map(int map, int stage = 1, int level = 1) {
    LevelAttempt a;
    a.map = map;
    a.stage = stage;
    a.level = level;
    a.mode = "Normal";
    return a;
}

// Plays attempts on maps 0, 1, 2 ... winning each after 10 s, until the run says stop. Past map 30
// the saved index goes on growing while the game wraps to map 1, as after map 30's win.
struct Played {
    BotRun::Verdict verdict;
    int attempts;
};
Played PlayUntilStopped(BotRun& run, int maxLoads = 100) {
    double now = 0;
    for (int load = 0; load < maxLoads; ++load) {
        LevelAttempt start = Map(load > 30 ? 1 : load);
        start.savedIndex = load;
        BotRun::Verdict v = run.OnLevelLoaded(start, now);
        if (v != BotRun::Verdict::Play) return {v, static_cast<int>(run.attempts().size())};
        now += 10;
        run.Observe(GameStage::GameCompleted, now, 4, 3);
        now += 3;
    }
    return {BotRun::Verdict::Play, static_cast<int>(run.attempts().size())};
}

TEST(BotRunTest, LimitsEndTheRun) {
    struct Case {
        const char* name;
        int levels, untilMap, maxAttempts;
        BotRun::Verdict verdict;
        int attempts;
    };
    const Case cases[] = {
        {"until map 6: stops at the load of map 6", 0, 6, 50, BotRun::Verdict::Done, 6},
        {"until map 0: stops at once", 0, 0, 50, BotRun::Verdict::Done, 0},
        {"until map 31: stops at the load after map 30's win, though it loads map 1", 0, 31, 100, BotRun::Verdict::Done, 31},
        {"three levels", 3, -1, 50, BotRun::Verdict::Done, 3},
        {"levels equal to the attempt bound is no failure", 4, -1, 4, BotRun::Verdict::Done, 4},
        {"the attempt bound comes first", 10, -1, 4, BotRun::Verdict::OutOfAttempts, 4},
        {"the attempt bound also bounds --until-map", 0, 30, 5, BotRun::Verdict::OutOfAttempts, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotRun run(c.levels, c.untilMap, c.maxAttempts);
        Played p = PlayUntilStopped(run);
        EXPECT_EQ(p.verdict, c.verdict);
        EXPECT_EQ(p.attempts, c.attempts);
    }
}

TEST(BotRunTest, AttemptsRecordResultTimeKillsStarsDeathsAndDamage) {
    BotRun run(0, -1, 50);
    // A win over a boss, two blows taken and a pick-up between them.
    LevelAttempt bossMap = Map(7, 2, 2);
    bossMap.mode = "Boss";
    bossMap.boss = "BossKnife";
    bossMap.difficulty = "Hard";
    bossMap.enemyHealth = 110;
    bossMap.enemyDamage = 110;
    bossMap.enemySpeed = 110;
    bossMap.enemyBulletSpeed = 110;
    ASSERT_EQ(run.OnLevelLoaded(bossMap, 100), BotRun::Verdict::Play);
    // What dealt each blow is told just before it is seen; a drop nothing was blamed for is "unknown".
    for (auto [health, blame] : {std::pair{5.0f, ""}, {4.0f, "trap Saw"}, {4.0f, ""}, {5.0f, ""}, {3.5f, "Knife"}, {3.0f, ""}}) {
        if (*blame) run.BlameDamage(blame);
        run.ObserveHealth(health);
    }
    run.Observe(GameStage::Ready, 110, 3, 1);
    run.NoteKill("placed");
    run.NoteKill("boss");
    run.Observe(GameStage::GameCompleted, 125.5, 6, 3);
    run.NoteKill("spawned");  // after the result nothing changes
    run.ObserveHealth(1);  // after the result nothing changes
    run.Observe(GameStage::GameCompleted, 127, 9, 1);  // after the result nothing changes
    run.NoteDoubled();  // its reward doubled on the win screen
    // A death with the continue offer, taken: the reload closes it as a loss.
    ASSERT_EQ(run.OnLevelLoaded(Map(8, 2, 3), 130), BotRun::Verdict::Play);
    run.Observe(GameStage::Ready, 131, 1, 1);
    run.ObserveHealth(5);
    // The frame of the death: the state is looked at before the health the blow took.
    run.Observe(GameStage::WaitContinue, 140, 2, 1);
    run.BlameDamage("boss BossKnife");
    run.ObserveHealth(0);
    run.Observe(GameStage::WaitContinue, 141, 2, 1);
    run.Observe(GameStage::Resum, 142, 2, 1);
    // The same level again, lost outright.
    ASSERT_EQ(run.OnLevelLoaded(Map(8, 2, 3), 143), BotRun::Verdict::Play);
    run.Observe(GameStage::WaitContinue, 150, 0, 0);
    run.Observe(GameStage::GameOver, 155, 0, 0);
    // Still being played when the run ends.
    ASSERT_EQ(run.OnLevelLoaded(Map(6, 2, 1), 160), BotRun::Verdict::Play);
    run.Finish(161);

    gm::Json report = run.ToJson();
    ASSERT_EQ(report.size(), 4u);
    // Memory when each attempt ended, for soaks; the records' own share is part of it.
    for (gm::Json& attempt : report) {
        EXPECT_GT(attempt["rssKb"].get<long>(), 0);
        EXPECT_LE(attempt["recordsKb"].get<long>(), attempt["rssKb"].get<long>());
        attempt.erase("rssKb");
        attempt.erase("recordsKb");
    }
    EXPECT_EQ(report[0].dump(),
              R"({"map":7,"stage":2,"level":2,"mode":"Boss","result":"won","simSeconds":25.5,"kills":6,"stars":3,"deaths":0,"boss":"BossKnife","damageTaken":3.0,"doubled":true,"earned":0,"spent":0,"gun":0,"health":0.0,"difficulty":{"class":"Hard","health":110.0,"damage":110.0,"speed":110.0,"bulletSpeed":110.0},"killsBySource":{"placed":1,"spawned":0,"boss":1,"bonus":0},"money":0,"diamonds":0,"owned":[],"damageBySource":{"Knife":1.5,"trap Saw":1.0,"unknown":0.5},"deathsBySource":{}})");
    EXPECT_FALSE(report[1].contains("difficulty")) << "said when the level's load saw it";
    EXPECT_FALSE(report[1].contains("boss")) << "named on boss levels only";
    EXPECT_FALSE(report[0].contains("saved")) << "said only of a win the store refused";
    EXPECT_EQ(report[1]["damageTaken"], 5);
    EXPECT_EQ(report[1]["deathsBySource"], gm::Json({{"boss BossKnife", 1}})) << "the blow before the death";
    EXPECT_EQ(report[2]["deathsBySource"], gm::Json({{"unknown", 1}})) << "no blow seen in the attempt";
    EXPECT_EQ(report[1]["result"], "lost");
    EXPECT_EQ(report[1]["doubled"], false);
    EXPECT_EQ(report[1]["deaths"], 1) << "one death, however many frames the offer showed";
    EXPECT_EQ(report[1]["simSeconds"], 13) << "until the reload";
    EXPECT_EQ(report[1]["kills"], 2);
    EXPECT_EQ(report[2]["result"], "lost");
    EXPECT_EQ(report[2]["deaths"], 1) << "the continue offer turning into the failure is the same death";
    EXPECT_EQ(report[2]["simSeconds"], 12);
    EXPECT_EQ(report[3]["result"], "unfinished") << "cut off by the run's end: neither won nor lost";
    EXPECT_EQ(report[3]["simSeconds"], 1);
    EXPECT_EQ(run.finished(), 4);
}

// A win the store would not keep (read-only, a full disk) is not reported as a saved one.
TEST(BotRunTest, AnAttemptDuringWhichTheStoreRefusedAWriteIsUnsaved) {
    BotRun run(0, -1, 10);
    run.ObserveUnsavedWrites(4);  // refusals before the first level belong to none
    ASSERT_EQ(run.OnLevelLoaded(Map(1, 1, 1), 0), BotRun::Verdict::Play);
    run.ObserveUnsavedWrites(4);
    run.Observe(GameStage::GameCompleted, 10, 3, 3);
    ASSERT_EQ(run.OnLevelLoaded(Map(2, 1, 2), 12), BotRun::Verdict::Play);
    run.Observe(GameStage::GameCompleted, 20, 3, 3);
    run.ObserveUnsavedWrites(6);  // the win's writes land after its end screen shows
    ASSERT_EQ(run.OnLevelLoaded(Map(2, 1, 2), 22), BotRun::Verdict::Play);
    run.ObserveUnsavedWrites(6);
    run.Finish(23);
    const gm::Json report = run.ToJson();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_FALSE(report[0].contains("saved"));
    EXPECT_EQ(report[1]["saved"], false);
    EXPECT_FALSE(report[2].contains("saved"));
}

TEST(BotRunTest, MoneyEarnedCountsThroughTheEndScreenAndAShopVisitIsNoAttempt) {
    BotRun run(0, -1, 50);
    run.ObserveMoney(300);
    ASSERT_EQ(run.OnLevelLoaded(Map(1), 0), BotRun::Verdict::Play);
    run.NoteShopping(300);  // the purchase reloads the level
    run.ObserveMoney(0);
    LevelAttempt armed = Map(1);
    armed.gun = 1;
    ASSERT_EQ(run.OnLevelLoaded(armed, 1), BotRun::Verdict::Play);
    run.ObserveMoney(25);
    run.Observe(GameStage::GameCompleted, 20, 4, 3);
    run.ObserveMoney(50);  // the doubled reward, after the win
    ASSERT_EQ(run.OnLevelLoaded(Map(2), 30), BotRun::Verdict::Play);
    run.ObserveMoney(60);
    run.Finish(40);
    const gm::Json report = run.ToJson();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0]["spent"], 300);
    EXPECT_EQ(report[0]["gun"], 1);
    EXPECT_EQ(report[0]["earned"], 50);
    EXPECT_EQ(report[1]["spent"], 0);
    EXPECT_EQ(report[1]["earned"], 10);
    EXPECT_EQ(run.finished(), 2) << "the visit to the shop counts towards no limit";
}

TEST(BotRunTest, AnAttemptWithoutProgressIsRecordedAsStuckAndStopsTheRun) {
    BotRun run(0, 10, 50);
    ASSERT_EQ(run.OnLevelLoaded(Map(1), 0), BotRun::Verdict::Play);
    run.Observe(GameStage::Ready, 400, 1, 1);  // a kill at 400 s
    EXPECT_EQ(run.CheckStall(900, 600), BotRun::Verdict::Play) << "the guard counts from the last progress";
    EXPECT_EQ(run.CheckStall(1001, 600), BotRun::Verdict::Stuck);
    EXPECT_EQ(run.ToJson()[0]["result"], "stuck");
    EXPECT_EQ(run.ToJson()[0]["simSeconds"], 1001);

    // Game time stands still (a card or an advert nobody closes): the wall clock counts.
    BotRun frozen(0, 10, 50);
    ASSERT_EQ(frozen.OnLevelLoaded(Map(1), 20), BotRun::Verdict::Play);
    frozen.SetWallClock(500);
    EXPECT_EQ(frozen.CheckStall(20, 600), BotRun::Verdict::Play);
    frozen.SetWallClock(601);
    EXPECT_EQ(frozen.CheckStall(20, 600), BotRun::Verdict::Stuck);

    BotRun won(0, 10, 50);
    ASSERT_EQ(won.OnLevelLoaded(Map(1), 0), BotRun::Verdict::Play);
    won.Observe(GameStage::GameCompleted, 601, 0, 3);
    EXPECT_EQ(won.CheckStall(900, 600), BotRun::Verdict::Play) << "a finished attempt is waiting for its screen";
}

} // namespace
