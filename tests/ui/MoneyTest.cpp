// Money drops on the shipped template: coins burst out, wait for the player, fly to him and bank
// their worth once each; a spent drop goes back to the pool.
#include <cmath>

#include "characters/PlayerController.h"
#include "combat/CombatFixture.h"
#include "config/DataConfigFirebase.h"
#include "engine/content/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/CoinScale.h"
#include "base/Utils.h"
#include "sdk/AnalyticCommonParam.h"
#include "ui/MoneyDrop.h"
#include "ui/MoneyController.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Runs drops from the factory to the bank. A drop comes from the template or the pool, and its
// coins add to three counts that must agree: the saved total, the player's countEarnMoney and the
// analytics total. Most checks wait for an outcome, such as the drop going inactive, and do not
// count frames of the flight. Totals carry over between the rounds of a loop, so the tests compare
// running sums.
class MoneyTest : public combattest::CombatTest {
protected:
    // Health is stored before the player is spawned, and the frame after the spawn lets him start
    // before a test drops any money.
    void SetUp() override {
        Utils::SetValueHealth(1000);
        factory->templateMoney = Template("Item/Money");
        player = Spawn("Player/Player", {0, 0, 0})->GetComponent<PlayerController>();
        Frames(1);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a null result
    // is left for the caller to assert on.
    MoneyDrop* Drop(Vec3 at) {
        gm::Component* money = factory->CreateMoney(at);
        EXPECT_TRUE(money);
        return money ? money->GetComponent<MoneyDrop>() : nullptr;
    }
    static int CoinsShown(MoneyDrop& fx) {
        int n = 0;
        for (gm::Transform* c : fx.transform().children()) n += c->gameObject().activeSelf();
        return n;
    }
    std::vector<gm::Ref<gm::Component>>& Pool() { return ObjectPooling::dic_PoolingObject()["Money"]; }
    PlayerController* player = nullptr;
};

// The remote value is cut towards zero and added to 5: 7.9 gives 5 + 7 = 12, and -2.5 gives 5 - 2
// = 3, where rounding down would give 2. NaN counts as nothing. The unset case has to run first,
// since a stored value stays for the later rounds.
TEST_F(MoneyTest, EachCoinBanksTheBasePlusTheRemoteValuesWholePart) {
    struct Case {
        float remote;
        bool set;
        int perCoin;
    } cases[] = {{0, false, 5}, {0, true, 5}, {7.9f, true, 12}, {-2.5f, true, 3}, {NAN, true, 5}};
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        if (c.set) gm::PlayerPrefs::SetFloat(DataConfigFirebase::MONEY_DATA_CONFIG_FIREBASE, c.remote);
        EXPECT_EQ(MoneyDrop::CoinValue(), c.perCoin);
        // About 3.6 units from the player, near enough for the coins to fly to him without his
        // moving.
        MoneyDrop* fx = Drop({2, 0, 3});
        ASSERT_TRUE(fx);
        const int coins = static_cast<int>(fx->transform().childCount());
        ASSERT_EQ(coins, 5) << "the template's drop holds five coins";
        ASSERT_TRUE(RunUntil(5, [&] { return !fx->gameObject()->activeSelf(); })) << "the drop is spent";
        // The running total goes 25, 50, 110, 125, 150.
        total += coins * c.perCoin;
        EXPECT_EQ(Utils::GetTotalMoney(), total);
        EXPECT_EQ(player->countEarnMoney, total);
        EXPECT_EQ(AnalyticCommonParam::Instance().totalEarnMoney, total);
    }
    // Holds because each round waits for its drop to be spent before asking for the next one.
    EXPECT_EQ(Pool().size(), 1u) << "every drop reused the one spent object";
}

// The scale applies after the remote value is added: (5 + 1) * 2.5 = 15, where scaling first would
// end at 14. A half rounds up, 12.5 to 13.
TEST_F(MoneyTest, TheMapsCoinScaleMultipliesEveryCoinToTheNearestWholeCoin) {
    struct Case {
        float scale;
        float remote;
        int perCoin;
    } cases[] = {{3, 0, 15}, {2.5f, 0, 13}, {2.5f, 1, 15}, {0, 0, 0}};
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        scene.Service<CoinScale>().value = c.scale;
        gm::PlayerPrefs::SetFloat(DataConfigFirebase::MONEY_DATA_CONFIG_FIREBASE, c.remote);
        MoneyDrop* fx = Drop({2, 0, 3});
        ASSERT_TRUE(fx);
        ASSERT_TRUE(RunUntil(5, [&] { return !fx->gameObject()->activeSelf(); }));
        // Rounding is done for each coin, so a drop at scale 2.5 banks 5 * 13 = 65, not 62.5
        // rounded. At scale 0 the drop is still spent but adds nothing.
        total += 5 * c.perCoin;
        EXPECT_EQ(Utils::GetTotalMoney(), total);
        EXPECT_EQ(player->countEarnMoney, total);
    }
}

