/*
 * Flies icons to a bar and makes the bar's number pop when they land. ReceiveCurrency serves the
 * currencies and AddEffectInGame the run's pickups; each checks its type and starts a sequence of
 * its own, so many flights can overlap. Both sequences share _Fly for the path and _Pop for the
 * number, and count themselves in flying_ until the pop is over. Objects are held through handles
 * across the waits, since a bar or icon can vanish in mid-flight. Gold pickups borrow their icons
 * from goldPool_, while other icons are made and destroyed each time.
 */
#include "services/FlatEffect.h"
#include "services/ShakeSet.h"

#include <string>

#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Random.h"
#include "platform/ui/AnimationCurve.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "services/WindowLinks.h"

namespace {

// Null when the bar, its "Value" child or the text on it is missing; _Pop then does nothing.
Text* ValueOf(GameObject* bar) {
    Transform* value = bar ? bar->transform().Find("Value") : nullptr;
    return value ? value->gameObject().GetComponent<Text>() : nullptr;
}

// Gives 0 without player data, and the infinity sign for currencies other than gold and diamonds,
// such as LIVE.
std::string Balance(Currency currency) {
    const PlayerData* data = PlayerData::Instance.get();
    switch (currency) {
    case Currency::GOLD: return std::to_string(data ? data->Gold : 0);
    case Currency::DIAMOND: return std::to_string(data ? data->Diamond : 0);
    default: return "\u221E";
    }
}

} // namespace

void FlatEffect::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    goldPrefab = resolver.Get<GameObject>(node, "goldPrefab");
    misteryPrefab = resolver.Get<GameObject>(node, "misteryPrefab");
    livePrefab = resolver.Get<GameObject>(node, "livePrefab");
    diamondPrefab = resolver.Get<GameObject>(node, "diamondPrefab");
    notePrefab = resolver.Get<GameObject>(node, "notePrefab");
    snowDrop = resolver.Get<GameObject>(node, "snowDrop");
}

void FlatEffect::Awake() {
    if (!Instance) Instance = this;
    // A second copy fills no pool.
    if (Instance.get() != this) return;
    // Gold comes many times a second in a run: its icons are made once and reused.
    if (GameObject* gold = goldPrefab.get()) {
        for (int k = 0; k < GoldPoolSize; ++k) {
            GameObject& icon = Instantiate(*gold, &transform());
            icon.SetActive(false);
            goldPool_.emplace_back(&icon);
        }
    }
}

void FlatEffect::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

glm::vec3 FlatEffect::WorldToAnimationPos(glm::vec3 screen) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Moves the origin to the screen centre and scales the height to 30 units. On a 1920 x 1080
    // screen the corner (1920, 1080) becomes about (26.7, 15). Both axes divide by the height, so
    // shapes are not stretched.
    return {(screen.x - w / 2.0f) * 30.0f / h, (screen.y - h / 2.0f) * 30.0f / h, 0.0f};
}

// 64 interface units make one animation unit: (640, -128) becomes (10, -2).
glm::vec3 FlatEffect::UIToAnimationPos(glm::vec3 position) { return {position.x / 64.0f, position.y / 64.0f, 0.0f}; }

GameObject* FlatEffect::NewIcon(GameObject* prefab, glm::vec3 at) {
    if (!prefab) return nullptr;
    GameObject& icon = Instantiate(*prefab, &transform());
    icon.SetActive(true);
    icon.transform().SetLocalPosition(at);
    icon.transform().SetLocalScale(glm::vec3(0.2f));
    return &icon;
}

GameObject* FlatEffect::TakeGold(glm::vec3 at) {
    while (!goldPool_.empty()) {
        GameObject* icon = goldPool_.back().get();
        goldPool_.pop_back();
        // A pooled icon may have been destroyed meanwhile; its empty handle is dropped and the
        // next one tried.
        if (!icon) continue;
        icon->SetActive(true);
        icon->transform().SetLocalPosition(at);
        icon->transform().SetLocalScale(glm::vec3(0.2f));
        return icon;
    }
    // More at once than the pool holds: one more, which joins the pool when it lands.
    return NewIcon(goldPrefab.get(), at);
}

// The icon must not be used by its flight after this, as the next TakeGold hands out the one
// returned last.
void FlatEffect::GiveBackGold(GameObject* icon) {
    if (!icon) return;
    icon->SetActive(false);
    goldPool_.emplace_back(icon);
}

void FlatEffect::ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, GameObject* targetBar, Currency currency) {
    if (currency != Currency::GOLD && currency != Currency::DIAMOND && currency != Currency::LIVE) {
        Debug::LogWarning("ReceiveCurrency: no icon flies for " + ToName(currency));
        return;
    }
    StartSequence(_ReceiveCurrency(targetPos, sourcePos, Handle<GameObject>(targetBar), currency));
}

Sequence FlatEffect::_ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, Handle<GameObject> bar, Currency currency) {
    // A null bar is allowed: the icon still flies, and only the pop is left out.
    Handle<Text> value(ValueOf(bar.get()));
    co_await WaitForFixedUpdate();
    GameObject* prefab = currency == Currency::GOLD ? goldPrefab.get() : currency == Currency::DIAMOND ? diamondPrefab.get() : livePrefab.get();
    // With no prefab the handle is empty: _Fly ends at its first step, and the bar is still shown
    // and its number refreshed.
    Handle<GameObject> icon(NewIcon(prefab, sourcePos));
    ++flying_;
    if (GameObject* b = bar.get()) b->SetActive(true);
    Sequence fly = _Fly(icon, sourcePos, targetPos, {0.35f, -2.5f, 2.5f});
    co_await std::move(fly);
    // The balance is read on landing, not at the start, so overlapping flights each show the
    // amount of that moment.
    Sequence pop = _Pop(value, Balance(currency));
    co_await std::move(pop);
    --flying_;
    if (GameObject* live = icon.get()) Destroy(live);
}

