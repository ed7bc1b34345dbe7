#pragma once
#include <string>
#include <vector>

#include "platform/engine/Sequence.h"
#include "platform/engine/SequenceHandle.h"
#include "services/PopupUI.h"

class Button;
class Image;
class Text;

// The revive offer after a death: a countdown, a revive for a rewarded video or for diamonds (the
// price from the configuration list Continues, by the run's revive count), and a decline. The run
// controller opens it by name through the screen service when the death allows a revive; the
// countdown's end and the decline open the result screen. The video goes through the advertising
// policy with the purpose CONTINUE and revives only when it was watched to the end; whichever way
// it is paid, a revive happens once per opening. The currency shop and the notice hide and show it
// again (isShowNotice), and the back key leaves the run alone while it exists.
class ContinuePlay : public PopupUI {
public:
    static inline Handle<ContinuePlay> instance;
    // The decline button's label fades in to this: there, but not in the way of the offer.
    static constexpr float kNoThanksAlpha = 0.3f;

    Handle<Text> lbCountDown;
    Handle<Button> btnAds;
    Handle<Button> btnDiamond;
    Handle<Button> btnNothanks;
    // Seconds left on the countdown.
    int countTime = 1;
    // Seconds since the last tick; seconds since the countdown (re)started.
    float timer = 0.0f;
    float totalTimer = 0.0f;
    // Hidden behind the currency shop; a choice was made (the countdown stops).
    bool isShowNotice = false;
    Handle<GameObject> objStar;
    Handle<GameObject> objMistery;
    Handle<Text> lbDescription;
    std::vector<Handle<GameObject>> stars;
    Handle<Text> lbDiamon;
    Handle<Text> lbGold;
    Handle<GameObject> objStyle;
    Handle<GameObject> objStyle1;
    Handle<GameObject> objStyle2;
    Handle<GameObject> objStyle3;
    // The countdown's bar in the active style: it empties as the seconds run out.
    Handle<Image> circle;
    int continuePrice = 0;
    bool isContinueClick = false;
    // The full-screen background's sprite.
    std::string bgContinue;

    // "bgContinue": a sprite path.
    void Load(const PrefabNode& node, Resolver& resolver) override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    // The payout of a completed video with the purpose CONTINUE.
    void OnAdsDone();
    // Shows the window again after the delay, the countdown restarted.
    void ShowWindow(float seconds);
    // Restarts the countdown's display and hides the window (behind the currency shop).
    void HideWindow();
    void BtnAds_Click();
    void BtnDiamon_Click();
    void BtnNoThanks_Click();
    // Hides the ad button and the active style, then closes.
    void SubClose();

    // Whether this opening has revived the run (a revive is paid once).
    bool HasRevived() const { return revived_; }
    // A video request of this popup is under way.
    bool IsWaitingVideo() const { return waitingVideo_; }

private:
    Sequence AutoShowNoThanks();
    Sequence _ShowWindow(float seconds);
    void RestartCountdown();
    void ShowCountdown();
    // Once: counts the revive and puts the run back after the popup's closing time.
    void Revive();
    void OpenResult();

    bool revived_ = false;
    bool waitingVideo_ = false;
    SequenceHandle showWindow_;
};
