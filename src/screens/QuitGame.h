#pragma once
#include "services/PopupUI.h"

// An empty quit popup: it registers itself and nothing more (the home screen's back key asks to
// quit through the pause popup instead). Kept for the popup factory's names.
class QuitGame : public PopupUI {
public:
    static inline Handle<QuitGame> instance;

    void OnDestroy() override;
    void Init();
};
