/*
 * Keeps the object tree and runs its lifetime: objects are made, copied, woken, put to sleep and
 * destroyed here, and Frame drives them through one turn of the main loop. Game callbacks go
 * through Guarded and may change the tree while they run, so the lifecycle code holds handles
 * across them and tests state again after each. Destroy only marks and queues; ProcessDestroys
 * does the freeing late in the frame. Starts are queued in the same way and run before the next
 * FixedUpdate or Update. Tree changes raise a version number, which tells ActiveComponents when
 * its kept list is out of date.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Workers.h"

namespace {

// What Current() answers; null while no engine lives. Engines chain through previous_, so nested
// ones must end in the reverse order of their making.
Engine* gCurrent = nullptr;
// Tree versions are drawn from one count, so no two engines ever share one.
std::uint64_t gTreeVersions = 0;

// Game code must never take the frame down: a throwing callback is logged and the frame goes on.
template <class F>
void Guarded(const Component& component, const char* what, F&& call) {
    // The catch covers this one callback, so the caller goes on to its next component and any flag
    // it set before the call stays set.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " of \"" + component.name() + "\" failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " of \"" + component.name() + "\" failed");
    }
}

// Bounds the catch-up after a long frame. With a fixed step of 0.02 s, 20 steps cover 0.4 s of
// game time.
constexpr int kMaxFixedStepsPerFrame = 20;
// Bounds the loops whose callbacks can make more work for them: destroy rounds, start rounds and
// the extra passes of the destructor. Without it, two objects that keep creating each other would
// hang the frame.
constexpr int kMaxDestroyRounds = 64;
// Song decodes; two, so that a new song's decode need not wait behind one being given up.
constexpr int kWorkerThreads = 2;

} // namespace

Engine::Engine()
    : sequences_(std::make_unique<SequenceScheduler>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      physics_(std::make_unique<Physics>(*this)),
      resources_(std::make_unique<Resources>()),
      registry_(std::make_unique<ComponentRegistry>()),
      workers_(std::make_unique<Workers>(kWorkerThreads)) {
    // A nested engine (a test making its own) is current until it goes, then the previous one again.
    previous_ = gCurrent;
    // Set in the body, after the members are made, so while their constructors run Current() still
    // answers the previous engine.
    gCurrent = this;
    OnTreeChanged();
    // Registered by the engine itself, so templates can name a box collider before any room has
    // registered its types.
    registry_->Register<Collider>("BoxCollider");
}

Engine::~Engine() {
    // Every object goes the normal way (OnDisable, OnDestroy), roots last to first; objects that
    // callbacks keep making while the world ends go without callbacks.
    for (int left = static_cast<int>(roots_.size()) * 2 + kMaxDestroyRounds; !roots_.empty() && left > 0; --left) {
        // Objects made by these callbacks are appended and so are taken next. With 3 roots the
        // loop allows 70 passes: two per root and 64 more.
        DestroyNow(*roots_.back());
    }
    // Must come before the sequences are cleared and gCurrent is handed back, so destructors run
    // here still find this engine current, if it was.
    roots_.clear();
    sequences_->Clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

// Must be called after or around any change that affects who gets callbacks: tree shape, active
// and enabled state, started and destroy flags. A change without it leaves ActiveComponents
// serving a stale list.
void Engine::OnTreeChanged() { treeVersion_ = ++gTreeVersions; }

// ---------------------------------------------------------------------------------------------
// The world

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name));
    // The reference outlives the moves below, since they pass on ownership and leave the object
    // where it is on the heap.
    GameObject& ref = *object;
    OnTreeChanged();
    // Inside a build the object is only noted down, children as well as roots; EndBuild wakes it
    // once the whole tree stands.
    if (buildDepth_ > 0) {
        ref.building_ = true;
        builtRoots_.push_back(Handle<GameObject>(ref));
    }
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

// Hands ownership of a root to the caller, who destroys the object by letting go of it. When the
// object is not a root, out stays as it was.
void Engine::TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return;
    OnTreeChanged();
    out = std::move(*it);
    roots_.erase(it);
}

void Engine::AddRoot(std::unique_ptr<GameObject> object, int index) {
    OnTreeChanged();
    // An index below zero or past the end appends, unlike MoveRoot, which clamps a negative index
    // to the front.
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

int Engine::RootIndex(const GameObject& object) const {
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == &object) return static_cast<int>(i);
    }
    return -1;
}

void Engine::MoveRoot(const GameObject& object, int index) {
    const int from = RootIndex(object);
    if (from < 0) return;
    OnTreeChanged();
    auto moved = std::move(roots_[static_cast<size_t>(from)]);
    roots_.erase(roots_.begin() + from);
    // The index counts places after the removal. Moving A to 2 in A B C D first leaves B C D, then
    // gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + to, std::move(moved));
}

namespace {

template <class Visit>
bool WalkObject(GameObject& object, Visit& visit) {
    // The parent is visited before its children. The visitor must not change the tree, as the
    // loops here and in Walk hold no handles.
    if (visit(object)) return true;
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (WalkObject(t.GetChild(i).gameObject(), visit)) return true;
    }
    return false;
}

// Depth first, in tree order; stops when visit answers true.
template <class Visit>
bool Walk(const std::vector<std::unique_ptr<GameObject>>& roots, Visit& visit) {
    for (const auto& object : roots) {
        if (WalkObject(*object, visit)) return true;
    }
    return false;
}

} // namespace

// Takes "Name", "Name/Child/..." or the same with a leading slash, which ties the first name to a
// root. "Menu/Panel/Title" looks for any object called Menu and leaves "Panel/Title" to
// Transform::Find below it. An empty path, or "/" alone, finds nothing.
GameObject* Engine::Find(std::string_view path, bool includeInactive) const {
    bool fromRoot = false;
    if (!path.empty() && path.front() == '/') {
        fromRoot = true;
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.name() != first || o.isDestroying()) return false;
        if (fromRoot && o.transform().parent()) return false;
        Transform* t = rest.empty() ? &o.transform() : o.transform().Find(rest);
        // A match on the first name alone does not end the search: a later object of the same name
        // may have the rest of the path.
        if (!t) return false;
        // Tested on the object the path ends at, whose state in the hierarchy already takes in its
        // parents.
        if (!includeInactive && !t->gameObject().activeInHierarchy()) return false;
        found = &t->gameObject();
        return true;
    };
    Walk(roots_, visit);
    return found;
}

// Gives the first match in tree order, so with several objects of one tag the order of roots and
// siblings decides.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.tag() != tag || !o.activeInHierarchy() || o.isDestroying()) return false;
        found = &o;
        return true;
    };
    Walk(roots_, visit);
    return found;
}

int Engine::objectCount() const {
    int count = 0;
    auto visit = [&](GameObject&) {
        // Counts inactive objects too, and those marked for destruction but not yet freed.
        ++count;
        return false;
    };
    Walk(roots_, visit);
    return count;
}

// Appends the object and then its descendants, parents first. The pointers hold only until the
// tree changes, so callers turn them into handles before running callbacks.
void Engine::SubtreeOf(GameObject& object, std::vector<GameObject*>& out) const {
    out.push_back(&object);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) SubtreeOf(t.GetChild(i).gameObject(), out);
}

void Engine::Destroy(GameObject& object) {
    // Only the object itself is marked: its children read as destroying through it, and a child
    // moved out before the frame ends lives on.
    if (object.isDestroying()) return;
    OnTreeChanged();
    // The mark takes effect at once for Find, for the callbacks and for isDestroying; the object
    // itself lives until ProcessDestroys.
    object.pendingDestroy_ = true;
    pendingObjects_.push_back(Handle<GameObject>(object));
}

void Engine::Destroy(Component& component) {
    if (component.pendingDestroy_) return;
    OnTreeChanged();
    component.pendingDestroy_ = true;
    // Queued even when its object is going too. Objects are handled first in a round, and this
    // handle is then empty and passed over.
    pendingComponents_.push_back(Handle<Component>(component));
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because DestroySceneObjects looks at roots alone; keeping a child
    // therefore keeps its whole tree.
    object.transform().root().gameObject().persistent_ = true;
}

void Engine::DestroySceneObjects() {
    // The list is fixed before any callback runs: a root that another's OnDestroy removes shows as
    // an empty handle, and roots made meanwhile survive.
    std::vector<Handle<GameObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->persistent_) doomed.push_back(Handle<GameObject>(*root));
    }
    for (const auto& handle : doomed) {
        if (GameObject* o = handle.get()) DestroyNow(*o);
    }
}

// ---------------------------------------------------------------------------------------------
// Building and copying

void Engine::BeginBuild() { ++buildDepth_; }

// Builds nest, and the end of the outermost one wakes what all of them made. A call without a
// matching BeginBuild does nothing.
void Engine::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    OnTreeChanged();
    // Moved out first, so that a build begun by an Awake below fills a list of its own.
    auto built = std::move(builtRoots_);
    builtRoots_.clear();
    // Every mark is cleared before the first Awake. Otherwise a component added by that Awake to a
    // later object of the build would be taken for unfinished and not be woken on the spot.
    for (const auto& handle : built) {
        if (GameObject* o = handle.get()) o->building_ = false;
    }
    // In creation order, which is tree order: a parent wakes before its children.
    for (const auto& handle : built) {
        GameObject* o = handle.get();
        // Tested again here, since an earlier Awake may have deactivated or destroyed this object.
        if (o && o->activeInHierarchy() && !o->isDestroying()) Wake(*o);
    }
}

GameObject& Engine::CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<Component*>& copies, const GameObject* rootCopy) {
    // Must run inside a build, as Clone does it; otherwise components would wake one by one,
    // before their references are remapped.
    GameObject& copy = CreateObject(original.name(), parent);
    if (!rootCopy) rootCopy = &copy;
    map.Add(&original, &copy);
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    // The fields are set directly, and a single Moved() afterwards covers the lot.
    to.position_ = from.position_;
    to.rotation_ = from.rotation_;
    to.scale_ = from.scale_;
    to.eulerHint_ = from.eulerHint_;
    to.eulerHintValid_ = from.eulerHintValid_;
    to.Moved();
    for (int i = 0; i < original.componentCount(); ++i) {
        const Component& c = original.GetComponentAt(i);
        if (c.isDestroying()) continue;
        std::unique_ptr<Component> clone = c.Clone();
        if (!clone) {
            Debug::LogError("Instantiate: a component of \"" + original.name() + "\" cannot be copied; left out");
            continue;
        }
        Component& added = copy.AddComponent(std::move(clone));
        // Objects and components both go into the map, so a reference to either kind can be
        // remapped.
        map.Add(&c, &added);
        copies.push_back(&added);
    }
    // Only the root's copy can land among the originals (made under its own original or under one
    // of its children); it is passed over, or it would be copied without end.
    for (int i = 0; i < from.childCount(); ++i) {
        const GameObject& child = from.GetChild(i).gameObject();
        // Copying A under itself makes the new copy the last child of A, and this loop then meets
        // it.
        if (&child != rootCopy) CopyTree(child, &to, map, copies, rootCopy);
    }
    return copy;
}

GameObject& Engine::Clone(const GameObject& original, Transform* parent) {
    BeginBuild();
    CloneMap map;
    std::vector<Component*> copies;
    GameObject& copy = CopyTree(original, parent, map, copies);
    // Only the root of the copy is renamed: "Ball" becomes "Ball(Clone)", while its children keep
    // their names.
    copy.SetName(original.name() + "(Clone)");
    // Runs after the whole tree is in the map, so references to later siblings resolve too, and
    // before EndBuild, so Awake already sees the copy's own references.
    for (Component* c : copies) Guarded(*c, "OnCloned", [&] { c->OnCloned(map); });
    EndBuild();
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::OnComponentAdded(Component& component) {
    OnTreeChanged();
    GameObject& owner = component.gameObject();
    // Not woken yet in either case: EndBuild does it for an object being built, OnActiveChanged
    // for an inactive one.
    if (owner.building_ || !owner.activeInHierarchy()) return;
    // Set before the call, so that an Awake which switches its object off and on does not run a
    // second time.
    component.awoken_ = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    // Awake may have disabled, destroyed or deactivated it, or toggled enabled so that OnEnable
    // has already run; hence the full test after it.
    if (component.enabled_ && !component.enableCalled_ && !component.pendingDestroy_ && owner.activeInHierarchy()) {
        EnableComponent(component);
    }
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    OnTreeChanged();
    const bool now = object.activeInHierarchy();
    // Setting an object active under an inactive parent changes nothing in the hierarchy, so no
    // callbacks are due.
    if (now == wasActiveInHierarchy || object.building_) return;
    std::vector<GameObject*> subtree;
    SubtreeOf(object, subtree);
    std::vector<Handle<GameObject>> handles(subtree.begin(), subtree.end());
    for (const auto& handle : handles) {
        GameObject* o = handle.get();
        if (!o || o->building_) continue;
        if (now) {
            // Descendants switched off themselves stay asleep, and so does the remainder once a
            // callback deactivates the object again.
            if (o->activeInHierarchy()) Wake(*o);
        } else {
            Sleep(*o);
        }
    }
}

void Engine::OnComponentEnabledChanged(Component& component) {
    OnTreeChanged();
    GameObject& owner = component.gameObject();
    if (owner.building_) return;
    if (component.enabled_) {
        // A component not yet awoken is left alone; Wake or OnComponentAdded reads the enabled
        // flag when its time comes.
        if (component.awoken_ && !component.enableCalled_ && owner.activeInHierarchy() && !component.destroyed_) {
            EnableComponent(component);
        }
    } else if (component.enableCalled_) {
        DisableComponent(component);
    }
}

void Engine::Wake(GameObject& object) {
    // Components added by an Awake are woken by AddComponent itself; walk a snapshot.
    std::vector<Handle<Component>> components;
    for (const auto& c : object.components_) components.push_back(Handle<Component>(*c));
    for (const auto& handle : components) {
        Component* c = handle.get();
        if (!c || c->destroyed_ || !object.activeInHierarchy()) continue;
        // Waking again after a deactivation skips Awake and goes straight to OnEnable.
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enableCalled_ && !c->pendingDestroy_ && object.activeInHierarchy()) {
            EnableComponent(*c);
        }
    }
}

void Engine::Sleep(GameObject& object) {
    std::vector<Handle<Component>> components;
    for (const auto& c : object.components_) components.push_back(Handle<Component>(*c));
    for (const auto& handle : components) {
        Component* c = handle.get();
        if (!c) continue;
        // A deactivated object's sequences end, as they do on the engine the game was written for.
        sequences_->StopAllOwnedBy(c);
        // Sequences are stopped above for disabled components too. Disabling a component by itself
        // does not come this way, so its sequences keep running.
        if (c->enableCalled_) DisableComponent(*c);
    }
}

void Engine::EnableComponent(Component& component) {
    OnTreeChanged();
    // Set before the callback, so an OnEnable that disables its own component gets a matching
    // OnDisable.
    component.enableCalled_ = true;
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    // Enabling twice before the first Start queues it twice; RunStarts skips the second entry
    // because started_ is set by then.
    if (!component.started_) pendingStarts_.push_back(Handle<Component>(component));
}

void Engine::DisableComponent(Component& component) {
    OnTreeChanged();
    // Cleared first, so that a change of state made within OnDisable does not call it again.
    component.enableCalled_ = false;
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

// Goes in passes over the whole subtree: every OnDisable, then every OnDestroy, then the
// sequences, and last the memory. An OnDestroy can thus still reach the other objects of the tree,
// unless a callback freed them.
void Engine::DestroyNow(GameObject& object) {
    OnTreeChanged();
    Handle<GameObject> self(object);
    std::vector<GameObject*> subtree;
    SubtreeOf(object, subtree);
    std::vector<Handle<Component>> components;
    for (GameObject* o : subtree) {
        o->pendingDestroy_ = true;
        for (const auto& c : o->components_) components.push_back(Handle<Component>(*c));
    }
    for (const auto& handle : components) {
        Component* c = handle.get();
        if (c && c->enableCalled_) DisableComponent(*c);
    }
    for (const auto& handle : components) {
        Component* c = handle.get();
        if (!c || c->destroyed_) continue;
        // Set before the call, so a nested destroy of the same tree does not run OnDestroy twice.
        c->destroyed_ = true;
        if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (const auto& handle : components) {
        if (Component* c = handle.get()) sequences_->StopAllOwnedBy(c);
    }
    // Empty when a callback has already destroyed this object; the reference must not be touched
    // then.
    if (!self) return;
    std::unique_ptr<GameObject> owned;
    // The parent is read only now, since a callback may have moved the object.
    if (Transform* parent = object.transform_.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        TakeRoot(object, owned);
    }
    // Frees the object with its subtree after it has left the list that held it. The object
    // reference is dead from here on.
    owned.reset();
}

void Engine::ProcessDestroys() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) return;
        // Taken out before the callbacks, so a Destroy called from OnDestroy lands in the next
        // round and not in the list being walked.
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (const auto& handle : objects) {
            if (GameObject* o = handle.get()) DestroyNow(*o);
        }
        for (const auto& handle : components) {
            Component* c = handle.get();
            if (!c) continue;
            if (c->enableCalled_) DisableComponent(*c);
            if (!c->destroyed_) {
                c->destroyed_ = true;
                if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            sequences_->StopAllOwnedBy(c);
            // The callbacks above may have freed the component, and with it the way to its object.
            if (!handle) continue;
            OnTreeChanged();
            auto& list = c->gameObject().components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
    Debug::LogError("Destroy: objects kept destroying others for too many rounds; the rest wait a frame");
}

// ---------------------------------------------------------------------------------------------
// The frame

const std::vector<Component*>& Engine::ActiveComponents() {
    if (activeVersion_ == treeVersion_) return active_;
    active_.clear();
    std::vector<Component*>& out = active_;
    auto visit = [&](GameObject& o) {
        // Answering false passes over this object without ending the walk; its children are tested
        // for themselves.
        if (o.building_ || !o.activeInHierarchy() || o.isDestroying()) return false;
        for (const auto& c : o.components_) {
            if (c->started_ && c->enabled_ && c->enableCalled_ && !c->pendingDestroy_) out.push_back(c.get());
        }
        return false;
    };
    Walk(roots_, visit);
    activeVersion_ = treeVersion_;
    return active_;
}

void Engine::RunStarts() {
    // In rounds, so that components enabled by a Start get their own Start before the phase that
    // follows.
    for (int round = 0; round < kMaxDestroyRounds && !pendingStarts_.empty(); ++round) {
        auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (const auto& handle : starts) {
            Component* c = handle.get();
            // One disabled before its Start is dropped here; EnableComponent queues it again when
            // it is enabled.
            if (!c || c->started_ || !c->enableCalled_ || c->pendingDestroy_ || c->gameObject().isDestroying()) continue;
            c->started_ = true;
            OnTreeChanged();
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::RunCallback(Callback callback) {
    // A component first enabled during Update is not started for this LateUpdate and so misses it;
    // its callbacks begin with the next frame.
    if (callback != Callback::LateUpdate) RunStarts();
    // A copy: the callbacks may change the kept list.
    const std::vector<Component*> active = ActiveComponents();
    // Plain pointers are enough because Destroy frees nothing during a phase. Whatever frees at
    // once, such as DestroySceneObjects, must stay out of these callbacks.
    for (Component* c : active) {
        // An earlier callback this phase may have disabled, deactivated or destroyed it.
        if (!c->enableCalled_ || c->pendingDestroy_ || c->gameObject().isDestroying()) continue;
        switch (callback) {
        case Callback::FixedUpdate: Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
        case Callback::Update: Guarded(*c, "Update", [&] { c->Update(); }); break;
        case Callback::LateUpdate: Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); }); break;
        }
    }
}

void Engine::FixedStep() {
    time_.inFixedStep = true;
    input_.inFixedStep = true;
    // Advanced first, so FixedUpdate sees the time at the end of the step it is computing.
    time_.fixedTime += time_.fixedDeltaTime;
    RunCallback(Callback::FixedUpdate);
    // After FixedUpdate, so that sensors are swept along the path they were moved in this step.
    physics_->Step();
    sequences_->SetClocks(time_.time, time_.realtimeSinceStartup);
    sequences_->Step(SequenceScheduler::Phase::Fixed);
    time_.inFixedStep = false;
    input_.inFixedStep = false;
    // The fixed step has seen the press and the release.
    input_.downForFixed = false;
    input_.upForFixed = false;
}

void Engine::Frame(double unscaledDelta) {
    const double unscaled = std::max(0.0, unscaledDelta);
    // Without a bound (tests) every job counts, background ones too, so a run is the same on any
    // machine; a bounded wait only paces the jobs something waits on.
    const bool all = workerWait_ < 0.0;
    // Zero means no waiting, a negative value waits for every job, and a positive one is a limit
    // that leaves background jobs out.
    if (workerWait_ != 0.0 && workers_->Busy(all) > 0) workers_->WaitIdle(workerWait_, all);
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup += unscaled;
    // The cap applies before the time scale and to game time alone. With a maximum of 0.1 s and a
    // scale of 2, a frame of 0.5 s adds 0.2 s to time and 0.5 s to unscaledTime.
    const double scaled = std::min(unscaled, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    // Waits begun anywhere in this frame count from this frame's time.
    sequences_->SetClocks(time_.time, time_.realtimeSinceStartup);

    // Input events
    input_.downThisFrame = input_.upThisFrame = input_.backThisFrame = false;
    // Events apply in order, so a press and release within one frame leave held false but both
    // this-frame flags set.
    for (const Input::Event& e : input_.queue) {
        switch (e.type) {
        case Input::Event::Type::PointerDown:
            input_.position = e.position;
            input_.held = true;
            // The flag for fixed steps outlasts the frame: when no fixed step falls in this one,
            // the press waits for the next step.
            input_.downThisFrame = input_.downForFixed = true;
            break;
        case Input::Event::Type::PointerMove: input_.position = e.position; break;
        case Input::Event::Type::PointerUp:
            input_.position = e.position;
            input_.held = false;
            input_.upThisFrame = input_.upForFixed = true;
            break;
        case Input::Event::Type::Back: {
            // A copy: the taker may let go of the key while it runs.
            const std::function<bool()> taker = input_.backTaker;
            // A taker that answers true uses the key up, and the game then sees no back press this
            // frame.
            if (!(taker && taker())) input_.backThisFrame = true;
            break;
        }
        }
    }
    input_.queue.clear();

    // Fixed steps catch up with the frame's time, at most kMaxFixedStepsPerFrame of them.
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The remainder carries over: with a step of 0.02, fixedTime 0.04 and time 0.05, no step runs
    // and 0.01 s waits. The small margin keeps rounding in the sums from delaying a step that is
    // just due.
    while (time_.fixedTime + step <= time_.time + 1e-9) {
        if (steps == kMaxFixedStepsPerFrame) {
            // Drops the backlog that is left, so one slow frame does not burden the following ones
            // with more steps.
            time_.fixedTime = time_.time;
            break;
        }
        FixedStep();
        ++steps;
    }

    RunCallback(Callback::Update);
    sequences_->SetClocks(time_.time, time_.realtimeSinceStartup);
    sequences_->Step(SequenceScheduler::Phase::Frame);
    RunCallback(Callback::LateUpdate);
    // Before rendering, so destroyed objects are gone from the picture, and before the scene
    // change, which happens with no callback phase under way.
    ProcessDestroys();
    scenes_->ProcessPending();
    if (renderHook_) {
        try {
            renderHook_();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Rendering failed: ") + e.what());
        }
    }
    // Runs after the render hook, even when that failed with a logged error; the last call then
    // frees what these sequences destroyed.
    sequences_->Step(SequenceScheduler::Phase::EndOfFrame);
    ProcessDestroys();
}
