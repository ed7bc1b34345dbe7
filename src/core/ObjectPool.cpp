/*
 * Reuses game objects instead of creating and destroying them each time. A prefab with an entry in
 * pooledObjects is pooled: Spawn takes an idle copy or makes one, and records it in
 * spawnedObjects; Recycle uses that record to return the copy to the right list. The static calls
 * work on one shared instance, which is found or created on first use. Objects spawned from a
 * prefab without an entry are not recorded, so Recycle destroys them.
 */
#include "core/ObjectPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <utility>

ObjectPool& ObjectPool::instance() {
    if (_instance) return *_instance;
    if (auto* found = GameObject::FindObjectOfType<ObjectPool>(true)) {
        _instance = found;
        return *found;
    }
    auto& pool = GameObject::Create("ObjectPool").AddComponent<ObjectPool>();
    _instance = &pool;
    return pool;
}

void ObjectPool::Register() {
    // The first pool to register stays the shared one; later ones do not displace it.
    if (!_instance) _instance = this;
}

void ObjectPool::Awake() {
    Register();
    if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPools();
}

void ObjectPool::Start() {
    if (startupPoolMode == StartupPoolMode::Start) CreateStartupPools();
}

void ObjectPool::OnDestroy() {
    // Only the shared pool clears the reference, so destroying a second pool leaves the first in
    // use.
    if (_instance == this) _instance.reset();
}

void ObjectPool::CreateStartupPools() {
    ObjectPool& pool = instance();
    // The flag and the list both belong to the shared pool, so its start-up pools are made once,
    // whichever component calls this.
    if (pool.startupPoolsCreated) return;
    pool.startupPoolsCreated = true;
    for (const StartupPool& entry : pool.startupPools) CreatePool(entry.prefab.get(), entry.size);
}

GameObject& ObjectPool::NewInstance(const GameObject& prefab) {
    return Instantiate(prefab, &gameObject().transform());
}

void ObjectPool::CreatePool(GameObject* prefab, int initialPoolSize) {
    if (!prefab) return;
    ObjectPool& pool = instance();
    // A prefab that already has an entry is left alone, even if a larger size is asked for now.
    if (pool.pooledObjects.count(prefab)) return;
    auto& list = pool.pooledObjects[prefab];
    // The entry made above stays even for size 0, which marks the prefab as pooled: its first copy
    // is created by Spawn and kept on Recycle.
    if (initialPoolSize < 1) return;
    // Copies of an inactive template start inactive, so none of them wakes before it is spawned.
    const bool active = prefab->activeSelf();
    prefab->SetActive(false);
    list.reserve(static_cast<std::size_t>(initialPoolSize));
    while (static_cast<int>(list.size()) < initialPoolSize) list.emplace_back(&pool.NewInstance(*prefab));
    // Restores the template's own state, which was changed only for the copying.
    prefab->SetActive(active);
}

GameObject* ObjectPool::Spawn(GameObject* prefab, Transform* parent, glm::vec3 position, glm::quat rotation) {
    if (!prefab) return nullptr;
    ObjectPool& pool = instance();
    GameObject* obj = nullptr;
    auto it = pool.pooledObjects.find(prefab);
    const bool pooled = it != pool.pooledObjects.end();
    if (pooled) {
        auto& list = it->second;
        // Takes the copy that has been idle longest, dropping entries whose object is gone or
        // being destroyed.
        while (!list.empty() && !obj) {
            obj = list.front().get();
            list.erase(list.begin());
            if (obj && obj->isDestroying()) obj = nullptr;
        }
    }
    // An empty list does not limit spawning. With a pool of 3 and all 3 in use, a fourth copy is
    // made here, and the pool holds 4 once all are recycled.
    if (!obj) obj = &pool.NewInstance(*prefab);
    Transform& tf = obj->transform();
    tf.SetParent(parent, false);
    tf.SetLocalPosition(position);
    tf.SetLocalRotation(rotation);
    // Scale is reset to 1 whatever the prefab's own scale, so a caller needing another must set it
    // after spawning.
    tf.SetLocalScale(glm::vec3(1.0f));
    // Activated last, so that code run on activation sees the new parent and placement.
    obj->SetActive(true);
    // The serial records spawn order, which the map's own order does not give.
    if (pooled) pool.spawnedObjects[obj] = Spawned{Handle<GameObject>(obj), prefab, pool.nextSerial++};
    return obj;
}

