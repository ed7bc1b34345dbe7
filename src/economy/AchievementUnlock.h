#pragma once
#include "platform/engine/Handle.h"
#include "services/PopupUI.h"
#include "services/UIParts.h"

// The popup for one unlocked achievement that the screen service's factory makes by the name
// "AchievementUnlock". Nothing in the game asks for it yet; its Init registers the instance and
// opens it like any popup, so that it can be closed again.
class AchievementUnlock : public PopupUI {
public:
    static inline Handle<AchievementUnlock> instance;

    void Init() {
        instance = this;
        SettingWindow();
        // Its claim has nothing of its own to pay: it closes, as the close button does.
        UIParts::Bind(*this, "Window/BtnClaim", [this] { Close(); });
        ShowPopup();
    }
    void OnDestroy() override {
        if (instance.get() == this) instance = nullptr;
    }
};
