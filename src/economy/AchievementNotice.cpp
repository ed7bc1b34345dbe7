/*
 * Drives a small window that rises from the bottom edge, either offering one achievement's reward
 * or pointing to the achievement list. Init fills it, parks it out of sight and starts a sequence
 * that waits for a free spot, slides it in and schedules its exit. The timed exit, a tap on the
 * button and the table's withdrawal all end in the object's destruction, with isDestroying keeping
 * them from running over each other. AchievementData's isShowing is cleared just before the object
 * goes.
 */
#include "economy/AchievementNotice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/glm.hpp>

#include "core/SoundKey.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "economy/AchievementObject.h"
#include "economy/AchievementUI.h"
#include "run/EndGame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

std::string NoticeSprite(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "ui/icon_gold";
    case Currency::DIAMOND: return "ui/icon_diamond";
    case Currency::LIVE: return "ui/icon_heart";
    case Currency::ROAD: return AchievementObject::IconSprite("achi_8");
    case Currency::BALL: return AchievementObject::IconSprite("achi_7");
    default: return {};
    }
}

} // namespace

// With an achievement the window shows its name, reward and a claim button; with null it shows the
// title and a button to the list. The achievement is copied into itemInfor, so the pointer needn't
// outlive this call, and BtnClaim_Click later picks its action by whether that copy exists.
void AchievementNotice::Init(const Achievement* achievement) {
    lbTitle = UIParts::Find<Text>(*this, "Window/Title");
    lbName = UIParts::Find<Text>(*this, "Window/Name");
    lbStatus = UIParts::Find<Text>(*this, "Window/Status");
    sprEarnType = UIParts::Find<Image>(*this, "Window/EarnType");
    btnClaim = UIParts::Bind(*this, "Window/BtnClaim", [this] { BtnClaim_Click(); });
    if (Transform* win = transform().Find("Window")) {
        const glm::vec2 at = RectTransform::Of(win->gameObject()).anchoredPosition();
        Debug::Log("sizeDelta: (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    }
    const Handle<Text> claimLabel = UIParts::Find<Text>(*this, "Window/BtnClaim/Label");
    if (achievement) {
        itemInfor = *achievement;
        UIParts::Show(lbTitle, false);
        if (Button* b = btnClaim.get()) b->transform().SetLocalPosition({325.0f, -17.0f, 0.0f});
        UIParts::SetText(lbName, LocalizationManager::GetString("ACHI_" + std::to_string(achievement->Id)));
        UIParts::SetText(lbStatus, "+" + std::to_string(achievement->Earn));
        if (Image* icon = sprEarnType.get()) {
            // An unlisted currency gives an empty name, and the icon then keeps the sprite it has.
            if (const std::string sprite = NoticeSprite(achievement->EarnType); !sprite.empty()) icon->SetSprite(sprite);
        }
        UIParts::SetText(claimLabel, LocalizationManager::GetString("CLAIM"));
    } else {
        itemInfor.reset();
        UIParts::Show(lbTitle, true);
        UIParts::Show(lbName, false);
        UIParts::Show(lbStatus, false);
        UIParts::Show(sprEarnType, false);
        if (Button* b = btnClaim.get()) b->transform().SetLocalPosition({0.0f, -20.0f, 0.0f});
        UIParts::SetText(claimLabel, LocalizationManager::GetString("ACHIEVEMENTS"));
    }
    SetOffset(HiddenOffset);
    StartSequence(_WaitThenShow());
}

Sequence AchievementNotice::_WaitThenShow() {
    // The result's buttons sit where the notice comes up: it waits below the edge until they
    // are gone (a replay, home or the next song) rather than take the player's tap.
    if (CoversResultButton()) co_await WaitUntil([this] { return isDestroying || !CoversResultButton(); });
    // The wait also ends when the notice is dismissed meanwhile; shown_ then stays false and no
    // slide starts.
    if (isDestroying) co_return;
    shown_ = true;
    ShowUI(0.2f);
    // The three seconds run from the start of the slide-in, not its end, so the window stands
    // still for about 2.8 seconds.
    HideUI(3.0f, 0.2f);
}

namespace {

// The canvas-space bounds of an object's rectangle, `lift` canvas units higher.
std::pair<glm::vec2, glm::vec2> CanvasBounds(const GameObject& object, float lift) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return {glm::vec2(0.0f), glm::vec2(-1.0f)};
    const glm::mat4 m = Canvas::CanvasMatrixOf(object.transform());
    const RectTransform::Rect r = rt->rect();
    glm::vec2 lo(1e9f), hi(-1e9f);
    // All four corners are transformed, because under a rotation two opposite ones would no longer
    // give the full extent.
    for (const glm::vec2 corner : {r.min, r.max(), glm::vec2(r.min.x, r.max().y), glm::vec2(r.max().x, r.min.y)}) {
        const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo + glm::vec2(0.0f, lift), hi + glm::vec2(0.0f, lift)};
}

} // namespace

bool AchievementNotice::CoversResultButton() const {
    const EndGame* end = EndGame::Instance.get();
    const Transform* win = transform().Find("Window");
    if (!end || !end->IsShowing() || !win) return false;
    // Brings the layout up to date before the rectangles of the window and the buttons are
    // compared.
    Canvas::UpdateLayout(gameObject().engine());
    // Where the window stands once it is up, wherever it is now.
    const RectTransform* rt = win->gameObject().GetComponent<RectTransform>();
    // The window is still parked below the edge during the wait, so its bounds are tested at their
    // final height. If it stood at -100 and ShownOffset were 50, they would be raised by 150.
    const float lift = rt ? ShownOffset - rt->anchoredPosition().y : 0.0f;
    const auto [lo, hi] = CanvasBounds(win->gameObject(), lift);
    for (const Handle<Button>* h : {&end->btnHome, &end->btnReplay, &end->btnReplayAds, &end->btnShare, &end->btnNewSongPlay,
                                    &end->btnNewSongUnlock, &end->btnUnlockedSong_1, &end->btnUnlockedSong_2}) {
        const Button* b = h->get();
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        const auto [blo, bhi] = CanvasBounds(b->gameObject(), 0.0f);
        // Two boxes overlap only when they do so on both axes; boxes that merely share an edge
        // don't count.
        if (blo.x < hi.x && bhi.x > lo.x && blo.y < hi.y && bhi.y > lo.y) return true;
    }
    return false;
}

// Both anchors are pinned to the parent's bottom centre, so y is a distance from the bottom edge
// whatever the screen's height.
void AchievementNotice::SetOffset(float y) {
    Transform* win = transform().Find("Window");
    if (!win) return;
    RectTransform& rect = RectTransform::Of(win->gameObject());
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, y});
}

