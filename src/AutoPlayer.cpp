#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GSetting.h"
#include "data/FileDownloader.h"
#include "data/RemoteCfg.h"
#include "economy/MisteryBoxReward.h"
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
#include "run/PauseGame.h"
#include "run/PrefabSupport.h"
#include "run/RoadObjectLayout.h"
#include "run/StaticBall.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRaycaster.h"
#include "data/PlayerData.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

// A ball stays the one to follow until the runner is this far past its record, so that the ball
// does not cut across its row's other lanes while it still overlaps them (half the ball's 1.4
// plus half a road ball's 2.5 along the road, and a margin).
constexpr float kPassedClearance = 2.5f;
// Across the road the ball (1.4 wide) touches a standing road ball (1.4 wide) closer than 1.4,
// and a sliding one (2.5 wide, it does not turn to the road) closer than 1.95; with margins.
constexpr float kOverlap = 1.6f;
constexpr float kSlidingOverlap = 2.3f;
// Closer than this along the road a lane change could not be finished before a ball's row (the
// steering closes two thirds of the gap each 20 ms step, the runner goes 1.5 a step; a frame late).
constexpr float kReactDistance = 9.0f;
// Balls within this of each other along the road stand in one row.
constexpr float kRowDepth = 1.5f;
constexpr float kRoadEdge = 4.5f;

// What stands ahead: a road ball to take or avoid, or a gate that changes the colour.
struct Ahead {
    float distance = 0.0f;
    const GameObject* ball = nullptr;  // nullptr for a gate
    float lateral = 0.0f;              // where the ball will be when the runner gets there
    glm::vec4 gateColor{0.0f};
    bool mine = false;
    float reach = kOverlap;  // closer than this across the road, the ball touches it
};

int IndexIn(const std::vector<std::shared_ptr<Texture>>& list, const Texture* t) {
    const auto found = t ? std::find_if(list.begin(), list.end(), [t](const auto& x) { return x.get() == t; }) : list.end();
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

const Texture* MainTexture(const GameObject& object) {
    const MeshRenderer* r = object.GetComponent<MeshRenderer>();
    if (!r) r = object.GetComponentInChildren<MeshRenderer>(true);
    const std::shared_ptr<Material> m = r ? r->sharedMaterial() : nullptr;
    return m ? m->mainTexture().get() : nullptr;
}

// The palette place of the colour a road ball shows, as a player sees it: its flat picture when
// that is what it shows (the balls drawn as pictures), else the texture of its model; -1 unknown.
int ShownColor(const GameObject& ball) {
    const PrefabSupport* support = PrefabSupport::Instance.get();
    if (!support) return -1;
    if (const Transform* flat = ball.transform().Find("BallSprite"); flat && flat->gameObject().activeSelf()) {
        const Texture* picture = MainTexture(flat->gameObject());
        const int front = IndexIn(support->sprBallF, picture);
        return front >= 0 ? front : IndexIn(support->sprBallL, picture);
    }
    if (ball.transform().childCount() == 0) return -1;
    return IndexIn(support->ballTextures, MainTexture(ball.transform().GetChild(0).gameObject()));
}

// Where a ball stands across the road: its offset from the road's centre line at its record,
// in the road's own frame, which is how the runner carries the ball.
float Lateral(const GameObject& ball, const CSplinePoint& point) {
    return (glm::inverse(point.rotation) * (ball.transform().position() - point.position)).x;
}

// A sliding ball's place after it travels this far, turning at the road's turn points.
float Slide(float x, bool right, float travel) {
    float dir = right ? 1.0f : -1.0f;
    for (int bounces = 0; travel > 0.0f && bounces < 64; ++bounces) {
        const float room = std::max(0.0f, dir > 0.0f ? MoveBall::kTurnX - x : x + MoveBall::kTurnX);
        if (room >= travel) return x + dir * travel;
        x += dir * room;
        travel -= room;
        dir = -dir;
    }
    return x;
}

void AddBall(std::vector<Ahead>& out, const Handle<GameObject>& ball, const CSplinePoint& point) {
    if (const GameObject* b = ball.get()) out.push_back({point.distance, b, Lateral(*b, point), {}, false});
}

// The lateral place nearest to `want` that keeps clear of every ball of the row at `row`, and
// (when the row is close) reachable from `from` without cutting through one of them. With no such
// place it stays at `from`, unless that is on a ball already: then anywhere else is better.
float Dodge(const std::vector<Ahead>& ahead, float row, float from, float want, bool close) {
    std::optional<float> best;
    bool onOneNow = false;
    for (const Ahead& w : ahead) {
        if (w.ball && !w.mine && std::abs(w.distance - row) <= kRowDepth && w.ball->activeInHierarchy() &&
            std::abs(w.lateral - from) < w.reach) {
            onOneNow = true;
        }
    }
    for (float c = -kRoadEdge; c <= kRoadEdge + 1e-3f; c += 0.25f) {
        bool clear = true;
        for (const Ahead& w : ahead) {
            if (!w.ball || w.mine || std::abs(w.distance - row) > kRowDepth || !w.ball->activeInHierarchy()) continue;
            const float lo = std::min(from, c) - w.reach;
            const float hi = std::max(from, c) + w.reach;
            // One the ball already overlaps is left behind by any move; only those on the way count.
            const bool onTheWay = close && w.lateral > lo && w.lateral < hi && std::abs(w.lateral - from) >= w.reach;
            if (std::abs(w.lateral - c) < w.reach || onTheWay) clear = false;
        }
        if (clear && (!best || std::abs(c - want) < std::abs(*best - want))) best = c;
    }
    return best.value_or(onOneNow ? want : from);
}

} // namespace

