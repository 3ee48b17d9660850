// The update prompt of the shipped "Game" scene: when it shows (a newer remote version; an offer
// put off comes back a day later, a required update at every level), what its buttons do, and that
// the game stands still under it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ObjectPooling.h"
#include "sdk/GameUpdateInfo.h"
#include "ui/UIController.h"
#include "ui/UpdatePrompt.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

// The tests store an offer, load a level at a chosen minute and tap the card's buttons. Saved
// preferences last from one Load() to the next within a test, which is how an offer put off is
// remembered.
class UpdatePromptTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        gm::DeviceLayer::Current().SetExternalOpenAllowed(true);
    }
    void TearDown() override {
        gm::DeviceLayer::Current().SetExternalOpenAllowed(true);  // the device's default
        GameSceneTest::TearDown();
    }

    // A level starts at minute `now`.
    UpdatePrompt& Load(std::int64_t now) {
        // The prompt's clock is replaced inside the loading callback, before the frame below runs,
        // so the decision to show is made with the test's time. The returned reference belongs to
        // this load and must not be used after the next one.
        LoadGame([&] {
            prompt = scene->FindObjectOfType<UpdatePrompt>();
            prompt->nowMinutes = [now] { return now; };
        });
        Frames(1);
        return *prompt;
    }
    void Tap(const char* path) {
        gm::GameObject* node = scene->Find(path);
        ASSERT_TRUE(node) << path;
        // The click goes through the event system at the middle of the node's rectangle instead of
        // calling the button directly, so the button has to be where a player could press it.
        scene->Service<gm::EventSystem>().Click(node->GetComponent<gm::RectTransform>()->ScreenRect().center());
        Frames(1);
    }
    // A node that does not exist counts as not visible, and so does one whose parent is hidden.
    bool Visible(const char* path) {
        gm::GameObject* node = scene->Find(path);
        return node && node->activeInHierarchy();
    }
    // The tests use status 0 for no offer, 1 for one that can be put off and 2 for a required
    // update. The offer is stored, so it can be made before a level loads or in the middle of one.
    static void Offer(int status, const std::string& version, const std::string& link = "https://example.com/up") {
        GameUpdateInfo info;
        info.status = status;
        info.version = version;
        info.title = "Version " + version;
        info.des = "New bosses";
        info.link = link;
        info.Store();
    }

    UpdatePrompt* prompt = nullptr;
    // Only differences from this minute matter: kNow + 60 is an hour later.
    static constexpr std::int64_t kNow = 30'000'000;
};

TEST_F(UpdatePromptTest, ANewerOfferShowsOncePutOffAndADayLaterAgain) {
    Offer(1, "9.0");
    UpdatePrompt& p = Load(kNow);
    ASSERT_TRUE(p.isShowing());
    EXPECT_EQ(p.txtTitle->text, "Version 9.0");
    EXPECT_EQ(p.txtDescription->text, "New bosses");
    EXPECT_TRUE(Visible("/Canvas/UpdatePrompt/Panel/Card/BtnLater"));
    EXPECT_EQ(gm::Time::timeScale(), 0.0f) << "the game stands still under the card";

    Tap("/Canvas/UpdatePrompt/Panel/Card/BtnLater");
    EXPECT_FALSE(p.isShowing());
    EXPECT_EQ(gm::Time::timeScale(), 1.0f);

    EXPECT_FALSE(Load(kNow + 60).isShowing()) << "the next level, an hour later";
    // The wait counts from the tap on Later, and the load in between does not restart it. The
    // offer is due again at exactly this minute, not one after it.
    EXPECT_TRUE(Load(kNow + GameUpdateInfo::kOfferAgainMinutes).isShowing());
}

TEST_F(UpdatePromptTest, NothingShowsForThisBuildsVersionOrAnOlderOneOrStatusZero) {
    // Each row has one reason to stay hidden: an equal version with an optional offer, an older
    // version even though it is required, and a newer version whose status is 0.
    for (auto [status, version] : {std::pair{1, GameUpdateInfo::kBuildVersion}, std::pair{2, std::string("0.9")},
                                   std::pair{0, std::string("9.0")}}) {
        Offer(status, version);
        EXPECT_FALSE(Load(kNow).isShowing()) << status << " " << version;
    }
}

TEST_F(UpdatePromptTest, ARequiredUpdateHasNoLaterAndStaysUpAfterOpeningItsLink) {
    // The fake takes the place of the desktop's link opener and records what it is asked to open,
    // so it must exist before the button is tapped.
    gm::test::FakeXdgOpen xdg;
    Offer(2, "9.0");
    UpdatePrompt& p = Load(kNow);
    ASSERT_TRUE(p.isShowing());
    EXPECT_FALSE(Visible("/Canvas/UpdatePrompt/Panel/Card/BtnLater"));
    Tap("/Canvas/UpdatePrompt/Panel/Card/BtnUpdate");
    // The link is opened outside the game's frame loop, so the test waits for one to arrive before
    // it compares the whole list.
    EXPECT_TRUE(xdg.WaitForOpened(1));
    EXPECT_EQ(xdg.Opened(), std::vector<std::string>{"https://example.com/up"});
    EXPECT_TRUE(p.isShowing());
    // A single minute has passed, far less than the wait that an optional offer would get.
    EXPECT_TRUE(Load(kNow + 1).isShowing()) << "at every level";
}

TEST_F(UpdatePromptTest, ThePanelsOpenedAndClosedOverTheCardLeaveTheGameStopped) {
    Offer(1, "9.0");
    ASSERT_TRUE(Load(kNow).isShowing());
    UIController* ui = scene->FindObjectOfType<UIController>();
    ASSERT_TRUE(ui && ui->panelSetting.Get());
    // The settings panel also stops and resumes the game, so closing it must not release the hold
    // that the card still has.
    ui->panelSetting.Get()->SetActive(true);
    Frames(1);
    ui->panelSetting.Get()->SetActive(false);
    Frames(1);
    EXPECT_EQ(gm::Time::timeScale(), 0.0f) << "the card still holds the game";
    Tap("/Canvas/UpdatePrompt/Panel/Card/BtnLater");
    EXPECT_EQ(gm::Time::timeScale(), 1.0f);
}

TEST_F(UpdatePromptTest, AnOfferArrivingMidLevelShowsAndAPlainLinkIsNotOpened) {
    gm::test::FakeXdgOpen xdg;
    // No offer is stored yet, so the level starts without a card. The running prompt has to notice
    // the one stored below by itself within a frame.
    UpdatePrompt& p = Load(kNow);
    EXPECT_FALSE(p.isShowing());
    Offer(1, "9.0", "http://example.com/up");
    Frames(1);
    ASSERT_TRUE(p.isShowing());
    Tap("/Canvas/UpdatePrompt/Panel/Card/BtnUpdate");
    // An optional card closes on Update even though its link is refused, whereas a required one
    // stays up.
    EXPECT_FALSE(p.isShowing());
    // The extra frames give a wrongly started opener time to show itself before the list is
    // checked for being empty.
    Frames(10);
    EXPECT_TRUE(xdg.Opened().empty()) << "only https links are opened";
}

} // namespace
