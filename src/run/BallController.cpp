/*
 * Runs the player's ball: builds the skin's model, paints it, and reacts to what it touches on the
 * road. Start creates the model, collects the effect children and sets the first colour; after
 * that OnTriggerEnter drives most changes, sorting contacts by tag into earning, dying, gates,
 * gold and the rest. What it needs to know about road objects comes through the optional
 * roadObjects callbacks, each tested before its call. Timed effects run as sequences that outlast
 * the call that started them. Visibility is split between ball (the model, switched by Die and
 * Revive) and body (the part that flickers while isUndead).
 */
#include "run/BallController.h"

#include <algorithm>

#include "core/GSetting.h"
#include "data/AnalyticHelper.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Vibration.h"
#include "platform/ui/TextMesh.h"
#include "run/CSplinePoint.h"
#include "run/GameCam.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PrefabSupport.h"
#include "run/RotateObject.h"
#include "run/RunnerCalls.h"
#include "services/SoundManager.h"

namespace {

constexpr float kOverlayDistance = 1.5f;
constexpr float kFlickerTime = 0.15f;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

GameObject* Parent(const GameObject& o) {
    const Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// Null both when the child is missing and when it lacks the component, so callers need one check
// only.
template <class T>
T* ChildComponent(GameObject& root, const char* name) {
    Transform* child = root.transform().Find(name);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// Speed factor of the current round: with speedIncrease 0.1 and currSpeedStep 3 it is 1.3. Without
// a run it is 1, so it can be used before one exists.
float RoundRate() {
    const InfiniteRun* run = InfiniteRun::Instance.get();
    return run ? 1.0f + run->speedIncrease * static_cast<float>(run->currSpeedStep) : 1.0f;
}

MeshRenderer* FirstRenderer(const GameObject& o) {
    if (auto* r = o.GetComponent<MeshRenderer>()) return r;
    return o.GetComponentInChildren<MeshRenderer>(true);
}

} // namespace

// The first controller to awake keeps the place; a later one doesn't replace it.
void BallController::Awake() {
    if (!Instance) Instance = this;
}

// Only the registered controller clears the place, so destroying another one leaves it intact.
void BallController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

bool BallController::IsSpecial(int ballId) {
    return std::find(GSetting::SpecialBalls.begin(), GSetting::SpecialBalls.end(), ballId) != GSetting::SpecialBalls.end();
}

// The order matters: SetColor paints the body made by CreateBall and the shadow and trail found by
// CollectChildren, so it comes last.
void BallController::Start() {
    if (Transform* uv = transform().Find("UVFake")) tranUVFake = &uv->gameObject();
    const int skin = PlayerData::Instance ? PlayerData::Instance->CurrBall : 0;
    // An existing model is kept only if it was built for the chosen skin; otherwise it is
    // destroyed and replaced. Without player data the skin is 0.
    if (!isLoaded || !ball || currBall != skin) {
        if (GameObject* old = ball.get()) Destroy(*old);
        currBall = skin;
        CreateBall();
    }
    CollectChildren();
    if (!collider) collider = GetComponent<Collider>();
    if (!GSetting::Colors.empty()) SetColor(GSetting::Colors[0]);
}

// Makes the model from the template as a child of this object. Without a template it logs and
// leaves ball, body and isLoaded as they were.
void BallController::CreateBall() {
    const PrefabSupport* support = PrefabSupport::Instance.get();
    GameObject* prefab = support ? support->ballPrefab.get() : nullptr;
    if (!prefab) {
        Debug::LogError("CreateBall: no ball template");
        return;
    }
    GameObject& model = Instantiate(*prefab, &transform());
    model.SetName("Body");
    model.SetActive(true);
    model.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    model.transform().SetLocalPosition(glm::vec3(0.0f));
    // The model's own collider is switched off; the one that Die and Revive toggle is held in
    // collider, which Start takes from this object when none was set.
    if (auto* own = model.GetComponent<Collider>()) own->SetEnabled(false);
    ball = &model;
    // The body is the model's first child, or the model itself when it has none; in that case ball
    // and body are the same object.
    body = model.transform().childCount() > 0 ? &model.transform().GetChild(0).gameObject() : &model;
    isLoaded = true;
    // Special balls get no RotateObject, so Run and StopRun leave them alone.
    if (!IsSpecial(currBall)) {
        RotateObject& roll = model.AddComponent<RotateObject>();
        roll.axisType = RotateObject::AxisType::X;
        roll.rotateType = RotateObject::RotateType::LEFT;
        // The rate is read once, when the model is built: at a round rate of 1.2 the speed is 840.
        // The roll starts disabled and waits for Run.
        roll.rotateSpeed = RoundRate() * 700.0f;
        roll.SetEnabled(false);
        rotateObj = &roll;
    }
    TurnOverlay();
}

// Missing children are tolerated: the handles may stay null, and the code that uses them checks
// first.
void BallController::CollectChildren() {
    GameObject& self = gameObject();
    dieEffect = ChildComponent<ParticleSystem>(self, "Die");
    if (Transform* s = transform().Find("Shadow")) shadow = &s->gameObject();
    lbScore = ChildComponent<TextMesh>(self, "Score");
    trail = ChildComponent<TrailRenderer>(self, "Trail");
    // The earn effects are found by position, not by name: Earn, its first child, its second
    // child, and that one's first two children. Reordering the children in the prefab would mix
    // them up.
    if (Transform* earn = transform().Find("Earn")) {
        earnEffect = earn->gameObject().GetComponent<ParticleSystem>();
        if (earn->childCount() > 0) earnEffect1 = earn->GetChild(0).gameObject().GetComponent<ParticleSystem>();
        if (earn->childCount() > 1) {
            Transform& second = earn->GetChild(1);
            earnEffect20 = second.gameObject().GetComponent<ParticleSystem>();
            if (second.childCount() > 0) earnEffect21 = second.GetChild(0).gameObject().GetComponent<ParticleSystem>();
            if (second.childCount() > 1) earnEffect22 = second.GetChild(1).gameObject().GetComponent<ParticleSystem>();
        }
    }
    hitEffect = ChildComponent<ParticleSystem>(self, "Hit");
    earnGoldEffect = ChildComponent<ParticleSystem>(self, "EarnGold");
}

MeshRenderer* BallController::BodyRenderer() const {
    const GameObject* b = body.get();
    return b ? FirstRenderer(*b) : nullptr;
}

// Repaints body, shadow and trail, and remembers the colour for later effects. It also makes the
// body visible, even if a flicker had just hidden it.
void BallController::SetColor(glm::vec4 color) {
    currColor = color;
    const auto& palette = GSetting::ListColor;
    const auto found = std::find(palette.begin(), palette.end(), color);
    // The place in the palette picks the texture: the third colour of ListColor gives k = 2 and so
    // ballTextures[2]. The comparison is exact, and a colour outside the palette gives -1, which
    // the range check below turns into a null texture and a warning.
    const int k = found == palette.end() ? -1 : static_cast<int>(found - palette.begin());
    if (GameObject* b = body.get()) {
        b->SetActive(true);
        if (Transform* sprite = ball ? ball->transform().Find("BallSprite") : nullptr) sprite->gameObject().SetActive(false);
    }
    const PrefabSupport* support = PrefabSupport::Instance.get();
    std::shared_ptr<Texture> texture;
    if (support && k >= 0 && k < static_cast<int>(support->ballTextures.size())) texture = support->ballTextures[k];
    if (!texture) Debug::LogWarning("SetColor: no ball texture for colour " + std::to_string(k));
    if (GameObject* b = body.get()) {
        std::vector<MeshRenderer*> renderers = b->GetComponentsInChildren<MeshRenderer>(true);
        // With LOD active up to four renderers are painted, otherwise just the first. The minimum
        // keeps the loop within the list: two renderers with LOD on give 2, none gives 0.
        const std::size_t count = GSetting::IsActiveLOD ? std::min<std::size_t>(4, renderers.size()) : std::min<std::size_t>(1, renderers.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (Material* m = renderers[i]->material()) m->SetMainTexture(texture);
        }
    }
    if (GameObject* s = shadow.get()) {
        if (auto* r = s->GetComponent<MeshRenderer>()) {
            if (Material* m = r->material()) m->SetMainColor(glm::vec4(glm::vec3(color), GSetting::ShadownAlpha));
        }
    }
    if (TrailRenderer* t = trail.get()) {
        // One colour along the whole trail; only the alpha varies, from 0.04 at the start up to
        // 0.8 at a quarter and down to 0 at the end.
        gradient.SetKeys({{glm::vec3(color), 0.0f}, {glm::vec3(color), 1.0f}}, {{0.04f, 0.0f}, {0.8f, 0.25f}, {0.0f, 1.0f}});
        t->trail.colorGradient = gradient;
    }
}

// The colour is taken by value, so the sequence still holds its own copy when the wait is over.
Sequence BallController::SetColor(glm::vec4 color, float delay) {
    co_await WaitForSeconds(delay);
    SetColor(color);
}

void BallController::TurnOverlay() {
    GameCam* cam = GameCam::Instance.get();
    if (cam && tranUVFake) cam->SetUVPos(tranUVFake->transform(), transform().position(), kOverlayDistance);
}

// Switches the body, not the model, so a hidden ball still has an active model. Die and Revive
// handle the model itself.
void BallController::ShowBall(bool show) {
    if (GameObject* b = body.get()) b->SetActive(show);
    if (GameObject* uv = tranUVFake.get()) uv->SetActive(show);
    if (GameObject* s = shadow.get()) s->SetActive(show);
}

// Both levels must be active: Die switches off the model, while ShowBall switches off the body.
bool BallController::IsShown() const {
    const GameObject* m = ball.get();
    const GameObject* b = body.get();
    return m && m->activeInHierarchy() && b && b->activeInHierarchy();
}

void BallController::Update() {
    const GameController* game = GameController::Instance.get();
    const bool playing = game && game->isPlaying;
    if (playing) TurnOverlay();
    if (!isUndead) return;
    // The flicker goes on whenever isUndead is set, even when the game isn't playing. Time beyond
    // the limit is dropped: with frames of 0.1 s the ball toggles on every second frame, at 0.2 s.
    flickerTimer += Time::deltaTime();
    if (flickerTimer >= kFlickerTime) {
        flickerTimer = 0.0f;
        const GameObject* b = body.get();
        ShowBall(!(b && b->activeSelf()));
    }
    // Protection is used up only while playing, so a pause doesn't shorten it. Its end shows the
    // ball explicitly, since the flicker may have stopped in its hidden half.
    if (playing) {
        undeadTimer += Time::deltaTime();
        if (undeadTimer >= RemoteCfg::GetFloat(RemoteKey::TimeUndeadDirectContinue)) {
            undeadTimer = 0.0f;
            isUndead = false;
            ShowBall(true);
        }
    }
}

// Colours are compared through the textures on show, not through currColor. Any missing renderer,
// material or child means no match.
bool BallController::IsSameColor(const GameObject& other) const {
    const MeshRenderer* mine = BodyRenderer();
    if (!mine || !mine->sharedMaterial()) return false;
    if (RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake)) {
        // Road balls show pictures then: the ball's texture and the road ball's picture must stand
        // at the same colour's place in the skin's lists.
        const PrefabSupport* support = PrefabSupport::Instance.get();
        const Transform* flat = other.transform().Find("BallSprite");
        const MeshRenderer* picture = flat ? flat->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!support || !picture || !picture->sharedMaterial()) return false;
        // Gives the texture's place in the list, or -1 for a null or unlisted texture.
        const auto indexIn = [](const std::vector<std::shared_ptr<Texture>>& list, const std::shared_ptr<Texture>& t) {
            const auto found = t ? std::find(list.begin(), list.end(), t) : list.end();
            return found == list.end() ? -1 : static_cast<int>(found - list.begin());
        };
        const int k = indexIn(support->ballTextures, mine->sharedMaterial()->mainTexture());
        const std::shared_ptr<Texture> shown = picture->sharedMaterial()->mainTexture();
        // k must be checked first: two textures missing from their lists would both give -1 and
        // count as equal. A ball at place 2 matches a picture at place 2 of either sprite list.
        return k >= 0 && (indexIn(support->sprBallF, shown) == k || indexIn(support->sprBallL, shown) == k);
    }
    if (other.transform().childCount() == 0) return false;
    const MeshRenderer* theirs = FirstRenderer(other.transform().GetChild(0).gameObject());
    if (!theirs || !theirs->sharedMaterial()) return false;
    const std::shared_ptr<Texture> a = mine->sharedMaterial()->mainTexture();
    // No texture carries no colour: nothing matches it.
    return a && a == theirs->sharedMaterial()->mainTexture();
}