GameObject* ObjectPool::Spawn(GameObject* prefab, Transform* parent, glm::vec3 position) {
    return Spawn(prefab, parent, position, glm::quat(1, 0, 0, 0));
}
GameObject* ObjectPool::Spawn(GameObject* prefab, Transform* parent) {
    return Spawn(prefab, parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}
GameObject* ObjectPool::Spawn(GameObject* prefab, glm::vec3 position, glm::quat rotation) {
    return Spawn(prefab, nullptr, position, rotation);
}
GameObject* ObjectPool::Spawn(GameObject* prefab, glm::vec3 position) {
    return Spawn(prefab, nullptr, position, glm::quat(1, 0, 0, 0));
}
GameObject* ObjectPool::Spawn(GameObject* prefab) {
    return Spawn(prefab, nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

ObjectPool::Spawned* ObjectPool::FindSpawned(GameObject* obj) {
    auto it = spawnedObjects.find(obj);
    if (it == spawnedObjects.end()) return nullptr;
    // An address can be reused after its object is gone: only a live handle counts.
    if (it->second.object.get() != obj) {
        spawnedObjects.erase(it);
        return nullptr;
    }
    return &it->second;
}

void ObjectPool::Recycle(GameObject* obj) {
    if (!obj) return;
    ObjectPool& pool = instance();
    Transform& home = pool.gameObject().transform();
    if (Spawned* record = pool.FindSpawned(obj)) {
        // The prefab is read from the record before the erase below, which invalidates the
        // pointer.
        pool.pooledObjects[record->prefab].emplace_back(obj);
        pool.spawnedObjects.erase(obj);
        obj->transform().SetParent(&home, true);
        obj->SetActive(false);
    } else {
        // Never handed out, or given back already: it has no place in a pool.
        obj->transform().SetParent(&home, true);
        Destroy(obj);
    }
}

void ObjectPool::CollectSpawned(const GameObject* prefab, bool all, std::vector<GameObject*>& out) {
    std::vector<std::pair<unsigned long long, GameObject*>> found;
    for (auto& [obj, record] : spawnedObjects) {
        if ((all || record.prefab == prefab) && record.object) found.emplace_back(record.serial, record.object.get());
    }
    // Serials are unique, so this gives oldest spawn first.
    std::sort(found.begin(), found.end());
    for (auto& [serial, obj] : found) out.push_back(obj);
}

void ObjectPool::RecycleAll(GameObject* prefab) {
    // Works from a collected list because Recycle erases from spawnedObjects, which must not
    // happen while looping over it.
    instance().CollectSpawned(prefab, false, tempList);
    for (GameObject* obj : tempList) Recycle(obj);
    tempList.clear();
}

void ObjectPool::RecycleAll() {
    instance().CollectSpawned(nullptr, true, tempList);
    for (GameObject* obj : tempList) Recycle(obj);
    tempList.clear();
}

bool ObjectPool::IsSpawned(GameObject* obj) { return instance().FindSpawned(obj) != nullptr; }

int ObjectPool::CountPooled(GameObject* prefab) {
    ObjectPool& pool = instance();
    auto it = pool.pooledObjects.find(prefab);
    // Counts stored entries without checking that their objects still exist; GetPooled skips those
    // that do not.
    return it == pool.pooledObjects.end() ? 0 : static_cast<int>(it->second.size());
}

int ObjectPool::CountSpawned(GameObject* prefab) {
    int count = 0;
    for (auto& [obj, record] : instance().spawnedObjects) {
        if (record.prefab == prefab && record.object) ++count;
    }
    return count;
}

int ObjectPool::CountAllPooled() {
    int count = 0;
    for (auto& [prefab, list] : instance().pooledObjects) count += static_cast<int>(list.size());
    return count;
}

std::vector<GameObject*>& ObjectPool::GetPooled(GameObject* prefab, std::vector<GameObject*>& list, bool appendList) {
    if (!appendList) list.clear();
    ObjectPool& pool = instance();
    auto it = pool.pooledObjects.find(prefab);
    if (it != pool.pooledObjects.end()) {
        for (auto& h : it->second) {
            // The objects are only listed and stay in the pool, so a later Spawn can still hand
            // them out.
            if (h) list.push_back(h.get());
        }
    }
    return list;
}

std::vector<GameObject*>& ObjectPool::GetSpawned(GameObject* prefab, std::vector<GameObject*>& list, bool appendList) {
    if (!appendList) list.clear();
    instance().CollectSpawned(prefab, false, list);
    return list;
}
