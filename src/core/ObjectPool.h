#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;
class Transform;

// When the pools listed in the scene are made: as the pool wakes, just before its first frame,
// or only when asked.
enum class StartupPoolMode { Awake = 0, Start = 1, CallManually = 2 };

// A pool to make at start: so many idle copies of a template.
struct StartupPool {
    int size = 0;
    Handle<GameObject> prefab;
};

// The pool the run's road objects live in: idle copies of each template wait, inactive, under
// the pool's own object and are handed out and given back instead of being made and destroyed
// every time. One pool per template; the template object is the key. The run makes its pools,
// spawns from them and recycles what falls behind the runner.
class ObjectPool : public Component {
public:
    // The one pool: the registered one, else one found in the scene, else a new object "ObjectPool".
    static ObjectPool& instance();

    static void CreatePool(GameObject* prefab, int initialPoolSize);
    static GameObject* Spawn(GameObject* prefab, Transform* parent, glm::vec3 position, glm::quat rotation);
    static GameObject* Spawn(GameObject* prefab, Transform* parent, glm::vec3 position);
    static GameObject* Spawn(GameObject* prefab, Transform* parent);
    static GameObject* Spawn(GameObject* prefab, glm::vec3 position, glm::quat rotation);
    static GameObject* Spawn(GameObject* prefab, glm::vec3 position);
    static GameObject* Spawn(GameObject* prefab);
    static void Recycle(GameObject* obj);
    static void RecycleAll(GameObject* prefab);
    static void RecycleAll();
    static bool IsSpawned(GameObject* obj);
    static int CountPooled(GameObject* prefab);
    static int CountSpawned(GameObject* prefab);
    static int CountAllPooled();
    static std::vector<GameObject*>& GetPooled(GameObject* prefab, std::vector<GameObject*>& list, bool appendList);
    static std::vector<GameObject*>& GetSpawned(GameObject* prefab, std::vector<GameObject*>& list, bool appendList);
    static void CreateStartupPools();

    StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
    std::vector<StartupPool> startupPools;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Spawned {
        Handle<GameObject> object;
        const GameObject* prefab = nullptr;
        unsigned long long serial = 0; // hand-out order, so lists and RecycleAll are deterministic
    };

    static inline Handle<ObjectPool> _instance;
    static inline std::vector<GameObject*> tempList;

    // A template is known by its address; the idle copies and the handed-out ones are watched
    // through handles, so a copy destroyed elsewhere is simply skipped.
    std::unordered_map<const GameObject*, std::vector<Handle<GameObject>>> pooledObjects;
    std::unordered_map<const GameObject*, Spawned> spawnedObjects;
    bool startupPoolsCreated = false;
    unsigned long long nextSerial = 0;

    void Register();
    GameObject& NewInstance(const GameObject& prefab);
    Spawned* FindSpawned(GameObject* obj);
    // The live handed-out instances of one template (or of all, for nullptr), in hand-out order.
    void CollectSpawned(const GameObject* prefab, bool all, std::vector<GameObject*>& out);
};
