#pragma once
#include "screens/PopupUI.h"

// Stand-in for the revive popup, until it is built: no flow opens it yet, but the back key, the
// notice and the currency shop look for it. It opens as a plain window and keeps the two flags
// the others clear.
class ContinuePlay : public PopupUI {
public:
    static inline Handle<ContinuePlay> instance;

    // Hidden behind the currency shop; a choice was made (the countdown stops).
    bool isShowNotice = false;
    bool isContinueClick = false;

    void OnDestroy() override;

    void Init();
    // Shows the window again after the delay.
    void ShowWindow(float seconds);
};