void AchievementNotice::ShowUI(float timer) { showing_ = StartSequence(_ShowUI(timer)); }

void AchievementNotice::HideUI(float delay, float timer) {
    // A new hide replaces the pending one: a tap after one second cancels the timed exit instead
    // of letting two hides run on the same window.
    StopSequence(hiding_);
    hiding_ = StartSequence(_HideUI(delay, timer));
}

// Moves the window linearly, in whole units, and ends exactly on `to`. From 0 to 90 in 0.2 seconds
// with frames of 0.05, the offsets are 0, 22, 45, 67 and 90. A timer of zero or less goes straight
// to the end without dividing by it.
Sequence AchievementNotice::_Slide(float from, float to, float timer) {
    SetOffset(from);
    for (float t = 0.0f; t < 1.0f;) {
        t += timer > 0.0f ? Time::deltaTime() / timer : 1.0f;
        if (t >= 1.0f) break;
        SetOffset(std::trunc(from + (to - from) * t));
        co_await NextFrame();
    }
    SetOffset(to);
}

Sequence AchievementNotice::_ShowUI(float timer) {
    Debug::Log("Show Achievement Notice!");
    Sequence slide = _Slide(HiddenOffset, ShownOffset, timer);
    co_await std::move(slide);
}

Sequence AchievementNotice::_HideUI(float delay, float timer) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    Debug::Log("Hide Achievement Notice!");
    // A slide-in that is still running would keep setting the offset against the slide-out.
    StopSequence(showing_);
    // The timed exit arrives here with the flag still unset; from now on taps and Update leave the
    // notice alone.
    isDestroying = true;
    Sequence slide = _Slide(ShownOffset, HiddenOffset, timer);
    co_await std::move(slide);
    if (AchievementData* table = AchievementData::Instance.get()) table->isShowing = false;
    Destroy(gameObject());
}

// Withdraws the notice as soon as the table's isCanShowAchievement goes false, or when there is no
// table. The flag is set at once, so later frames return early and the hide is started once.
void AchievementNotice::Update() {
    const AchievementData* table = AchievementData::Instance.get();
    if (isDestroying || (table && table->isCanShowAchievement)) return;
    isDestroying = true;
    if (!shown_) {
        // Still waiting below the edge: nothing to slide away.
        if (AchievementData* t = AchievementData::Instance.get()) t->isShowing = false;
        Destroy(gameObject());
        return;
    }
    HideUI(0.0f, 0.2f);
}

void AchievementNotice::BtnClaim_Click() {
    if (isDestroying) return;
    // Set before anything is paid or opened, so a second tap during the slide-out does nothing.
    isDestroying = true;
    if (itemInfor) {
        UIParts::ClickSound(SoundKey::BUY);
        // A notice left over from before the list's claim pays nothing again.
        if (AchievementObject::Claim(*itemInfor)) {
            // The currency display is refreshed only after a claim that really paid.
            if (UISupport* ui = UISupport::Instance.get()) ui->ShowCurrency();
        }
    } else {
        AchievementUI::Open();
    }
    HideUI(0.0f, 0.2f);
}
