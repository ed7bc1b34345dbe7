#pragma once
#include <string>

#include "services/PopupUI.h"

class Button;

// The update prompt: the home screen opens it at most once a run when the configuration names a
// newer version. The update button opens the game's store page (an address of the template) in
// the system's browser and leaves the prompt up; with ForceUpdate 2 it has no close button.
class ForceUpdate : public PopupUI {
public:
    static inline Handle<ForceUpdate> instance;

    Handle<Button> btnUpdate;
    Handle<Button> btnCloseSub;
    std::string storeAddress;

    void OnDestroy() override;
    void Init();
    void BtnUpdate_Click();
    void BtnCloseSub_Click();

    // PopupUI's settings and "storeAddress".
    void Load(const PrefabNode& node, Resolver& resolver) override;
};