TEST_F(MoneyTest, CoinsBurstOutThenWaitUntilThePlayerIsWithinTenUnits) {
    MoneyDrop* fx = Drop({0, 0, 14});
    ASSERT_TRUE(fx);
    EXPECT_EQ(CoinsShown(*fx), 5);
    // speedOut is used as the length of the burst in seconds; the extra 0.05 lets it finish.
    Seconds(fx->speedOut + 0.05f);
    std::vector<Vec3> burst;
    for (gm::Transform* c : fx->transform().children()) {
        const Vec3 off = c->position() - Vec3(0, 0, 14);
        // x and z are each held to the range on their own, so the coins land in a square and not a
        // ring.
        EXPECT_GE(off.x, fx->distanceMin - 1e-4f);
        EXPECT_LE(off.x, fx->distanceMax + 1e-4f);
        EXPECT_GE(off.z, fx->distanceMin - 1e-4f);
        EXPECT_LE(off.z, fx->distanceMax + 1e-4f);
        burst.push_back(c->position());
    }
    Seconds(2);
    for (size_t i = 0; i < burst.size(); ++i)
        EXPECT_EQ(fx->transform().GetChild(i)->position(), burst[i]) << "coin " << i << " waits where it burst";
    EXPECT_EQ(Utils::GetTotalMoney(), 0);

    // Brings the player from 14 units away to 9, inside the range of ten. Five coins at 5 each
    // then make 25.
    player->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(RunUntil(5, [&] { return Utils::GetTotalMoney() == 25; }));
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_EQ(fx->transform().position(), Vec3(0)) << "back at the origin for its next burst";
}

TEST_F(MoneyTest, AReusedDropBurstsFromItsNewPlaceNotFromWhereItsCoinsLandedLastTime) {
    MoneyDrop* first = Drop({6, 0, 3});
    ASSERT_TRUE(first);
    ASSERT_TRUE(RunUntil(5, [&] { return !first->gameObject()->activeSelf(); }));

    const Vec3 at{-4, 0, 20};  // far enough that the coins wait after their burst
    MoneyDrop* again = Drop(at);
    ASSERT_EQ(again, first) << "taken back from the pool";
    float widest = 0;
    // Looks at every frame, the one before any tick included, because a coin starting from its old
    // landing place would be far off only early in the burst.
    for (int frame = 0; frame < 60; ++frame) {
        for (gm::Transform* c : again->transform().children()) {
            const Vec3 off = c->position() - at;
            widest = std::fmax(widest, std::fmax(std::fabs(off.x), std::fabs(off.z)));
        }
        Frames(1);
    }
    EXPECT_LE(widest, again->distanceMax + 1e-3f) << "every coin stays inside its burst";
}

TEST_F(MoneyTest, ADropAtThePlayersFeetBanksAtOnceWithFinitePositions) {
    gm::Component* money = factory->CreateMoney(player->transform().position());
    ASSERT_TRUE(money);
    MoneyDrop* fx = money->GetComponent<MoneyDrop>();
    // Coins that burst right back onto the drop's centre, under the player.
    fx->distanceMin = fx->distanceMax = 0;
    Seconds(fx->speedOut + 0.1f);
    // A coin already at the player has no direction to fly in, and dividing by that zero distance
    // would turn its position into NaN.
    for (gm::Transform* c : fx->transform().children()) {
        const Vec3 p = c->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_EQ(Utils::GetTotalMoney(), 25);
    EXPECT_FALSE(money->gameObject()->activeSelf());
}

TEST_F(MoneyTest, ContentRefusesACoinFlightThatCannotMove) {
    MoneyDrop probe;
    // ReadComponentFields returns its complaint, so an empty result means accepted. Refused are a
    // speedIn of zero or less, a negative speedOut, a minimum above the maximum and an unknown
    // ease name.
    for (const char* bad : {R"({"speedIn": 0})", R"({"speedIn": -3})", R"({"speedOut": -1})",
                            R"({"distanceMin": 1, "distanceMax": -1})", R"({"outEase": "Wobbly"})"})
        EXPECT_FALSE(gm::ReadComponentFields(probe, gm::Json::parse(bad), nullptr).empty()) << bad;
    EXPECT_TRUE(gm::ReadComponentFields(probe, gm::Json::parse(R"({"speedIn": 3, "outEase": "OutCubic"})"), nullptr).empty());
    EXPECT_EQ(probe.outEase, gm::Ease::OutCubic);
}

} // namespace
