// The remote configuration step: the region adverts (the device's record or "default", parsed whole
// before one is stored), the promotion list, the update prompt and the difficulty values, each family
// standing on its own.

#include "config/DataConfigFirebase.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AdsHelper.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/GameHelper.h"
#include "sdk/GameUpdateInfo.h"
#include "sdk/ObjectAdsCf.h"
#include "sdk/RemoteConfigStep.h"
#include "support/EngineGlobals.h"

using namespace gunman;

using gm::PlayerPrefs;

namespace {

// Two regions that differ in every value the step stores.
constexpr const char* kRegions = R"({
  "default": {"typeBanner": 0, "fullTotalOfday": 50, "fullLevelStart": 4, "defaultFullNumover": 3,
              "fullDeltatime": 45, "giftTotalOfday": 60, "giftDeltatime": 20,
              "interval_showfull": "1,5,3;6,4,2", "step_show_full": "1,0", "cf_open_ad_level_show": 7},
  "VN": {"typeBanner": "1", "fullTotalOfday": "9", "fullLevelStart": 2, "defaultFullNumover": 1,
         "fullDeltatime": "10", "giftTotalOfday": 8, "giftDeltatime": 5, "step_show_gift": "cir:2#re:0",
         "cf_open_ad_type": 0, "cf_open_ad_showat": 1, "cf_count_open_show_ads_open": 2}
})";

// The two helpers are made after the base fixture's SetUp. The tests then feed the step a table of
// values by hand and look for the outcome in the preference store, the helpers and the captured
// log.
class RemoteConfigStepTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        ads_ = Create<AdsHelper>("AdsHelper");
        game_ = Create<GameHelper>("GameHelper");
    }

    // The step as it runs before the device has told its country.
    void RunWithCountry(const std::string& country, const gm::RemoteConfig::Values& values) {
        // The country must be in place before Run, which picks the region's record by it. An empty
        // string plays the device that has not answered yet.
        game_->countryCode = country;
        RemoteConfigStep::Run(values);
    }

    AdsHelper* ads_ = nullptr;
    GameHelper* game_ = nullptr;
    // The device's answer must not land in the middle of a test.
    gm::test::ScopedEnv lcAll_{"LC_ALL", "en_US.UTF-8"};
};

// One table is run for a country with its own record, one without and an unknown one. The waits
// are given in seconds and stored in milliseconds, so 45 becomes 45000. Numbers may also come as
// text: "fullDeltatime": "10" ends as 10000.
TEST_F(RemoteConfigStepTest, TheDevicesRegionIsStoredElseDefault) {
    struct Case {
        const char* country;
        int fullTotal, fullStart, numover, fullMs, giftTotal, giftMs;
        const char* bands;
        const char* chosen;
    } cases[] = {
        {"VN", 9, 2, 1, 10000, 8, 5000, "", "VN"},
        {"US", 50, 4, 3, 45000, 60, 20000, "1,5,3", "default"},  // the band 6,4,2 has start >= end
        {"", 50, 4, 3, 45000, 60, 20000, "1,5,3", "default"},
    };
    for (const Case& c : cases) {
        // The last two cases expect the same values, so without this wipe the third would pass on
        // what the second had stored.
        PlayerPrefs::DeleteAll();
        RunWithCountry(c.country, {{"ads_region_android", kRegions}});
        const ObjectAdsCf cf = ObjectAdsCf::Load();
        EXPECT_EQ(cf.fullTotalOfday, c.fullTotal) << c.country;
        EXPECT_EQ(cf.fullLevelStart, c.fullStart) << c.country;
        EXPECT_EQ(cf.fullDefaultNumover, c.numover) << c.country;
        EXPECT_EQ(cf.fullDeltatime, c.fullMs) << c.country;
        EXPECT_EQ(cf.giftTotalOfday, c.giftTotal) << c.country;
        EXPECT_EQ(cf.giftDeltatime, c.giftMs) << c.country;
        // The "?" fallback tells a missing key from a stored empty text. The VN record has no
        // "interval_showfull", and the step is still expected to write "" for it.
        EXPECT_EQ(PlayerPrefs::GetString(ObjectAdsCf::KEY_FULL_BANDS, "?"), c.bands) << c.country;
        EXPECT_EQ(ads_->chosenRegion(), c.chosen);
    }
    // The log gathers lines over the whole loop, so both are looked for after it. The text differs
    // by path: "cf ads" for a country's own record, "cf2 ads" for the fallback.
    EXPECT_TRUE(log_.HasLine("ads helper cf ads=VN"));
    EXPECT_TRUE(log_.HasLine("ads helper cf2 ads=default"));
}

