/*
 * Prepares a plain popup whose buttons close it, then shows it; ShowRewards builds its text line
 * by line and passes it to SetMessage, which stores it even when the template has no label.
 */
#include "screens/StandInPopup.h"

#include "core/Currency.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void StandInPopup::Init() {
    SettingWindow();
    // Its buttons have nothing to do yet: each closes the window, as its close button does.
    if (GameObject* win = window.get()) {
        for (Button* button : win->GetComponentsInChildren<Button>(true)) {
            if (button != btnClose.get()) button->onClick.AddListener(*this, [this] { Close(); });
        }
    }
    ShowPopup();
}

void StandInPopup::SetMessage(const std::string& text) {
    message_ = text;
    if (Transform* label = transform().Find("Window/Message")) {
        if (Text* t = label->gameObject().GetComponent<Text>()) t->SetText(text);
    }
}

void StandInPopup::ShowRewards(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& r : rewards) {
        // Skipped only when both numbers are zero or less. Earn 5 with count 0 still gives a "+5"
        // line, without a leading break if it is first.
        if (r.count <= 0 && r.earn <= 0) continue;
        if (!text.empty()) text += "\n";
        text += "+" + std::to_string(r.earn) + " " + ToName(static_cast<Currency>(r.earnType));
    }
    SetMessage(text);
}
