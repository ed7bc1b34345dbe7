#pragma once
#include "services/PopupUI.h"

class Button;
class Text;

// The credits: a page that slides up from below and closes with a tap anywhere on it, showing
// this build's version. Two hidden buttons count taps: the sixth on one switches content mode
// (as on the settings page). Opened by name from the settings page.
class Credit : public PopupUI {
public:
    static inline Handle<Credit> instance;

    Handle<GameObject> container;
    Handle<Text> lbVersion;
    Handle<Button> btnCloseSub;
    Handle<Button> btnShowFirebaseId;
    Handle<Button> btnSwitchContentMode;
    int countShowFirebaseId = 0;
    int countSwitchContentMode = 0;
    float contentTimer = 0.0f;
    bool isContentTimerCount = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void BtnCloseSub_Click();
    void BtnShowFirebaseId_Click();
    void BtnSwitchContentMode_Click();
    void SwitchContentMode();
    void LoadContent() {}

    // PopupUI's settings and the hidden buttons "btnShowFirebaseId", "btnSwitchContentMode".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    Sequence _Slide(float from, float to, bool closeAtEnd);
    SequenceHandle slide_;
    bool closing_ = false;
};
