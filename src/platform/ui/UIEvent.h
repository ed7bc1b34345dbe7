#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/EngineObject.h"

// A list of callbacks that a control calls (a button's click, a toggle's or scroll view's change).
// Listeners added with an owner are skipped once the owner is destroyed. Copying a control (a clone
// of a live object) leaves its listeners behind: they belong to whoever added them.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    void AddListener(Listener listener) { listeners_.push_back({std::move(listener), {}, false}); }
    void AddListener(const EngineObject& owner, Listener listener) {
        listeners_.push_back({std::move(listener), owner.lifeToken(), true});
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener; listeners added or removed meanwhile take effect on the next call.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l.owned && l.owner.expired()) continue;
            l.call(args...);
        }
    }

private:
    struct Entry {
        Listener call;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    std::vector<Entry> listeners_;
};
