/*
 * Moves the gate's material through its colours with chained sequences. Init resets the pooled
 * object and, for a plain gate, leaves it in its record's colour. For a troll gate it starts a
 * chain: ChangeRandomColor picks a colour, and _ChangeColor fades to it, waits and asks for the
 * next one. FixedUpdate ends the chain near the runner by raising isLoadCorrectGate, stopping the
 * sequences and fading to mainColor.
 */
#include "run/ColorGate.h"

#include <algorithm>

#include "core/GSetting.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Random.h"
#include "run/InfiniteRun.h"
#include "run/RoadObjectLayout.h"
#include "run/TrapString.h"

void ColorGate::Init(bool trollGate, float currentPlayerDistance) {
    GameObject& self = gameObject();
    // A fade left running from the object's last use would write its colours over the new ones.
    StopAllSequences();
    gateCollider = GetComponent<Collider>();
    if (Collider* c = gateCollider.get()) c->center = glm::vec3(0.0f, 0.0f, 4.0f);
    RoadObjectLayout::Place(self, point, timeAppear, lbTimer);
    isTrollGate = trollGate;
    GameObject* body = RoadObjectLayout::Child(self, "Body");
    gateRender = body ? body->GetComponent<MeshRenderer>() : nullptr;

    const glm::vec4 given = point.listColor.empty() ? glm::vec4(1.0f) : point.listColor[0];
    SetColor(glm::vec4(given.r, given.g, given.b, 0.0f));
    gateColor = given;
    isLoadCorrectGate = false;
    if (!isTrollGate) return;

    const float speed = InfiniteRun::Instance ? InfiniteRun::Instance->RunnerSpeed() : 75.0f;
    const float t = speed > 0.0f ? (point.distance - currentPlayerDistance) / speed : 0.0f;
    // Three steps fill the time up to half a second before arrival: 150 units at speed 75 give t =
    // 2 s and steps of 0.5 s.
    changeColorTimer = (t - 0.5f) / 3.0f;
    Debug::Log("Troll Gate Timer: " + TrapString::FormatTime(t));
    mainColor = given;
    listColor.clear();
    for (const glm::vec4& c : GSetting::ListColor) {
        if (c != mainColor) listColor.push_back(c);
    }
    ChangeRandomColor();
}

void ColorGate::FixedUpdate() {
    if (!isTrollGate || isLoadCorrectGate) return;
    const InfiniteRun* run = InfiniteRun::Instance.get();
    if (!run) return;
    // The fade needs this much road: 22.5 units at speed 75. The flag makes it start once and
    // keeps _ChangeColor from chaining on.
    if (point.distance - run->currPosition < run->RunnerSpeed() * kFadeTime) {
        isLoadCorrectGate = true;
        StopAllSequences();
        ChangeCorrectColor();
    }
}

void ColorGate::SetColor(const glm::vec4& color) {
    MeshRenderer* r = gateRender.get();
    Material* m = r ? r->material() : nullptr;
    if (!m) return;
    m->SetColor("_Color", color);
    m->SetColor("_EmissionColor", color);
}

void ColorGate::ChangeRandomColor() {
    if (listColor.empty()) return;
    const int n = static_cast<int>(listColor.size());
    const float drawn = Random::Default().Range(0.0f, static_cast<float>(n) * 100.0f - 1.0f);
    // Each colour owns a band of 100: with four colours the draw runs from 0 to 399, and 250 gives
    // index 2.
    const int index = std::clamp(static_cast<int>(drawn) / 100, 0, n - 1);
    StartSequence(_ChangeColor(listColor[index], kFadeTime));
}

void ColorGate::ChangeCorrectColor() { StartSequence(_ChangeColor(mainColor, kFadeTime)); }

Sequence ColorGate::_ChangeColor(glm::vec4 newColor, float timer) {
    const glm::vec4 from = gateColor;
    // Set before the fade, so a reader in mid-fade gets the target and not the blend.
    gateColor = newColor;
    if (timer > 0.0f) {
        for (float k = 0.0f; k < 1.0f;) {
            co_await NextFrame();
            k = std::min(1.0f, k + Time::deltaTime() / timer);
            SetColor((from + (newColor - from) * k) * GSetting::Intensity);
        }
    }
    SetColor(newColor * GSetting::Intensity);
    if (isLoadCorrectGate) co_return;
    // The fade counts towards the step: a step of 0.5 s leaves 0.2 s of waiting, one under 0.3 s
    // none.
    co_await WaitForSeconds(std::max(0.0f, changeColorTimer - kFadeTime));
    if (!isLoadCorrectGate) ChangeRandomColor();
}
