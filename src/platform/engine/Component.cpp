/*
 * Forwards a component's questions to its owner, and its enabling and sequences to the owner's
 * engine. The transform, name and tag accessors need an owner; the calls that change state or
 * handle sequences test for one first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SequenceScheduler.h"

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag has already changed, so the engine sees the new state. Without an owner only the
    // flag is kept.
    if (owner_) owner_->engine().OnComponentEnabledChanged(*this);
}

bool Component::isDestroying() const { return pendingDestroy_ || destroyed_ || (owner_ && owner_->isDestroying()); }

bool Component::isActiveAndEnabled() const {
    // An owner still being built counts as inactive, whatever the flags say.
    return enabled_ && owner_ && !owner_->building_ && owner_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // enabled_ is not tested here: a disabled component on an active object can still start
    // sequences.
    if (!owner_ || !owner_->activeInHierarchy() || pendingDestroy_ || destroyed_) {
        Debug::LogWarning("StartSequence: \"" + (owner_ ? owner_->name() : std::string("?")) +
                          "\" is inactive or destroyed; the sequence does not run");
        return {};
    }
    // Started with this component as its owner, the same key StopAllSequences stops by.
    return owner_->engine().sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(const SequenceHandle& sequence) {
    if (owner_) owner_->engine().sequences().Stop(sequence);
}

void Component::StopAllSequences() {
    if (owner_) owner_->engine().sequences().StopAllOwnedBy(this);
}

void Component::Load(const PrefabNode&, Resolver&) {}

void Component::OnCloned(const CloneMap&) {}
