#pragma once
#include <optional>

#include "core/Achievement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class Image;
class Text;

// The toast that slides up from the bottom edge when achievements have unlocked and the screen
// allows it: for one achievement it shows its name and reward and offers the claim in place (no
// flying icon), for several it offers to open the list. Over the result screen it waits below the
// edge while it would cover one of the result's buttons. It stays about 3 s, leaves at once when
// notices stop being allowed (a run starts), and clears the table's showing flag when it goes.
// The screen service makes it from its template (UISupport::ShowAchievementNotice).
class AchievementNotice : public Component {
public:
    static constexpr float ShownOffset = 138.0f;
    static constexpr float HiddenOffset = -200.0f;

    std::optional<Achievement> itemInfor;
    Handle<Text> lbTitle, lbName, lbStatus;
    Handle<Image> sprEarnType;
    Handle<Button> btnClaim;
    bool isDestroying = false;

    // nullptr: the notice for several achievements.
    void Init(const Achievement* achievement);
    void ShowUI(float timer);
    void HideUI(float delay, float timer);
    void BtnClaim_Click();

    void Update() override;

private:
    // The window's offset above the bottom edge from `from` to `to`, in whole units.
    Sequence _Slide(float from, float to, float timer);
    Sequence _ShowUI(float timer);
    Sequence _HideUI(float delay, float timer);
    Sequence _WaitThenShow();
    // Whether the window, once up, would stand over a button of the showing result screen.
    bool CoversResultButton() const;
    void SetOffset(float y);

    SequenceHandle showing_;
    SequenceHandle hiding_;
    bool shown_ = false;  // it has come up (not still waiting for the result's buttons)
};
