#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "core/Currency.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "services/FlatEffectType.h"

class Text;

// The persistent effect layer over the interface: reward icons fly from where they were earned to
// their bar, and only when an icon lands does the bar's figure change. The screen service flies
// rewards to the currency header (ReceiveCurrency); the run controller flies its pickups to the
// run's counters (AddEffectInGame). The layer's plane is 30 units high with the origin at the
// screen's centre. It sits on the service's canvas and lives as long as it.
class FlatEffect : public Component {
public:
    static inline Handle<FlatEffect> Instance;
    static constexpr int GoldPoolSize = 5;

    // Icon templates (inactive, under the layer), and the falling snow shown by other screens.
    Handle<GameObject> goldPrefab;
    Handle<GameObject> misteryPrefab;
    Handle<GameObject> livePrefab;
    Handle<GameObject> diamondPrefab;
    Handle<GameObject> notePrefab;
    Handle<GameObject> snowDrop;

    void Awake() override;
    void OnDestroy() override;
    // "goldPrefab", "misteryPrefab", "livePrefab", "diamondPrefab", "notePrefab", "snowDrop".
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // One icon of the currency (GOLD, DIAMOND or LIVE) flies from sourcePos to targetPos, then
    // targetBar's "Value" shows the balance.
    void ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, GameObject* targetBar, Currency currency);
    // A pickup of the run (gold, box or note) flies from the ball's screen point to its counter
    // bar, whose "Value" then shows the run's count.
    void AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, GameObject* targetBar, FlatEffectType type);
    // A screen point to the layer's plane, and a canvas position to it.
    static glm::vec3 WorldToAnimationPos(glm::vec3 screen);
    static glm::vec3 UIToAnimationPos(glm::vec3 position);
    // Shakes a transform about z; a new shake of the same transform takes over the running one.
    void Shake(Transform& target, float timer);

    // Icons in flight (tests and the benchmarks read it).
    int flying() const { return flying_; }
    int idleGold() const { return static_cast<int>(goldPool_.size()); }

private:
    struct Flight {
        float duration;
        float rMin;
        float rMax;
    };
    Sequence _ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, Handle<GameObject> bar, Currency currency);
    Sequence _AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, Handle<GameObject> bar, FlatEffectType type);
    Sequence _Fly(Handle<GameObject> icon, glm::vec3 source, glm::vec3 target, Flight flight);
    Sequence _Pop(Handle<Text> value, std::string shown);
    GameObject* NewIcon(GameObject* prefab, glm::vec3 at);
    GameObject* TakeGold(glm::vec3 at);
    void GiveBackGold(GameObject* icon);

    std::vector<Handle<GameObject>> goldPool_;
    int flying_ = 0;
};