AutoPlayer& AutoPlayer::Spawn() {
    GameObject& object = GameObject::Create("AutoPlayer");
    object.engine().DontDestroyOnLoad(object);
    return object.AddComponent<AutoPlayer>();
}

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
    const float speed = std::max(1.0f, run->RunnerSpeed());
    for (const auto& h : run->allMoveBallTraps) {
        const MoveBall* m = h.get();
        if (!m || !m->ball) continue;
        AddBall(ahead, m->ball, m->point);
        const float travel = GSetting::RunColorTrapSpeed * std::max(0.0f, m->point.distance - here) / speed;
        ahead.back().lateral = Slide(ahead.back().lateral, m->isMoveRight, travel);
        ahead.back().reach = kSlidingOverlap;
    }
    for (const auto& h : run->allColorGates) {
        const ColorGate* g = h.get();
        if (g && !g->point.listColor.empty()) ahead.push_back({g->point.distance, nullptr, 0.0f, g->point.listColor[0], false});
    }
    std::sort(ahead.begin(), ahead.end(), [](const Ahead& a, const Ahead& b) { return a.distance < b.distance; });

    // Which balls are of the colour the ball will have when it gets to them; the rest passed.
    glm::vec4 color = player->currColor;
    std::vector<Ahead> coming;
    for (Ahead& a : ahead) {
        if (!a.ball) {
            if (a.distance >= here) color = a.gateColor;
            continue;
        }
        // A taken ball is hidden; it still marks the lane until the runner is clear of its row.
        if (a.distance < here - kPassedClearance) continue;
        const int shown = ShownColor(*a.ball);
        a.mine = shown >= 0 && shown == RoadObjectLayout::PaletteIndex(color);
        coming.push_back(a);
    }

    const float x = player->transform().localPosition().x;
    if (dieAfter && run->positionTimer >= *dieAfter) {
        for (const Ahead& a : coming) {
            if (!a.mine && a.ball->activeInHierarchy()) return a.lateral;
        }
        return std::nullopt;
    }
    const auto next = std::find_if(coming.begin(), coming.end(), [](const Ahead& a) { return a.mine; });
    float goal = next != coming.end() ? next->lateral : x;
    const float until = next != coming.end() ? next->distance + kRowDepth : here + 1e9f;
    // The first wrong ball on the way (in the lane it leads to, or across it while its row is
    // close) turns the ball aside until it is passed.
    for (const Ahead& w : coming) {
        if (w.mine || w.distance > until || !w.ball->activeInHierarchy()) continue;
        const bool close = w.distance - here < kReactDistance;
        const bool crossing = close && w.lateral > std::min(x, goal) - w.reach && w.lateral < std::max(x, goal) + w.reach &&
                              std::abs(w.lateral - x) >= w.reach;
        if (std::abs(w.lateral - goal) < w.reach || crossing) return Dodge(coming, w.distance, x, goal, close);
    }
    return goal;
}

bool AutoPlayer::Tap(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // Covered (a loading screen fading out, a notice over it): it waits, and tries again next frame.
    const std::optional<glm::vec2> at = UIRaycaster::Locate(object.engine(), object, false);
    if (!at) return false;
    Input::Push({Input::Event::Type::PointerDown, *at});
    releaseAt_ = *at;
    settle_ = 30;
    return true;
}

bool AutoPlayer::ClosePopup() {
    const UISupport* ui = UISupport::Instance.get();
    GameObject* layer = ui ? ui->popupParent.get() : nullptr;
    if (!layer || settle_ > 0) return false;
    Transform& popups = layer->transform();
    for (int i = popups.childCount() - 1; i >= 0; --i) {
        GameObject& popup = popups.GetChild(i).gameObject();
        // The pause popup (at home, the quit prompt) is the player's: they opened it, they answer it.
        if (!popup.activeInHierarchy() || popup.GetComponent<PauseGame>()) continue;
        Transform* close = popup.transform().Find("Window/0.BtnClose");
        if (close && Tap(close->gameObject())) return true;
    }
    return false;
}