// Optional keys fall into two groups when the chosen record lacks them. The app-open type and
// count stay unwritten, while the gift steps are stored as an empty text.
TEST_F(RemoteConfigStepTest, OnlyTheChosenRecordsAppOpenAndNetworkKeysAreWritten) {
    RunWithCountry("US", {{"ads_region_android", kRegions}});
    // "VN" came last in the table, yet none of its values reached the store.
    EXPECT_FALSE(PlayerPrefs::HasKey(GameHelper::KEY_CF_OPEN_TYPE));
    EXPECT_FALSE(PlayerPrefs::HasKey(GameHelper::KEY_CF_COUNT_OPEN));
    EXPECT_EQ(PlayerPrefs::GetString(ObjectAdsCf::KEY_STEP_GIFT, "?"), "");
    // A step list without a prefix is stored with "cir:" in front, so "1,0" becomes "cir:1,0" and
    // parses back to 1 and 0.
    EXPECT_EQ(PlayerPrefs::GetString(ObjectAdsCf::KEY_STEP_FULL, "?"), "cir:1,0");
    EXPECT_EQ(PlayerPrefs::GetInt(GameHelper::KEY_CF_OPEN_LEVEL, 0), 7);
    EXPECT_EQ(ObjectAdsCf::ParseSteps(PlayerPrefs::GetString(ObjectAdsCf::KEY_STEP_FULL)), (std::vector<int>{1, 0}));

    // The store is not wiped between the two runs, so the keys found missing above must now come
    // from the VN record.
    RunWithCountry("VN", {{"ads_region_android", kRegions}});
    // The type in the record is 0, which a plain default could imitate. The fallback of -5 occurs
    // nowhere in the table, so reading 0 proves that the key was written.
    EXPECT_EQ(PlayerPrefs::GetInt(GameHelper::KEY_CF_OPEN_TYPE, -5), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GameHelper::KEY_CF_COUNT_OPEN, -5), 2);
    EXPECT_EQ(ObjectAdsCf::ParseSteps(PlayerPrefs::GetString(ObjectAdsCf::KEY_STEP_GIFT)), (std::vector<int>{2, 0}));
    const auto appOpen = gm::DeviceLayer::Current().AppOpenAd();
    EXPECT_EQ(appOpen.type, 0);
    EXPECT_EQ(appOpen.showAt, 1);
    // Neither region names a wait for the app-open advert, so this 30 comes from outside the
    // table.
    EXPECT_EQ(appOpen.deltaTime, 30);
}

// A missing required key costs the whole record, but a wait out of range costs just that value.
// Taken to milliseconds, 3,000,000 s would be 3,000,000,000, more than the 2,147,483,647 a 32-bit
// int can hold.
TEST_F(RemoteConfigStepTest, ABadRecordIsSkippedAndTheOthersStillCount) {
    // 77 appears in neither record, so the checks can tell a kept value (77) from the refused VN
    // record's 9 and the default's 5.
    PlayerPrefs::SetInt(ObjectAdsCf::KEY_FULL_TOTAL, 77);
    RunWithCountry("VN", {{"ads_region_android", R"({
        "VN": {"typeBanner": 0, "fullTotalOfday": 9},
        "default": {"typeBanner": 0, "fullTotalOfday": 5, "fullLevelStart": 1, "defaultFullNumover": 1,
                    "fullDeltatime": 3000000, "giftTotalOfday": 5, "giftDeltatime": -4}})"}});
    EXPECT_TRUE(log_.Contains("mysdk: ex=VN: the record has no \"fullLevelStart\""));
    EXPECT_EQ(ads_->regionCount(), 1u);
    // The device is in VN, yet its record was dropped while parsing, so the choice falls to
    // "default" as if VN had not been listed.
    EXPECT_EQ(ads_->chosenRegion(), "default");
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_TOTAL), 5);
    // Waits of 3,000,000 s and of -4 s are refused alone: the stored waits stay.
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_DELTATIME), 30000);
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_GIFT_DELTATIME), 30000);

    // A table with no usable record stores nothing.
    PlayerPrefs::SetInt(ObjectAdsCf::KEY_FULL_TOTAL, 77);
    // Both entries are unusable in different ways: one holds an array where a number belongs, the
    // other is a number instead of a record. The 77 set again just above would show any write.
    RunWithCountry("VN", {{"ads_region_android", R"({"VN": {"typeBanner": [1]}, "default": 4})"}});
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_TOTAL), 77);
}

