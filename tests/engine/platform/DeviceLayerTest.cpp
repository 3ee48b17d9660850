// The device layer: ids made once and kept, answers that arrive only through the main-thread queue,
// and store pages handed to xdg-open (https only).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/platform/Uuid.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

using DeviceLayerTest = test::EngineTest;

// Exercises one device object against saved preferences, the main-thread queue and a fake
// xdg-open. Requests only queue an answer, so a test pumps the queue until its callback has filled
// a local variable, and the ids that come back are checked here for their form. Validity is tested
// before the characters at 14 and 19 are read, since those positions exist only in an id of full
// length. The opening tests change PATH for a scope, which decides the program that is found.
bool IsVersion4(const std::string& id) {
    return Uuid::IsValid(id) && id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

TEST_F(DeviceLayerTest, AnswersArriveAtALaterDrainInRequestOrder) {
    // LC_ALL would win over LANG, so it is cleared first. "de_AT.UTF-8" then yields the country AT
    // and the language de.
    test::ScopedEnv all("LC_ALL", std::nullopt), lang("LANG", "de_AT.UTF-8");
    DeviceLayer device;
    std::vector<std::string> got;
    device.RequestCountryCode([&](const std::string& c) { got.push_back("country " + c); });
    device.RequestAdvertisingId([&](const std::string& id) { got.push_back("id " + id); });
    EXPECT_TRUE(got.empty());  // never inside the call

    ASSERT_TRUE(test::PumpUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0], "country AT");
    // Drops the three characters of the "id " prefix that the callback added.
    const std::string id = got[1].substr(3);
    EXPECT_TRUE(IsVersion4(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString(DeviceLayer::kAdvertisingIdKey), id);
    EXPECT_EQ(device.LanguageCode(), "de");
}

TEST_F(DeviceLayerTest, IdsAreMadeOnceAndKeptAcrossARestart) {
    test::TempDir tmp;
    const std::string db = tmp.File("prefs.db");
    std::string deviceId, adsId;
    {
        // The store is opened in an inner scope and opened again from the same file below, which
        // plays the part of a restart: the second device can only know the ids through the
        // database.
        PlayerPrefs::Use(SqlitePreferenceStore::Open(db));
        DeviceLayer device;
        deviceId = device.DeviceId();
        EXPECT_TRUE(IsVersion4(deviceId));
        EXPECT_EQ(device.DeviceId(), deviceId);
        device.RequestAdvertisingId([&](const std::string& id) { adsId = id; });
        ASSERT_TRUE(test::PumpUntil([&] { return !adsId.empty(); }));
        // The two ids are made separately, so the advertising id does not reveal the device id.
        EXPECT_NE(adsId, deviceId);
    }
    PlayerPrefs::Use(SqlitePreferenceStore::Open(db));
    DeviceLayer device;
    EXPECT_EQ(device.DeviceId(), deviceId);
    std::string again;
    device.RequestAdvertisingId([&](const std::string& id) { again = id; });
    ASSERT_TRUE(test::PumpUntil([&] { return !again.empty(); }));
    EXPECT_EQ(again, adsId);
}

TEST_F(DeviceLayerTest, TwoRequestsBeforeAnyAnswerAgreeAndABadSavedIdIsReplaced) {
    // Two forms of unusable saved value are covered: text that is no UUID, and an empty string.
    PlayerPrefs::SetString(DeviceLayer::kAdvertisingIdKey, "not an id");
    PlayerPrefs::SetString(DeviceLayer::kDeviceIdKey, "");
    DeviceLayer device;
    test::LogCapture log;
    std::string a, b;
    // Both requests are made before the queue is pumped. If each made its own id when the saved
    // one is bad, the two answers would differ.
    device.RequestAdvertisingId([&](const std::string& id) { a = id; });
    device.RequestAdvertisingId([&](const std::string& id) { b = id; });
    ASSERT_TRUE(test::PumpUntil([&] { return !a.empty() && !b.empty(); }));
    EXPECT_TRUE(IsVersion4(a));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(log.Contains("not an id"));
    EXPECT_TRUE(IsVersion4(device.DeviceId()));
}

TEST_F(DeviceLayerTest, PackageNames) {
    // A name needs at least two parts joined by dots, and each part starts with a letter. So
    // "gunman" fails for want of a dot and "com.1x" for its leading digit.
    for (const char* good : {"com.example.gunman", "a.b", "org.some_thing.Game2"})
        EXPECT_TRUE(DeviceLayer::IsValidPackageName(good)) << good;
    for (const char* bad : {"", "gunman", "com..x", ".com.x", "com.x.", "com.1x", "com.x y", "com.x;rm -rf",
                            "com.x&id=1", "-com.x", "com.x/../y"})
        EXPECT_FALSE(DeviceLayer::IsValidPackageName(bad)) << bad;
}

TEST_F(DeviceLayerTest, OnlyHttpsUrlsReachXdgOpenWithTheExactUrl) {
    test::FakeXdgOpen xdg;
    DeviceLayer device;
    test::LogCapture log;
    for (const char* bad : {"http://example.com", "file:///etc/passwd", "https://", "https:///path", "HTTPS://x",
                            "https://x.com/a b", "https://x.com/\n--help", "javascript:alert(1)", "-https://x"})
        EXPECT_FALSE(device.OpenUrl(bad)) << bad;
    EXPECT_FALSE(device.OpenStorePage(""));
    EXPECT_FALSE(device.OpenStorePage("com.x;reboot"));
    // Nine is the number of addresses in the loop. The two refused store pages log messages of
    // their own, checked next, and do not add to it.
    EXPECT_EQ(log.CountContaining("mysdk: refused to open"), 9);
    EXPECT_TRUE(log.Contains("no package name"));
    EXPECT_TRUE(log.Contains("\"com.x;reboot\" is not a package name"));

    // Characters a shell would act on reach the program untouched: no shell is involved.
    const std::string url = "https://example.com/p?a=1&b='$(id)'";
    EXPECT_TRUE(device.OpenUrl(url));
    EXPECT_TRUE(device.OpenStorePage("com.example.gunman"));
    // The programs run on their own after OpenUrl returns. The fake writes one line for each
    // argument, so two opens with one argument each give two lines.
    ASSERT_TRUE(xdg.WaitForOpened(2));
    auto opened = xdg.Opened();
    std::sort(opened.begin(), opened.end());  // two processes: either may write first
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/p?a=1&b='$(id)'",
                                                "https://play.google.com/store/apps/details?id=com.example.gunman"}));
}

TEST_F(DeviceLayerTest, OpeningCanBeSwitchedOffAndAMissingXdgOpenIsLogged) {
    DeviceLayer device;
    test::LogCapture log;
    {
        test::FakeXdgOpen xdg;
        device.SetExternalOpenAllowed(false);
        EXPECT_FALSE(device.OpenUrl("https://example.com"));
        // Opening is allowed again so that the failure below comes from the missing program and
        // not from this switch.
        device.SetExternalOpenAllowed(true);
        EXPECT_TRUE(xdg.Opened().empty());
    }
    test::TempDir empty;
    // PATH holds nothing but an empty folder, so no xdg-open can be found, not even one installed
    // on the machine.
    test::ScopedEnv path("PATH", empty.Path().string());
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot open https://example.com"));
}

} // namespace
} // namespace gm
