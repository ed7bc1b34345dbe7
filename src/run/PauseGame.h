#pragma once
#include "services/PopupUI.h"

class Button;

// The pause popup: in the game scene the back key opens it and resume continues the run where
// the music stopped; on the home screen it is the quit prompt, whose exit button quits. Opened by
// name through the screen service's popup factory. Its close button resumes like the resume
// button, so the run is never left stopped with no way on.
class PauseGame : public PopupUI {
public:
    static inline Handle<PauseGame> instance;

    Handle<Button> btnResume;
    Handle<Button> btnExit;

    void OnDestroy() override;

    void Init();
    void BtnResume_Click();
    void BtnExit_Click();
};
