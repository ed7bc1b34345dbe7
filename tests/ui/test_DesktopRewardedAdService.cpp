/*
 * Drives the desktop rewarded-ad service through a full watch, an early close and forced answers.
 * Each test calls Show, moves time on with Step, then reads the list the listener filled, so a
 * missing or repeated outcome fails it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/services/DesktopRewardedAdService.h"

namespace {

using Outcome = RewardedAdService::Outcome;

class DesktopAds : public uitest::CanvasFixture {
protected:
    DesktopAds() {
        DesktopRewardedAdService::Look look;
        look.seconds = 3.0f;
        look.caption = [] { return std::string("Video"); };
        // The callback reads the member at each call, so a test can change forced after
        // construction.
        service = std::make_unique<DesktopRewardedAdService>(look, [this] { return forced; });
        service->SetListener([this](Outcome o, const std::string&) { outcomes.push_back(o); });
    }
    // Engine frames and service updates advance together by 1/60 s, so Step(2.0) is about 120
    // rounds.
    void Step(double seconds) {
        for (double t = 0.0; t < seconds; t += uitest::kFrame) {
            Frames(1);
            service->Update(static_cast<float>(uitest::kFrame));
        }
    }

    std::string forced;
    std::unique_ptr<DesktopRewardedAdService> service;
    std::vector<Outcome> outcomes;
};

TEST_F(DesktopAds, WaitingToTheEndCompletesTheVideoOnce) {
    ASSERT_TRUE(service->IsReady());
    ASSERT_TRUE(service->Show("reward"));
    EXPECT_TRUE(service->panel()->activeSelf());
    EXPECT_FALSE(service->IsReady()) << "no second video while one shows";
    Step(2.0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_GT(service->secondsLeft(), 0.0f);
    Step(1.5);
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Completed});
    EXPECT_FALSE(service->panel()->activeSelf());
    Step(1.0);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(DesktopAds, TheCloseButtonSkipsTheVideo) {
    ASSERT_TRUE(service->Show("reward"));
    Step(1.0);
    // Canvas points count from the centre: on 1080x1920 this is screen (990, 1830), near the upper
    // right corner.
    Tap({450.0f, 870.0f});
    Step(0.1);
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
    EXPECT_FALSE(service->showing());
}

TEST_F(DesktopAds, TheForcedAnswersMakeItNotReadyOrFailEveryShow) {
    forced = "not_ready";
    EXPECT_FALSE(service->IsReady());
    forced = "failed";
    EXPECT_TRUE(service->IsReady());
    EXPECT_FALSE(service->Show("reward"));
    Step(0.1);
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Failed});
    // panel() may be null after a refused Show, so it is tested first.
    EXPECT_FALSE(service->panel() && service->panel()->activeSelf());
}

} // namespace