void BallController::Vibrate(bool configSwitch, int milliseconds) const {
    const PlayerData* data = PlayerData::Instance.get();
    if (configSwitch && data && data->IsVibrate) Vibration::Vibrate(milliseconds);
}

// Dispatches on the tag of the object touched; each tag's branch returns, so one contact has one
// meaning. Missing parents give empty names, which match none of the name tests.
void BallController::OnTriggerEnter(Collider& otherCollider) {
    GameObject& other = otherCollider.gameObject();
    GameController* game = GameController::Instance.get();
    if (!game) return;
    GameObject* parent = Parent(other);
    GameObject* grand = parent ? Parent(*parent) : nullptr;
    const std::string parentName = parent ? parent->name() : std::string();
    const std::string grandName = grand ? grand->name() : std::string();
    const std::string& tag = other.tag();

    if (tag == "ColorBall") {
        if (IsSameColor(other)) {
            other.SetActive(false);
            // Static and moving balls hang directly under their road object, while those of a
            // colorball group sit one level deeper, so the owner is the parent or the grandparent.
            // With no owner the ball still scores, but nothing is marked as earned and no burst is
            // created.
            GameObject* owner = Contains(parentName, "staticball") || Contains(parentName, "moveball") ? parent
                                : Contains(grandName, "colorball")                                    ? grand
                                                                                                      : nullptr;
            if (owner) {
                if (roadObjects.MarkEarned) roadObjects.MarkEarned(*owner);
                const CSplinePoint* record = roadObjects.Record ? roadObjects.Record(*owner) : nullptr;
                InfiniteRun* run = InfiniteRun::Instance.get();
                if (record && run) runner::CreateBallExplore(*run, *record, other.transform().localPosition(), currColor);
            }
            Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateEarn), RemoteCfg::GetInt(RemoteKey::EarnVibrateTime));
            Earn();
            return;
        }
        // Once the run is ending (an earlier kill, or the end fade) a wrong ball changes nothing.
        if (GSetting::IsGodMode || isUndead || game->IsEnding()) return;
        Die(other);
        game->ShowEndGame();
        // Names the kind of obstacle for the failure event. An unknown parent leaves it empty and
        // no event is sent; a colorball group without a record counts as "three-ball".
        std::string kind;
        if (Contains(parentName, "staticball")) {
            kind = "static-fake-ball";
        } else if (Contains(parentName, "moveball")) {
            kind = "move-fake-ball";
        } else if (Contains(grandName, "colorball")) {
            const CSplinePoint* record = roadObjects.Record ? roadObjects.Record(*grand) : nullptr;
            kind = record && record->isFourBall ? "four-ball" : "three-ball";
        }
        const Song* song = GSetting::SelectedSong();
        if (!kind.empty() && song) {
            AnalyticHelper::Song_Fail(*song, game->comboMax, game->misteryCount,
                                      game->GetProgress(), game->totalScore, game->GetStar(), game->totalGold, kind);
        }
        return;
    }
    // Both gates make the ball hop, but only a ColorGate repaints it, with the first colour of its
    // record. A missing record or an empty list leaves the colour as it is.
    if (tag == "ColorGate" || tag == "WhiteGate") {
        BlockJump();
        Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateJump), RemoteCfg::GetInt(RemoteKey::EarnVibrateTime));
        if (tag == "ColorGate" && roadObjects.Record) {
            const CSplinePoint* record = roadObjects.Record(other);
            if (record && !record->listColor.empty()) SetColor(record->listColor[0]);
        }
        return;
    }
    if (tag == "Gold") {
        // The effect plays on any contact with gold; the count rises, and the piece disappears,
        // only if the callback confirms a gold item.
        if (ParticleSystem* effect = earnGoldEffect.get()) effect->Play();
        if (parent && roadObjects.IsGoldItem && roadObjects.IsGoldItem(*parent)) {
            game->AddGold(1);
            other.SetActive(false);
        }
        return;
    }
    if (tag == "MissStaticTracker" || tag == "MissMoveTracker") {
        // The combo is lost only when the callback reports a real ball that was left unearned;
        // passing any other tracker changes nothing.
        if (parent && roadObjects.IsRealUnearned && roadObjects.IsRealUnearned(*parent)) {
            game->combo = 0;
            game->ShowScoreStatus(0);
        }
        return;
    }
    if (tag == "Mistery") {
        // An empty result means no box was opened and nothing is counted. An id of 0 to 2 also
        // clears its misteryBox slot; any other id just adds to the count.
        const std::optional<int> boxId = parent && roadObjects.OpenMisteryBox ? roadObjects.OpenMisteryBox(*parent) : std::nullopt;
        if (boxId) {
            if (*boxId >= 0 && *boxId < 3) game->misteryBox[*boxId] = false;
            game->AddMistery(1);
        }
        return;
    }
    if (tag == "EndGameObj") {
        if (GSetting::IsDisableEndlessMode) {
            game->PlayEndGameEffect();
            game->FadeEndGame(0.0f, 1.0f);
        }
        return;
    }
    if (tag == "NoteEvent") {
        if (InfiniteRun* run = InfiniteRun::Instance.get()) {
            auto& notes = run->allNotes;
            // The note leaves the run's list at once, though the object lives one more second so
            // that its effect can play. AutoRemoveNoteEvent then destroys it.
            notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const Handle<GameObject>& n) { return n.get() == &other; }),
                        notes.end());
        }
        if (ParticleSystem* effect = ChildComponent<ParticleSystem>(other, "Explore")) effect->Play();
        StartSequence(AutoRemoveNoteEvent(Handle<GameObject>(&other)));
        game->AddNote();
        return;
    }
    // This one is recognised by its name, and only when none of the tags above matched.
    if (other.name() == "EndGameEffectCollider") {
        if (GameObject* e = game->objEndGameEffect_1.get()) e->SetActive(true);
        if (GameObject* e = game->objEndGameEffect_2.get()) e->SetActive(true);
    }
}

