/*
 * Supplies engine tests with a component that notes its lifecycle calls, and with the length of
 * one frame. Recorders can share a log, so the order of entries shows the order of calls across
 * objects, and the labels tell them apart.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace enginetest {

// Writes every lifecycle call into a shared log as "<label>.<Callback>".
class Recorder : public Component {
public:
    // A recorder made this way has no log and stays silent until one is set.
    Recorder() = default;
    Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (log_) log_->push_back(label_ + "." + what);
    }

    // Not owned: the log must outlive the component, whose OnDestroy still writes to it.
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
};

// 60 frames a second, as the headless driver steps.
constexpr double kFrame = 1.0 / 60.0;

} // namespace enginetest
