// FIRhelper.logEvent: the analytics line, the engine's tally and the log line.
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/EventCounter.h"
#include "engine/platform/PlatformTestUtil.h"
#include "sdk/FIRhelper.h"
#include "sdk/FacadeTestFixture.h"

using qelta::sdk::FIRhelper;

namespace {

class FIRhelperTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        gm::AnalyticsSink::SetDefaultPath(path_);
        gm::EventCounter::Reset();
    }
    void TearDown() override {
        gm::AnalyticsSink::SetDefaultPath("");
        FacadeTest::TearDown();
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["event"]);
        return out;
    }

    gm::test::TempDir tmp_;
    std::string path_ = tmp_.File("analytics.jsonl");
};

TEST_F(FIRhelperTest, EventsGoToAnalyticsAndTheTallyFromCreationOn) {
    Create<FIRhelper>("FIRhelper");  // ready at creation, before its first frame
    FIRhelper::logEvent("stage_001_level_003_win");
    FIRhelper::logEvent("click_x2_money");
    FIRhelper::logEvent("click_x2_money");

    EXPECT_EQ(Events(), (std::vector<std::string>{"stage_001_level_003_win", "click_x2_money", "click_x2_money"}));
    EXPECT_EQ(gm::EventCounter::Count("click_x2_money"), 2);
    EXPECT_EQ(gm::EventCounter::Count("stage_001_level_003_win"), 1);
    EXPECT_EQ(log_.Count("mysdk: fir log1 event=click_x2_money"), 2);
}

TEST_F(FIRhelperTest, WithoutTheHelperNothingIsSentButTheLineIsLogged) {
    FIRhelper::logEvent("wait_continue_no_ads");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(gm::EventCounter::Count("wait_continue_no_ads"), 0);
    EXPECT_TRUE(log_.HasLine("mysdk: fir log1 event=wait_continue_no_ads"));
}

} // namespace
