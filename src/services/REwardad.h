#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RewardedAdService;

// The currency header's three free panels' own rewarded video, apart from the rewarded-video
// policy: a video of its own (made by the framework's factory), which pays a fixed free amount
// (1: 3 lives, 2: 10 gold, 3: 3 diamonds) when earned, hides the panels when it closes and loads
// the next one 5 s later. The screen service finds it by type (UISupport::rewardadshow).
class REwardad : public Component {
public:
    int rewardno = 0;

    void Start() override;
    void Update() override;

    void CreateAndLoadRewardedAd();
    void Reward(int no);
    bool isLoaded() const;
    RewardedAdService* rewardedAd() const { return rewardedAd_.get(); }

private:
    void OnEarned();
    void OnClosed();
    Sequence loadre();

    std::unique_ptr<RewardedAdService> rewardedAd_;
    bool showing_ = false;
    // The shown video has closed; the next is not loaded yet.
    bool spent_ = false;
};
