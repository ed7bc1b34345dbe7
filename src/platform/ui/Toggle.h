#pragma once
#include "platform/engine/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class Graphic;

// An on/off control: a click flips it, its check graphic is shown only while on, and its
// listeners hear every change. Settings switches.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear it when it changed and notify is on.
    void SetIsOn(bool on, bool notify = true);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEvent& e) override;
    // "isOn", "graphic": "@path", and the control's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    void ShowState();
    Handle<Graphic> graphic_;
    bool isOn_ = true;
};
