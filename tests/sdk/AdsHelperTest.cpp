// AdsHelper with no advert network: loads fail through the callback, shows report nothing shown and
// never call back, banners are only logged.
#include "sdk/AdsHelper.h"
#include "sdk/FacadeTestFixture.h"

using namespace gunman;

namespace {

class AdsHelperTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        ads_ = Create<AdsHelper>("AdsHelper");
        Tick(90);  // past the preload a second after start
    }
    AdCallBack Recorder() {
        return [this](AD_State s) { states_.push_back(s); };
    }

    // Created afresh in SetUp for each test.
    AdsHelper* ads_ = nullptr;
    // What the recorded callbacks were told, in order. Recorder captures this, so its callbacks
    // must not outlive the fixture.
    std::vector<AD_State> states_;
};

// Four loads are asked for but two carry a callback, so exactly two failures are expected; a null
// callback must be accepted quietly.
TEST_F(AdsHelperTest, LoadsGiveTheirCallbackOneLoadFail) {
    ads_->loadFull4ThisTurn(false, 5, true, Recorder());
    ads_->loadGift4ThisTurn(Recorder());
    ads_->loadFull4ThisTurn(false, 5, true, nullptr);
    ads_->loadGift4ThisTurn(nullptr);
    // A few frames leave room for a late or repeated answer, which would make the list longer than
    // two.
    Tick(3);
    EXPECT_EQ(states_, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_FAIL}));
}

TEST_F(AdsHelperTest, ShowsFailWithoutEverCallingBack) {
    EXPECT_FALSE(ads_->showFull(false, 4, true, Recorder()));
    EXPECT_FALSE(ads_->showFull(true, 99, false, Recorder()));
    EXPECT_EQ(ads_->showGift(Recorder()), -2);
    EXPECT_EQ(ads_->showGift(nullptr), -2);
    // Long enough for a delayed callback to arrive, so the empty list means none is coming rather
    // than none yet.
    Tick(120);
    EXPECT_TRUE(states_.empty());
    EXPECT_TRUE(log_.HasLine("ads helper showFull issplash=false, lv=4"));
    EXPECT_TRUE(log_.HasLine("ads helper showFull issplash=true, lv=99"));
}

TEST_F(AdsHelperTest, BannerIsOnlyLogged) {
    // Taken before the calls so that a banner built as a scene object would change the count.
    const size_t objects = scene_->ObjectCount();
    ads_->showBanner(0, 0);
    ads_->showBanner(0, 1);
    Tick();
    EXPECT_TRUE(log_.Contains("ads helper showBanner type=0, location=0 (top)"));
    EXPECT_TRUE(log_.Contains("ads helper showBanner type=0, location=1 (bottom)"));
    EXPECT_EQ(scene_->ObjectCount(), objects);
}

} // namespace