// The parsed table has to outlive Run: the step runs once with no country and stores 50, and the
// late answer must then find the US record without a second run.
TEST_F(RemoteConfigStepTest, TheCountryArrivingLateChoosesItsRecordAgain) {
    // The helper asked for the country at its creation; the answer is still on its way.
    RunWithCountry("", {{"ads_region_android", R"({
        "US": {"typeBanner": 0, "fullTotalOfday": 12, "fullLevelStart": 1, "defaultFullNumover": 1,
               "fullDeltatime": 1, "giftTotalOfday": 1, "giftDeltatime": 1},
        "default": {"typeBanner": 0, "fullTotalOfday": 50, "fullLevelStart": 1, "defaultFullNumover": 1,
                    "fullDeltatime": 1, "giftTotalOfday": 1, "giftDeltatime": 1}})"}});
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_TOTAL), 50);
    // The wait ticks until the identity is known, and the assertion ends the test at the deadline,
    // since the checks below mean nothing without an answer. The fixture's LC_ALL names en_US,
    // which matches the expected country.
    ASSERT_TRUE(TickUntil([this] { return game_->IdentityKnown(); }));
    EXPECT_EQ(game_->countryCode, "US");
    EXPECT_EQ(PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_TOTAL), 12);
    EXPECT_EQ(ads_->chosenRegion(), "US");
}

// An absent, empty or malformed value keeps what is stored. The word "clear" empties both keys,
// while a real list replaces the list and leaves the second key alone.
TEST_F(RemoteConfigStepTest, ThePromotionListIsStoredOnlyWhenThereIsOne) {
    const std::string list = R"({"games": [{"name": "Other", "icon": "http://x/i.png"}]})";
    struct Case {
        const char* name;
        gm::RemoteConfig::Values values;
        std::string promo, next;
    } cases[] = {
        {"a list", {{"cf_my_game_promo_android", list}}, list, "seen"},
        {"absent", {}, "saved", "seen"},
        {"empty", {{"cf_my_game_promo_android", ""}}, "saved", "seen"},
        {"not a list", {{"cf_my_game_promo_android", "{oops"}}, "saved", "seen"},
        {"clear", {{"cf_my_game_promo_android", "clear"}}, "", ""},
    };
    for (const Case& c : cases) {
        // Both keys are filled again for every case, since a case that stores or clears would
        // otherwise change the starting point of the next.
        PlayerPrefs::SetString(RemoteConfigStep::KEY_PROMO, "saved");
        PlayerPrefs::SetString(RemoteConfigStep::KEY_PROMO_NEXT, "seen");
        RemoteConfigStep::Run(c.values);
        // With "?" as the fallback, the "clear" case passes only if the key is still there holding
        // an empty text; a deleted key would read as "?".
        EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO, "?"), c.promo) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO_NEXT, "?"), c.next) << c.name;
    }
}

TEST_F(RemoteConfigStepTest, EachFamilyStandsOnItsOwn) {
    // Starting from 3 makes the later 0 meaningful: the text "0" must be taken as a value and not
    // passed over as if nothing had been sent.
    DataConfigFirebase::SetTotalLevelPassFirebase(3);
    RunWithCountry("VN", {{"ads_region_android", "{not json"},
                          {"cf_my_game_promo_android", "clear"},
                          {"cf_game_update_android", R"({"status": "1", "version": "2.0", "title": "New guns",
                                                         "des": "Get them", "link": "https://example.com/g"})"},
                          {"MoneyPlusInLevel", "3"},
                          {"TotalLevelPass", "0"}});
    // The broken region table leaves its own log line, and the values of the other families are
    // then checked one by one to show that the step went on.
    EXPECT_TRUE(log_.Contains("mysdk: ex=ads_region_android"));
    EXPECT_TRUE(log_.HasLine("mysdk: parserConfig0"));
    EXPECT_TRUE(log_.HasLine("mysdk: parserConfig1"));
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO, "?"), "");
    EXPECT_EQ(GameUpdateInfo::Load().title, "New guns");
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetTotalMoneyFirebase(), 3.0f);
    EXPECT_EQ(DataConfigFirebase::GetTotalLevelPassFirebase(), 0);

    // A bad update record stops neither the promotion nor the difficulty values.
    RunWithCountry("VN", {{"cf_game_update_android", R"({"status": "soon"})"},
                          {"cf_my_game_promo_android", R"({"games": []})"},
                          {"MoneyPlusInLevel", "4"}});
    EXPECT_TRUE(log_.Contains("mysdk: ex=update \"status\" is not a whole number"));
    // An empty list is still a list, so it replaces the stored text, and it is kept exactly as it
    // was sent.
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO, "?"), R"({"games": []})");
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetTotalMoneyFirebase(), 4.0f);
    // The refused record did not touch the offer stored by the first run.
    EXPECT_EQ(GameUpdateInfo::Load().title, "New guns");
}