void FlatEffect::AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, GameObject* targetBar, FlatEffectType type) {
    if (type != FlatEffectType::INGAME_GOLD && type != FlatEffectType::INGAME_MISTERY && type != FlatEffectType::INGAME_NOTE) {
        Debug::LogWarning("AddEffectInGame: only the run's pickups fly here");
        return;
    }
    StartSequence(_AddEffectInGame(uiTargetPos, worldsourcePos, Handle<GameObject>(targetBar), type));
}

Sequence FlatEffect::_AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, Handle<GameObject> bar, FlatEffectType type) {
    // This plain pointer is used only up to the first wait; after it the bar is reached through
    // its handle.
    GameObject* b = bar.get();
    Transform* iconPart = b ? b->transform().Find("Icon") : nullptr;
    Handle<GameObject> barIcon(iconPart ? &iconPart->gameObject() : nullptr);
    Transform* effect = iconPart ? iconPart->Find("Animation") : nullptr;
    Handle<ParticleSystem> particles(effect ? effect->gameObject().GetComponent<ParticleSystem>() : nullptr);
    Handle<Text> value(ValueOf(b));
    co_await WaitForFixedUpdate();

    // The two ends come in different units, the source in screen pixels and the target in
    // interface units, and both are brought into the animation's space.
    const glm::vec3 source = WorldToAnimationPos(worldsourcePos);
    const glm::vec3 target = UIToAnimationPos(uiTargetPos);
    const bool gold = type == FlatEffectType::INGAME_GOLD;
    Handle<GameObject> icon(gold ? TakeGold(source)
                                 : NewIcon(type == FlatEffectType::INGAME_MISTERY ? misteryPrefab.get() : notePrefab.get(), source));
    ++flying_;
    // Gold swings out to the right of its source, the other pickups to the left, and those fly
    // longer.
    Sequence fly = _Fly(icon, source, target, gold ? Flight{0.35f, 5.0f, 7.5f} : Flight{0.5f, -7.5f, -5.0f});
    co_await std::move(fly);

    if (GameObject* live = bar.get()) live->SetActive(true);
    if (ParticleSystem* p = particles.get()) p->Play();
    if (GameObject* shaken = barIcon.get()) Shake(shaken->transform(), 0.3f);
    // Asked on landing, so the number is the run's count at that moment.
    const int count = WindowLinks::Ask(WindowLinks::RunCount, 0, type);
    Sequence pop = _Pop(value, std::to_string(count));
    co_await std::move(pop);
    --flying_;
    if (gold) {
        // An icon destroyed in flight gives null here, which GiveBackGold ignores.
        GiveBackGold(icon.get());
    } else if (GameObject* live = icon.get()) {
        Destroy(live);
    }
}

Sequence FlatEffect::_Fly(Handle<GameObject> icon, glm::vec3 source, glm::vec3 target, Flight flight) {
    const float T = flight.duration;
    const float r = Random::Range(flight.rMin, flight.rMax);
    // Sideways, the path passes source.x + r at half time. With a source at 0, a target at 10 and
    // r = 6, x is 6 halfway. A new r for each flight keeps icons from the same spot from following
    // one line.
    AnimationCurve x({{0.0f, source.x, 0.0f, 0.0f}, {T / 2.0f, source.x + r, 0.0f, 0.0f}, {T, target.x, 0.0f, 0.0f}});
    // Smooths the middle key; with its flat tangents the icon would stop moving sideways there.
    x.SmoothTangents(1);
    const AnimationCurve y = AnimationCurve::EaseInOut(0.0f, source.y, T, target.y);
    // The flight's clock runs at half the game clock's speed.
    const double start = Time::time();
    for (;;) {
        co_await WaitForFixedUpdate();
        GameObject* live = icon.get();
        // The icon was destroyed or never made, so the flight ends and the caller goes on to the
        // pop.
        if (!live) co_return;
        // A duration of 0.35 therefore takes 0.7 s of game time, and 0.5 takes a full second.
        const float d = static_cast<float>((Time::time() - start) / 2.0);
        if (d >= T) {
            // Steps rarely fall exactly on T, so the landing place is set directly.
            live->transform().SetLocalPosition({target.x, target.y, 0.0f});
            co_return;
        }
        live->transform().SetLocalPosition({x.Evaluate(d), y.Evaluate(d), 0.0f});
    }
}

// The number swells to 1.5 times its size in 0.15 s, changes at its largest and shrinks back in
// another 0.15 s. The caller waits for this, so the landed icon stays on the bar meanwhile.
Sequence FlatEffect::_Pop(Handle<Text> value, std::string shown) {
    Text* text = value.get();
    if (!text) co_return;
    Transform& t = text->transform();
    Sequence grow = Tween::Scale(t, 1.0f, 1.5f, 0.15f);
    co_await std::move(grow);
    if (Text* live = value.get()) {
        live->SetText(shown);
        Sequence shrink = Tween::Scale(live->transform(), 1.5f, 1.0f, 0.15f);
        co_await std::move(shrink);
        live->transform().SetLocalScale(glm::vec3(1.0f));
    }
}

void FlatEffect::Shake(Transform& target, float timer) { ShakeSet::Start(*this, target, timer); }
