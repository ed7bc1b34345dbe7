#pragma once
#include <unordered_map>

#include "platform/engine/Handle.h"

class EngineObject;

// The pairs (original, copy) of one Instantiate of a live object. A component's OnCloned uses it
// to point its references into the original's tree at the copy's counterparts; references to
// anything outside the copied tree stay as they were.
class CloneMap {
public:
    void Add(const EngineObject* original, EngineObject* copy) { map_[original] = copy; }

    template <class T>
    T* Remap(T* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : dynamic_cast<T*>(it->second);
    }
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        return Handle<T>(Remap(original.get()));
    }

private:
    std::unordered_map<const EngineObject*, EngineObject*> map_;
};
