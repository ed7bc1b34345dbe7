#pragma once
#include <functional>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/render/Gradient.h"

class Collider;
class CSplinePoint;
class MeshRenderer;
class ParticleSystem;
class RotateObject;
class TextMesh;
class TrailRenderer;
class Transform;

// What the ball asks of the road objects it touches, reached through these until the road
// objects are there to be asked directly (their classes come with the runner). Each takes the
// object that carries the road object's component (the touched collider's parent for balls,
// trackers, gold and boxes; the gate itself). Empty hooks read as "not that kind of object".
struct RoadObjectHooks {
    // The obstacle record the object was spawned for; nullptr when it is none of the road objects.
    std::function<const CSplinePoint*(GameObject& object)> Record;
    // A collected ball: StaticBall/MoveBall marked earned with shadow and arrow hidden, or the
    // ColorBallTrap's arrow hidden.
    std::function<void(GameObject& object)> MarkEarned;
    // The tracker's StaticBall or MoveBall exists, is a real ball and was not collected.
    std::function<bool(GameObject& object)> IsRealUnearned;
    // The coin's parent carries a GoldItem.
    std::function<bool(GameObject& object)> IsGoldItem;
    // A MisteryBox: plays its burst, hides its box and gives its boxId; nothing when none.
    std::function<std::optional<int>(GameObject& object)> OpenMisteryBox;
    // The ball that killed: its StaticBall's or MoveBall's shadow hidden.
    std::function<void(GameObject& object)> HideShadow;
};

// The player's ball: a child of the runner, moved across the road by the steering. It owns its
// look (colour texture, shadow, trail, bursts, "+N" label), its roll, the hop over gates, death
// and revival, and judges every contact with a road object by the other object's tag. Made with
// the game scene; the run controller, the runner and the road objects call it through Instance.
class BallController : public Component {
public:
    static inline Handle<BallController> Instance;

    bool isLoaded = false;
    int currBall = 0;
    glm::vec4 currColor{1.0f};
    Handle<GameObject> ball;
    Handle<GameObject> body;
    Handle<ParticleSystem> dieEffect;
    Handle<GameObject> shadow;
    Handle<Collider> collider;
    Handle<RotateObject> rotateObj;
    Handle<TextMesh> lbScore;
    Gradient gradient;
    Handle<TrailRenderer> trail;
    Handle<ParticleSystem> earnEffect;
    Handle<ParticleSystem> earnEffect1;
    Handle<ParticleSystem> earnEffect20;
    Handle<ParticleSystem> earnEffect21;
    Handle<ParticleSystem> earnEffect22;
    Handle<ParticleSystem> hitEffect;
    Handle<ParticleSystem> earnGoldEffect;
    // The camera-facing overlay (its transform is what turns).
    Handle<GameObject> tranUVFake;
    bool isUndead = false;
    float undeadTimer = 0.0f;
    float flickerTimer = 0.0f;

    RoadObjectHooks roadObjects;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    void CreateBall();
    void SetColor(glm::vec4 color);
    Sequence SetColor(glm::vec4 color, float delay);
    void Run();
    void StopRun();
    void Jump();
    void StopJump();
    void HitEffect();
    void Die(GameObject& target);
    void Revive(bool isContinue);
    void Earn();
    void ShowScore(int value);
    void BlockJump();
    bool CheckLongVibrate(float time) const;

    // The ball's texture is the touched ball's (each colour has its own texture).
    bool IsSameColor(const GameObject& other) const;
    // Whether the ball is shown (not hidden by death or the undead flicker).
    bool IsShown() const;

private:
    void CollectChildren();
    void ShowBall(bool show);
    void TurnOverlay();
    Sequence _BlockJump();
    Sequence _Die(Handle<GameObject> target);
    Sequence _ShowScore();
    Sequence AutoRemoveNoteEvent(Handle<GameObject> note);
    void Vibrate(bool configSwitch, int milliseconds) const;
    static bool IsSpecial(int ballId);
    MeshRenderer* BodyRenderer() const;
};