// The handle is checked after the wait, because the note may have been destroyed in the meantime.
Sequence BallController::AutoRemoveNoteEvent(Handle<GameObject> note) {
    co_await WaitForSeconds(1.0f);
    if (GameObject* n = note.get()) Destroy(*n);
}

// Adds a point and tints all the earn effects from the current colour, fading to transparent. The
// gradient member is shared with SetColor, so each refills both key lists before using it. Play is
// called on the root effect alone.
void BallController::Earn() {
    if (GameController* game = GameController::Instance.get()) game->AddScore(1);
    gradient.SetKeys({{glm::vec3(currColor), 0.0f}, {glm::vec3(currColor), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    for (ParticleSystem* effect : {earnEffect.get(), earnEffect1.get(), earnEffect20.get(), earnEffect21.get(), earnEffect22.get()}) {
        if (effect) effect->simulation.settings.colorOverLifetime = gradient;
    }
    if (ParticleSystem* effect = earnEffect.get()) effect->Play();
}

void BallController::Run() {
    if (RotateObject* roll = rotateObj.get(); roll && !IsSpecial(currBall)) roll->SetEnabled(true);
}

void BallController::StopRun() {
    if (RotateObject* roll = rotateObj.get(); roll && !IsSpecial(currBall)) roll->SetEnabled(false);
}

void BallController::Jump() {
    if (GameObject* s = shadow.get()) s->SetActive(false);
}

// Landing brings back the shadow that Jump hid and plays the hit effect. The hop of BlockJump
// leaves the shadow alone.
void BallController::StopJump() {
    if (GameObject* s = shadow.get()) s->SetActive(true);
    HitEffect();
}

void BallController::HitEffect() {
    if (ParticleSystem* effect = hitEffect.get()) effect->Play();
}

void BallController::BlockJump() { StartSequence(_BlockJump()); }

Sequence BallController::_BlockJump() {
    // The phases below last T, T, T/2, T/2, T/4 and T/4, 3.5 T in all: 0.28 s at a round rate of 1
    // and 0.14 s at 2. A faster round thus shortens the hop.
    const float T = 0.08f / RoundRate();
    Transform& t = transform();
    // Reads x afresh on each call, so sideways movement during the hop is kept; only the height is
    // animated.
    const auto setY = [&t](float y) { t.SetLocalPosition(glm::vec3(t.localPosition().x, y, 0.0f)); };
    if (T <= 0.0f) {
        setY(1.0f);
        co_return;
    }
    const struct {
        float from, to, time;
        bool hit;
    } phases[] = {{1, 4, T, false}, {4, 1, T, true}, {1, 1.75f, T / 2, false}, {1.75f, 1, T / 2, false},
                  {1, 1.3f, T / 4, false}, {1.3f, 1, T / 4, false}};
    // One clock for the whole hop: in a fast round a phase is shorter than a frame, and a frame
    // that ends a phase goes on into the next, so the hop covers the same stretch of road at any
    // rate (held up a frame per phase, it would carry the ball over what stands after a gate).
    float elapsed = 0.0f;
    std::size_t phase = 0;
    float phaseStart = 0.0f;
    while (phase < std::size(phases)) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        // Steps over every phase that ended within this frame, still playing the hit effect of a
        // skipped landing. At rate 1 a first frame of 0.1 s ends the rise at 0.08 s, and the
        // remaining 0.02 s is a quarter of the fall: the height is 4 - 3 * 0.25 = 3.25.
        while (phase < std::size(phases) && elapsed >= phaseStart + phases[phase].time) {
            if (phases[phase].hit) HitEffect();
            phaseStart += phases[phase].time;
            ++phase;
        }
        if (phase < std::size(phases)) {
            const auto& p = phases[phase];
            const float k = std::clamp((elapsed - phaseStart) / p.time, 0.0f, 1.0f);
            setY(p.from + (p.to - p.from) * k);
        }
    }
    // The loop may end without placing the ball on its last frame, so the resting height is set
    // here.
    setY(1.0f);
}

// The collider goes off at once, so that the dead ball touches nothing more, while _Die hides the
// models a frame later. The target is passed as a handle because it may be gone by then.
void BallController::Die(GameObject& target) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::DIE);
    Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateDie), RemoteCfg::GetInt(RemoteKey::DieVibrateTime));
    if (GameObject* uv = tranUVFake.get()) uv->SetActive(false);
    if (Collider* c = collider.get()) c->SetEnabled(false);
    StartSequence(_Die(Handle<GameObject>(&target)));
}

