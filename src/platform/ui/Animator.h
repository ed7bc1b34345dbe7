#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// Plays named keyframed states from the template: each state has a length, a loop flag and
// tracks, each moving one property of the object or of a child by path ("position" [x, y, z],
// "anchoredPosition" [x, y], "scale" [s] or [x, y, z], "rotation" [z], "alpha" [a] of the canvas
// group or else the graphic, "active" [0|1]) through keys blended linearly (the active flag
// switches at each key). The default state plays when the object is enabled. Simple looping and
// one-shot interface animations (a glowing button, a popping star) use it.
class Animator : public Component {
public:
    struct Key {
        float time = 0.0f;
        std::vector<float> value;
    };
    struct Track {
        std::string path;
        std::string property;
        std::vector<Key> keys;
    };
    struct State {
        float length = 0.0f;
        bool loop = false;
        std::vector<Track> tracks;
    };

    // Starts the state from its beginning; an unknown name is logged and changes nothing.
    void Play(const std::string& state);
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    const std::string& currentState() const { return current_; }
    bool HasState(const std::string& state) const { return states_.count(state) != 0; }
    void AddState(const std::string& name, State state) { states_[name] = std::move(state); }
    float speed = 1.0f;
    bool unscaledTime = false;

    void OnEnable() override;
    void Update() override;
    // "default": state name, "unscaledTime", "states": {"Name": {"length", "loop", "tracks":
    // [{"path", "property", "keys": [[time, v...], ...]}]}}.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void Apply(float time);

    std::map<std::string, State> states_;
    std::string default_;
    std::string current_;
    float time_ = 0.0f;
    bool playing_ = false;
};