// A whole number passes as 1.0 or as quoted text. A fraction, a boolean, 99 and -1 are refused,
// and the refusal covers the entire record, so the new title is not stored either.
TEST_F(RemoteConfigStepTest, TheUpdateStatusIsTakenWholeInAnySpellingElseTheStoredOfferStays) {
    struct Case {
        const char* status;
        int stored;         // the offer's status afterwards
        const char* title;  // "Old": the stored offer stayed
    } cases[] = {{"1.0", 1, "New"}, {"\"2\"", 2, "New"}, {"0", 0, "New"}, {"1.5", 2, "Old"}, {"99", 2, "Old"},
                 {"-1", 2, "Old"}, {"true", 2, "Old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The old offer is stored afresh for each case. Its status of 2 equals that of the quoted
        // "2" case, so there it is the title that tells a new offer from the old one.
        GameUpdateInfo old;
        old.status = 2;
        old.title = "Old";
        old.Store();
        // The status is pasted in as raw JSON and doubled braces come out single, so the quoted
        // case reads {"status": "2", "title": "New"}.
        RemoteConfigStep::Run({{"cf_game_update_android", fmt::format(R"({{"status": {}, "title": "New"}})", c.status)}});
        EXPECT_EQ(GameUpdateInfo::Load().status, c.stored);
        EXPECT_EQ(GameUpdateInfo::Load().title, c.title);
    }
}

// Version parts are compared as numbers, so 1.10 is above 1.9, and missing parts count as zero, so
// 1.0 equals 1.0.0.
TEST(GameUpdateInfoTest, TheOfferIsDueWhileTheRemoteVersionIsAboveTheBuilds) {
    EXPECT_GT(GameUpdateInfo::CompareVersions("1.10", "1.9"), 0);
    EXPECT_EQ(GameUpdateInfo::CompareVersions("1.0", "1.0.0"), 0);
    EXPECT_LT(GameUpdateInfo::CompareVersions("0.9.9", "1.0.0"), 0);
    EXPECT_GT(GameUpdateInfo::CompareVersions("2", GameUpdateInfo::kBuildVersion), 0);

    // This test has no fixture to reset the store, so it puts an empty one in place itself.
    gm::test::UseMemoryPrefs();
    GameUpdateInfo offer;
    offer.status = 1;
    offer.version = "9.0";
    // The time is counted in minutes, the unit of kOfferAgainMinutes.
    const int64_t now = 30'000'000;
    EXPECT_TRUE(offer.Due(now));
    offer.MarkShown(now);
    EXPECT_FALSE(offer.Due(now + 60));
    // The end of the pause belongs to the due time: exactly kOfferAgainMinutes after the showing,
    // the offer may come again.
    EXPECT_TRUE(offer.Due(now + GameUpdateInfo::kOfferAgainMinutes));
    GameUpdateInfo forced = offer;
    forced.status = 2;
    // Status 2 does not wait out the pause; one minute after a showing it is due again.
    EXPECT_TRUE(forced.Due(now + 1));
    for (GameUpdateInfo quiet : {offer, offer}) {
        quiet.status = 0;
        EXPECT_FALSE(quiet.Due(now + GameUpdateInfo::kOfferAgainMinutes));
    }
    GameUpdateInfo old = forced;
    // An equal version is not above the build's, and that outweighs even the forced status.
    old.version = GameUpdateInfo::kBuildVersion;
    EXPECT_FALSE(old.Due(now));
}

} // namespace
