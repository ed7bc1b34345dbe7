#pragma once
#include <vector>

#include "core/ObjectPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

// The pool's operations called with a component instead of its object: the template is the
// component's object and a spawned copy answers with its component of the same type. The run
// makes its pools and spawns road objects this way.
namespace ObjectPoolExtensions {

template <class T>
void CreatePool(T& prefab, int initialPoolSize) { ObjectPool::CreatePool(&prefab.gameObject(), initialPoolSize); }
template <class T>
void CreatePool(T& prefab) { ObjectPool::CreatePool(&prefab.gameObject(), 0); }

template <class T>
T* Spawn(T& prefab, Transform* parent, glm::vec3 position, glm::quat rotation) {
    GameObject* obj = ObjectPool::Spawn(&prefab.gameObject(), parent, position, rotation);
    return obj ? obj->GetComponent<T>() : nullptr;
}
template <class T>
T* Spawn(T& prefab, Transform* parent, glm::vec3 position) { return Spawn(prefab, parent, position, glm::quat(1, 0, 0, 0)); }
template <class T>
T* Spawn(T& prefab, Transform* parent) { return Spawn(prefab, parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }
template <class T>
T* Spawn(T& prefab, glm::vec3 position, glm::quat rotation) { return Spawn(prefab, nullptr, position, rotation); }
template <class T>
T* Spawn(T& prefab, glm::vec3 position) { return Spawn(prefab, nullptr, position, glm::quat(1, 0, 0, 0)); }
template <class T>
T* Spawn(T& prefab) { return Spawn(prefab, nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }

template <class T>
void Recycle(T& obj) { ObjectPool::Recycle(&obj.gameObject()); }
template <class T>
void RecycleAll(T& prefab) { ObjectPool::RecycleAll(&prefab.gameObject()); }
// Every live component of the list back to its pool, then the list emptied (rows of a rebuilt
// list, the run's road objects).
template <class T>
void RecycleList(std::vector<Handle<T>>& list) {
    for (const Handle<T>& h : list) {
        if (T* c = h.get()) ObjectPool::Recycle(&c->gameObject());
    }
    list.clear();
}
template <class T>
int CountPooled(T& prefab) { return ObjectPool::CountPooled(&prefab.gameObject()); }
template <class T>
int CountSpawned(T& prefab) { return ObjectPool::CountSpawned(&prefab.gameObject()); }

template <class T>
std::vector<T*>& GetSpawned(T& prefab, std::vector<T*>& list, bool appendList) {
    if (!appendList) list.clear();
    std::vector<GameObject*> objects;
    ObjectPool::GetSpawned(&prefab.gameObject(), objects, false);
    for (GameObject* o : objects) {
        if (T* c = o->GetComponent<T>()) list.push_back(c);
    }
    return list;
}
template <class T>
std::vector<T*>& GetPooled(T& prefab, std::vector<T*>& list, bool appendList) {
    if (!appendList) list.clear();
    std::vector<GameObject*> objects;
    ObjectPool::GetPooled(&prefab.gameObject(), objects, false);
    for (GameObject* o : objects) {
        if (T* c = o->GetComponent<T>()) list.push_back(c);
    }
    return list;
}

} // namespace ObjectPoolExtensions
