/*
 * Shows the credits panel with the version text, sliding it in on Init() and out on close, and
 * hosts two hidden buttons. One coroutine, _Slide(), serves both directions and closes the popup
 * at the end of the outward one. The hidden buttons pass this popup's counters to ContentMode, and
 * Update() advances the wait that a switch may start.
 */
#include "screens/Credit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ContentMode.h"
#include "screens/HomeController.h"
#include "services/UIParts.h"

namespace {

constexpr float kHidden = 1920.0f;

} // namespace

void Credit::Load(const PrefabNode& node, Resolver& resolver) {
    PopupUI::Load(node, resolver);
    btnShowFirebaseId = resolver.GetHandle<Button>(node, "btnShowFirebaseId");
    btnSwitchContentMode = resolver.GetHandle<Button>(node, "btnSwitchContentMode");
}

void Credit::Awake() {
    if (Button* b = btnShowFirebaseId.get()) b->onClick.AddListener(*this, [this] { BtnShowFirebaseId_Click(); });
    if (Button* b = btnSwitchContentMode.get()) b->onClick.AddListener(*this, [this] { BtnSwitchContentMode_Click(); });
}

void Credit::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void Credit::Init() {
    if (!instance) instance = this;
    hasBtnClose = false;
    SettingWindow();
    UIParts::SetLocalY(window.get(), 0.0f);
    container = UIParts::Find<GameObject>(*this, "Window/Container");
    UIParts::SetLocalY(container.get(), kHidden);
    btnCloseSub = UIParts::Bind(*this, "Window", [this] { BtnCloseSub_Click(); });
    lbVersion = UIParts::Find<Text>(*this, "Window/Container/Version");
    if (Text* version = lbVersion.get()) version->SetText(std::string("V") + HomeController::ApplicationVersion());
    slide_ = StartSequence(_Slide(kHidden, 0.0f, false));
    ShowPopup();
}

// Moves in a straight line over moveTime seconds. With moveTime 1 and frames of 0.25 s, sliding in
// from 1920 to 0 gives 1920, 1440, 960, 480, and the line after the loop sets 0. That last step is
// needed because the loop stops before t reaches 1. A moveTime of 0 skips the loop, which also
// avoids dividing by it.
Sequence Credit::_Slide(float from, float to, bool closeAtEnd) {
    if (moveTime > 0.0f) {
        for (float t = 0.0f; t < 1.0f; t += Time::deltaTime() / moveTime) {
            UIParts::SetLocalY(container.get(), from + (to - from) * t);
            co_await NextFrame();
        }
    }
    UIParts::SetLocalY(container.get(), to);
    if (closeAtEnd) Close();
}

void Credit::BtnCloseSub_Click() {
    // Only the first tap starts the slide-out; it stops a slide-in still under way, so one
    // sequence moves the container.
    if (closing_ || isClosing()) return;
    closing_ = true;
    UIParts::ClickSound();
    StopSequence(slide_);
    slide_ = StartSequence(_Slide(0.0f, kHidden, true));
}

void Credit::BtnShowFirebaseId_Click() { ContentMode::CountTap(countShowFirebaseId); }

void Credit::BtnSwitchContentMode_Click() {
    // Five taps raise the count from 0 to 5 and return here; the sixth resets it and goes on to
    // the switch.
    if (!ContentMode::Tap(countSwitchContentMode)) return;
    SwitchContentMode();
    if (HomeController* home = HomeController::Instance.get()) home->BtnHome_Click();
}

void Credit::SwitchContentMode() { ContentMode::Switch(contentTimer, isContentTimerCount); }

// Does nothing until Switch() sets the counting flag, then adds up frame time until the time-out.
void Credit::Update() { ContentMode::Wait(contentTimer, isContentTimerCount, Time::deltaTime()); }
