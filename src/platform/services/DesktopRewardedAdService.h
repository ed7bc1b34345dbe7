#pragma once
#include <functional>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/services/RewardedAdService.h"

class GameObject;
class Text;

// The advertising network on a desktop, where none exists: a "video" is a full-screen panel on
// its own canvas above everything, counting down a few seconds beside a close button. Waiting to
// the end completes it; closing it early skips it. The forced answer (read at every question, so
// a setting can change it while the game runs) makes the network report no video ready
// ("not_ready") or fail every show ("failed").
class DesktopRewardedAdService : public RewardedAdService {
public:
    struct Look {
        float seconds = 5.0f;
        // Read each time a video shows, so that it is in the language of that moment.
        std::function<std::string()> caption;
        std::string closeSprite;
        std::string panelSprite;
        int sortOrder = 1000;
    };

    DesktopRewardedAdService(Look look, std::function<std::string()> forced);
    ~DesktopRewardedAdService() override;

    void Load() override {}
    bool IsReady() const override;
    bool Show(std::string_view placement) override;
    void Update(float unscaledDelta) override;

    bool showing() const { return showing_; }
    float secondsLeft() const { return left_; }
    // The panel's close button, as the player presses it.
    void Close();
    GameObject* panel() const;

private:
    void BuildPanel();
    void End(Outcome outcome);
    void ShowCountdown();

    Look look_;
    std::function<std::string()> forced_;
    Handle<GameObject> panel_;
    Handle<Text> countdown_;
    bool showing_ = false;
    float left_ = 0.0f;
    std::string placement_;
    std::string caption_;
};