void AutoPlayer::AtResult() {
    EndGame* end = EndGame::Instance.get();
    if (!end) return;
    if (!resultCounted_) {
        resultCounted_ = true;
        ++results_;
    }
    if (quitWhenOver) {
        Application::Quit();
        return;
    }
    // The mystery-box window over the result is closed as a player in a hurry closes it: the
    // boxes go, and the result goes on.
    if (MisteryBoxReward* box = MisteryBoxReward::Instance.get(); box && box->isShowing()) {
        if (settle_ == 0 && box->btnCloseSub) Tap(box->btnCloseSub->gameObject());
        return;
    }
    if (!end->AnimationDone() || settle_ > 0) return;
    if (quitAfterSongs && results_ >= *quitAfterSongs) {
        Application::Quit();
        return;
    }
    if (tour && end->btnHome) Tap(end->btnHome->gameObject());
}

void AutoPlayer::AtHome() {
    HomeController* home = HomeController::Instance.get();
    const UISupport* ui = UISupport::Instance.get();
    if (!home || settle_ > 0 || (ui && ui->isSwitching())) return;
    // The quit prompt the player opened waits for their answer; no song starts behind it.
    if (const PauseGame* prompt = PauseGame::instance.get();
        prompt && prompt->gameObject().activeInHierarchy() && !prompt->isClosing()) {
        return;
    }
    // The first free or unlocked song it has not played yet, started as its row starts it.
    const PlayerData* data = PlayerData::Instance.get();
    for (const Song& song : GSetting::ListSong) {
        const bool unlocked = data && data->IsLevelUnlocked(song.Path);
        if (!unlocked && song.PriceType != Currency::NONE) continue;
        if (song.Path == GSetting::FirstSong || std::find(played.begin(), played.end(), song.Path) != played.end()) continue;
        played.push_back(song.Path);
        settle_ = 30;
        home->PlaySong(song.Path);
        return;
    }
}

void AutoPlayer::Update() {
    if (releaseAt_) {
        Input::Push({Input::Event::Type::PointerUp, *releaseAt_});
        releaseAt_.reset();
        return;
    }
    if (settle_ > 0) --settle_;
    GameController* game = GameController::Instance.get();
    const UISupport* ui = UISupport::Instance.get();
    // A song that cannot be played shows its notice and no run will come; a headless session ends
    // there with the notice still showing, before the popup below would be closed.
    if (game && !game->LoadFailure().empty()) {
        if (quitWhenOver || quitAfterSongs) Application::Quit();
        return;
    }
    // So does a song whose download failed (a tour in a window closes the notice and goes on).
    const FileDownloader* downloader = FileDownloader::Instance.get();
    if (downloader && !downloader->failedNotice.empty() && (quitWhenOver || quitAfterSongs)) {
        Application::Quit();
        return;
    }
    // A popup over the screen (an achievement notice) is closed first, as a player would.
    if (!game || !game->isPlaying) {
        if (ClosePopup()) return;
    }
    if (RunOver()) {
        if (pressed_) {
            Input::Push({Input::Event::Type::PointerUp, pointer_});
            pressed_ = false;
        }
        AtResult();
        return;
    }
    resultCounted_ = false;
    if (!game) {
        if (tour) AtHome();
        return;
    }
    const float width = static_cast<float>(std::max(1, Screen::width()));
    const float height = static_cast<float>(std::max(1, Screen::height()));
    if (!game->isPlaying) {
        // A pause lets the finger go, as a player's would; it comes down again when the run resumes.
        if (pressed_ && ui && ui->isPausePopupShow) {
            Input::Push({Input::Event::Type::PointerUp, pointer_});
            pressed_ = false;
            resumeWithPress_ = true;
            return;
        }
        // A first start shows the tutorial before the play button.
        if (GameObject* tutorial = game->tutorialTrans.get(); tutorial && tutorial->activeInHierarchy()) {
            if (Button* go = game->btnGo.get(); go && settle_ == 0) Tap(go->gameObject());
            return;
        }
        // The first touch, once the roads are built and the play button shows.
        const GameObject* play = game->btnPlay.get();
        if (!pressed_ && play && play->activeInHierarchy()) {
            pointer_ = {width * 0.5f, height * 0.3f};
            Input::Push({Input::Event::Type::PointerDown, pointer_});
            pressed_ = true;
        }
        return;
    }
    if (resumeWithPress_ && !pressed_) {
        // The steering counts the drag from where the finger comes down.
        resumeWithPress_ = false;
        pointer_ = {width * 0.5f, height * 0.3f};
        Input::Push({Input::Event::Type::PointerDown, pointer_});
        pressed_ = true;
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