Sequence BallController::_Die(Handle<GameObject> target) {
    co_await NextFrame();
    if (GameObject* t = target.get()) {
        t->SetActive(false);
        GameObject* parent = Parent(*t);
        // Only static and moving balls have their shadow hidden through the callback, which takes
        // the road object and not the ball itself.
        if (parent && roadObjects.HideShadow &&
            (Contains(parent->name(), "staticball") || Contains(parent->name(), "moveball"))) {
            roadObjects.HideShadow(*parent);
        }
    }
    // The death effect is a child of this object and not of the model, so it can play after the
    // model is hidden.
    if (GameObject* m = ball.get()) m->SetActive(false);
    if (GameObject* s = shadow.get()) s->SetActive(false);
    if (ParticleSystem* effect = dieEffect.get()) effect->Play();
}

// Undoes what Die and _Die switched off. The body is switched on as well as the model, since
// either one being off would hide the ball.
void BallController::Revive(bool isContinue) {
    if (GameObject* m = ball.get()) m->SetActive(true);
    if (GameObject* b = body.get()) b->SetActive(true);
    if (GameObject* uv = tranUVFake.get()) uv->SetActive(true);
    if (Collider* c = collider.get()) c->SetEnabled(true);
    if (GameObject* s = shadow.get()) s->SetActive(true);
    TurnOverlay();
    // Only a continue with the remote switch on gives protection: while isUndead is set,
    // OnTriggerEnter ignores wrong balls and Update makes the ball flicker. The timer restarts, so
    // each continue gets the full time.
    if (isContinue && RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
        undeadTimer = 0.0f;
        isUndead = true;
    }
}

