/*
 * Plays a pretend video as a countdown on a panel that is built at the first show and hidden
 * between shows. Show sets the countdown going and takes the back key, Update runs the time down,
 * and both ways to finish, running out or Close, go through End, which undoes what Show set up and
 * reports the outcome. A refused Show reports a failure without reaching End. Update has to be
 * called regularly, or the video never completes.
 */
#include "platform/services/DesktopRewardedAdService.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

DesktopRewardedAdService::DesktopRewardedAdService(Look look, std::function<std::string()> forced)
    : look_(std::move(look)), forced_(std::move(forced)) {}

// The back key's callback holds this object's address, so it must not outlive it.
DesktopRewardedAdService::~DesktopRewardedAdService() { Input::ClearBackTaker(this); }

bool DesktopRewardedAdService::IsReady() const {
    // Without a forced answer function, the service is ready whenever no video is running.
    return !showing_ && (!forced_ || forced_() != "not_ready");
}

bool DesktopRewardedAdService::Show(std::string_view placement) {
    // Asked once for the whole call, so both comparisons below judge the same answer.
    const std::string force = forced_ ? forced_() : std::string();
    if (showing_ || force == "not_ready" || force == "failed") {
        Debug::Log("Desktop video " + std::string(placement) + ": failed to show");
        // Reported under the requested name, because placement_ may still belong to a video that
        // is running.
        Report(Outcome::Failed, std::string(placement));
        return false;
    }
    if (!panel_) BuildPanel();
    placement_ = std::string(placement);
    showing_ = true;
    left_ = look_.seconds;
    caption_ = look_.caption ? look_.caption() : std::string();
    // Needs left_ and caption_ set first, and runs before the panel appears so that it never opens
    // with the last video's text.
    ShowCountdown();
    if (GameObject* p = panel_.get()) p->SetActive(true);
    // The video owns the screen: the back key skips it and reaches nothing behind it.
    Input::SetBackTaker(this, [this] {
        Close();
        return true;
    });
    Debug::Log("Desktop video " + placement_ + ": shown for " + std::to_string(static_cast<int>(look_.seconds)) + " s");
    return true;
}

void DesktopRewardedAdService::Update(float unscaledDelta) {
    if (showing_) {
        left_ -= unscaledDelta;
        if (left_ <= 0.0f) {
            End(Outcome::Completed);
        } else {
            ShowCountdown();
        }
    }
    // Runs on every call, with or without a video, and after this step's outcome has been
    // reported.
    RewardedAdService::Update(unscaledDelta);
}

void DesktopRewardedAdService::Close() {
    // The check keeps a late press from reporting a second outcome for a video that has already
    // ended.
    if (showing_) End(Outcome::Skipped);
}

GameObject* DesktopRewardedAdService::panel() const { return panel_.get(); }

void DesktopRewardedAdService::End(Outcome outcome) {
    // The state is cleared and the panel hidden before Report, so code reacting to the outcome
    // finds no video running.
    showing_ = false;
    Input::ClearBackTaker(this);
    left_ = 0.0f;
    if (GameObject* p = panel_.get()) p->SetActive(false);
    Debug::Log("Desktop video " + placement_ + ": " + NameOf(outcome));
    Report(outcome, placement_);
}

void DesktopRewardedAdService::ShowCountdown() {
    if (Text* t = countdown_.get()) {
        // Rounded up, so 4.2 seconds left reads 5 and the last fraction of a second still reads 1.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left_)));
        t->SetText(caption_ + "\n" + std::to_string(seconds));
    }
}

void DesktopRewardedAdService::BuildPanel() {
    GameObject& root = GameObject::Create("DesktopVideo");
    // The one panel is used again for later videos, so it has to survive a change of scene.
    root.engine().DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().SetSortOrder(look_.sortOrder);
    RectTransform::Of(root).StretchToParent();

    GameObject& back = GameObject::Create("Panel", &root.transform());
    RectTransform::Of(back).StretchToParent();
    Image& backImage = back.AddComponent<Image>();
    backImage.SetColor({0.05f, 0.06f, 0.12f, 1.0f});

    GameObject& screen = GameObject::Create("Screen", &back.transform());
    RectTransform& screenRect = RectTransform::Of(screen);
    screenRect.SetSizeDelta({960.0f, 540.0f});
    Image& screenImage = screen.AddComponent<Image>();
    if (!look_.panelSprite.empty()) {
        screenImage.SetSprite(look_.panelSprite);
        screenImage.SetType(Image::Type::Sliced);
    }
    screenImage.SetColor({0.22f, 0.3f, 0.55f, 1.0f});

    GameObject& label = GameObject::Create("Countdown", &screen.transform());
    RectTransform::Of(label).StretchToParent();
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(72);
    text.SetBold(true);
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.SetAlignment(Text::Anchor::MiddleCenter);
    text.SetRaycastTarget(false);
    countdown_ = Handle<Text>(&text);

    GameObject& close = GameObject::Create("BtnClose", &back.transform());
    RectTransform& closeRect = RectTransform::Of(close);
    // Both anchors sit on the same corner of the full-screen panel, so the button keeps its size
    // and its distance from that corner at any screen size.
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetSizeDelta({120.0f, 120.0f});
    closeRect.SetAnchoredPosition({-90.0f, -90.0f});
    Image& closeImage = close.AddComponent<Image>();
    if (!look_.closeSprite.empty()) closeImage.SetSprite(look_.closeSprite);
    close.AddComponent<Button>().onClick.AddListener([this] { Close(); });

    root.SetActive(true);
    back.SetActive(true);
    panel_ = Handle<GameObject>(&root);
    // Left hidden once built; Show turns it on after filling in the countdown.
    root.SetActive(false);
}
