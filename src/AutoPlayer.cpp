#include "AutoPlayer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/BallController.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/MoveBall.h"
#include "run/PrefabSupport.h"
#include "run/StaticBall.h"

namespace {

// A ball stays the one to follow until the runner is this far past its record, so that the ball
// does not cut across its row's other lanes while it still overlaps them (half the ball's 1.4
// plus half a road ball's 2.5 along the road, and a margin).
constexpr float kPassedClearance = 2.5f;

// What stands ahead: a road ball to take or avoid, or a gate that changes the colour.
struct Ahead {
    float distance = 0.0f;
    const GameObject* ball = nullptr;  // nullptr for a gate
    float lateral = 0.0f;
    glm::vec4 gateColor{0.0f};
};

// The colour a road ball shows, as the ball judge reads it: the main texture of its model.
const Texture* BallTexture(const GameObject& ball) {
    if (ball.transform().childCount() == 0) return nullptr;
    const GameObject& model = ball.transform().GetChild(0).gameObject();
    const MeshRenderer* r = model.GetComponent<MeshRenderer>();
    if (!r) r = model.GetComponentInChildren<MeshRenderer>(true);
    const std::shared_ptr<Material> m = r ? r->sharedMaterial() : nullptr;
    return m ? m->mainTexture().get() : nullptr;
}

const Texture* PaletteTexture(const glm::vec4& color) {
    const PrefabSupport* support = PrefabSupport::Instance.get();
    if (!support) return nullptr;
    const auto& palette = GSetting::ListColor;
    const auto found = std::find(palette.begin(), palette.end(), color);
    const auto k = static_cast<std::size_t>(found - palette.begin());
    return found != palette.end() && k < support->ballTextures.size() ? support->ballTextures[k].get() : nullptr;
}

// Where a ball stands across the road: its offset from the road's centre line at its record,
// in the road's own frame, which is how the runner carries the ball.
float Lateral(const GameObject& ball, const CSplinePoint& point) {
    return (glm::inverse(point.rotation) * (ball.transform().position() - point.position)).x;
}

void AddBall(std::vector<Ahead>& out, const Handle<GameObject>& ball, const CSplinePoint& point) {
    if (const GameObject* b = ball.get()) out.push_back({point.distance, b, Lateral(*b, point), {}});
}

} // namespace

bool AutoPlayer::RunOver() {
    const EndGame* end = EndGame::Instance.get();
    return end && end->IsShowing();
}

std::optional<float> AutoPlayer::Target() const {
    const InfiniteRun* run = InfiniteRun::Instance.get();
    const BallController* player = BallController::Instance.get();
    if (!run || !player) return std::nullopt;
    const float here = run->currPosition;
    std::vector<Ahead> ahead;
    for (const auto& h : run->allColorTraps) {
        if (const ColorBallTrap* t = h.get()) {
            for (const auto* b : {&t->ballOne, &t->ballTwo, &t->ballThree, &t->ballFour}) AddBall(ahead, *b, t->point);
        }
    }
    for (const auto& h : run->allStaticBallTraps) {
        if (const StaticBall* s = h.get()) AddBall(ahead, s->ball, s->point);
    }
    for (const auto& h : run->allMoveBallTraps) {
        if (const MoveBall* m = h.get()) AddBall(ahead, m->ball, m->point);
    }
    for (const auto& h : run->allColorGates) {
        const ColorGate* g = h.get();
        if (g && !g->point.listColor.empty()) ahead.push_back({g->point.distance, nullptr, 0.0f, g->point.listColor[0]});
    }
    std::sort(ahead.begin(), ahead.end(), [](const Ahead& a, const Ahead& b) { return a.distance < b.distance; });

    const bool wantWrong = dieAfter && run->positionTimer >= *dieAfter;
    glm::vec4 color = player->currColor;
    for (const Ahead& a : ahead) {
        if (!a.ball) {
            if (a.distance >= here) color = a.gateColor;
            continue;
        }
        // A taken ball is hidden; it still marks the lane until the runner is clear of its row.
        if (a.distance < here - kPassedClearance) continue;
        if (wantWrong && !a.ball->activeInHierarchy()) continue;
        const Texture* texture = BallTexture(*a.ball);
        const bool mine = texture && texture == PaletteTexture(color);
        if (mine != wantWrong) return a.lateral;
    }
    return std::nullopt;
}

void AutoPlayer::Update() {
    GameController* game = GameController::Instance.get();
    if (RunOver()) {
        if (pressed_) {
            Input::Push({Input::Event::Type::PointerUp, pointer_});
            pressed_ = false;
        }
        if (quitWhenOver) Application::Quit();
        return;
    }
    if (!game) return;
    const float width = static_cast<float>(std::max(1, Screen::width()));
    const float height = static_cast<float>(std::max(1, Screen::height()));
    if (!game->isPlaying) {
        // The first touch, once the roads are built and the play button shows.
        const GameObject* play = game->btnPlay.get();
        if (!pressed_ && play && play->activeInHierarchy()) {
            pointer_ = {width * 0.5f, height * 0.3f};
            Input::Push({Input::Event::Type::PointerDown, pointer_});
            pressed_ = true;
        }
        return;
    }
    if (!steer || !pressed_) return;
    const std::optional<float> target = Target();
    if (!target) return;
    // The steering puts the ball at centreX + (pointer - mouseCenterX) x FingerSpeed / width.
    const float speed = RemoteCfg::GetFloat(RemoteKey::FingerSpeed);
    if (speed == 0.0f) return;
    const float x = std::clamp(game->mouseCenterX + (*target - game->centerX) * width / speed, 0.0f, width - 1.0f);
    if (x == pointer_.x) return;
    pointer_.x = x;
    Input::Push({Input::Event::Type::PointerMove, pointer_});
}