void BallController::ShowScore(int value) {
    if (TextMesh* label = lbScore.get()) {
        // Built in place: "+" + std::to_string trips a false -Wrestrict in GCC 12's Release build.
        std::string text = std::to_string(value);
        text.insert(text.begin(), '+');
        label->SetText(std::move(text));
    }
    StartSequence(_ShowScore());
}

// The label grows and fades in over 0.4 s while rising from 1 to 2, then fades out over 0.2 s
// while drifting on to 2.5.
Sequence BallController::_ShowScore() {
    TextMesh* label = lbScore.get();
    if (!label) co_return;
    Handle<TextMesh> handle(label);
    Transform& t = label->transform();
    t.SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    t.SetLocalScale(glm::vec3(0.0f));
    label->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    const float T = 0.4f;
    for (float k = 0.0f; k < 1.0f;) {
        co_await NextFrame();
        // The label may be destroyed during any wait, and t refers to its transform, so the handle
        // must be checked before either is touched.
        if (!handle) co_return;
        // A frame of 0.1 s adds 0.25, which puts the label at height 1.25 with a quarter of its
        // size and alpha. The cap at 1 makes a long last frame end exactly at the target.
        k = std::min(1.0f, k + Time::deltaTime() / T);
        t.SetLocalPosition(glm::vec3(0.0f, 1.0f + k, 0.0f));
        t.SetLocalScale(glm::vec3(k));
        label->SetAlpha(k);
    }
    for (float k = 0.0f; k < 1.0f;) {
        co_await NextFrame();
        if (!handle) co_return;
        k = std::min(1.0f, k + Time::deltaTime() / (T / 2));
        t.SetLocalPosition(glm::vec3(0.0f, 2.0f + 0.5f * k, 0.0f));
        label->SetAlpha(1.0f - k);
    }
    label->SetAlpha(0.0f);
}

// Tells whether the given time falls in one of the run's long-vibration windows. Both remote
// switches and the player's own vibration setting must be on; without player data or a run the
// answer is false.
bool BallController::CheckLongVibrate(float time) const {
    const PlayerData* data = PlayerData::Instance.get();
    if (!RemoteCfg::GetBool(RemoteKey::ActiveVibrateEarn) || !RemoteCfg::GetBool(RemoteKey::ActiveLongVibrate)) return false;
    if (!data || !data->IsVibrate) return false;
    const InfiniteRun* run = InfiniteRun::Instance.get();
    if (!run) return false;
    for (const VibrateSetting& window : run->listVibrate) {
        // Both ends belong to the window: with 2 to 5, the times 2 and 5 count and 5.1 doesn't.
        if (window.startTime <= time && time <= window.endTime) return true;
    }
    return false;
}
