#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

class CloneMap;
class Component;
class ComponentRegistry;
class GameObject;
class Physics;
class Resources;
class SceneManager;
class SequenceScheduler;
class Transform;
class Workers;

// The running world: it owns every object of the scene (the roots, which own their children),
// the clock, input, sequences, trigger contacts, scenes and resources, and runs one frame at a
// time in this order: input events; fixed steps (each: FixedUpdate, trigger contacts, sequences
// waiting for a fixed step); Update; sequences; LateUpdate; pending destroys; a pending scene
// load; the render hook; end-of-frame sequences. The app makes one and steps it from its clock;
// tests make their own. It is the single instance that the static helpers (Time, Input,
// GameObject::Find, Destroy, SceneManager, Resources) reach.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static helpers use; nullptr when none exists.
    static Engine* Current();

    // One frame whose clock advanced by unscaledDelta real seconds.
    void Frame(double unscaledDelta);

    // The world
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // By name or path; the first segment anywhere (depth first, in tree order), the rest below it.
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Destroys now every root not kept across scene loads (the scene manager's load).
    void DestroySceneObjects();
    int objectCount() const;

    // Building: objects created while a build is open wait for Awake until EndBuild activates
    // the tree (templates and scenes read all settings first, then wake).
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    // A copy of a live object and its subtree.
    GameObject& Clone(const GameObject& original, Transform* parent);

    // Services
    Time::State& time() { return time_; }
    Input::State& input() { return input_; }
    Screen::State& screen() { return screen_; }
    Application::State& application() { return application_; }
    SequenceScheduler& sequences() { return *sequences_; }
    SceneManager& scenes() { return *scenes_; }
    Physics& physics() { return *physics_; }
    Resources& resources() { return *resources_; }
    ComponentRegistry& registry() { return *registry_; }
    Workers& workers() { return *workers_; }

    // How long, in real seconds, a frame waits at its start for background jobs to finish before it
    // goes on: negative (the default) as long as they take, so that on a virtual clock a job's
    // result comes in the frame after the one that asked for it, whatever the machine; 0 never
    // (a real clock: results come when they are ready); a headless run waits part of a frame, so
    // that a load takes about as many frames as on a device and no frame stalls; a bounded wait
    // leaves out low-priority jobs (background work nothing waits on).
    void SetWorkerWait(double seconds) { workerWait_ = seconds; }

    // Called once a frame after the logic and the scene load; the renderer draws through it.
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // Lifecycle plumbing used by GameObject, Component and Transform.
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& component);
    void TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out);
    void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
    int RootIndex(const GameObject& object) const;
    void MoveRoot(const GameObject& object, int index);
    // Something that decides which components get the frame's callbacks, or in which order, may
    // have changed (activation, enabling, start, parenting, sibling order, creation, destruction):
    // the list is collected again before the next callback phase instead of every phase.
    void OnTreeChanged();
    // Changes whenever OnTreeChanged is called, and is never the same in two engines: a list
    // collected from the tree at one version is still true while the version is the same.
    std::uint64_t treeVersion() const { return treeVersion_; }
    // Components another part of the engine layer finds by walking the tree (the interface's root
    // canvases), kept under a name with the tree version they were found at.
    struct KeptComponents {
        std::uint64_t version = 0;
        std::vector<Handle<Component>> list;
    };
    KeptComponents& kept(const std::string& name) const { return kept_[name]; }

private:
    enum class Callback { FixedUpdate, Update, LateUpdate };

    void FixedStep();
    void RunStarts();
    void RunCallback(Callback callback);
    const std::vector<Component*>& ActiveComponents();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void Wake(GameObject& object);
    void Sleep(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void SubtreeOf(GameObject& object, std::vector<GameObject*>& out) const;
    // rootCopy: the copy's root once made; a copy placed inside its own original is not copied again.
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                         std::vector<Component*>& copies, const GameObject* rootCopy = nullptr);

    Time::State time_;
    Input::State input_;
    Screen::State screen_;
    Application::State application_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<Workers> workers_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Handle<GameObject>> pendingObjects_;
    std::vector<Handle<Component>> pendingComponents_;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<GameObject>> builtRoots_;
    std::function<void()> renderHook_;
    std::uint64_t treeVersion_ = 0;
    mutable std::unordered_map<std::string, KeptComponents> kept_;
    std::vector<Component*> active_;  // in tree order; true while activeVersion_ is treeVersion_
    std::uint64_t activeVersion_ = 0;
    double workerWait_ = -1.0;
    int buildDepth_ = 0;
    Engine* previous_ = nullptr;
};
