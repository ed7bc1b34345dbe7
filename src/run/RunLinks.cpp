#include "run/RunLinks.h"

#include <string>

#include "run/BallSpriteChange.h"
#include "run/ContinuePlay.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PauseGame.h"
#include "services/SuperpoweredSDK.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

using Answer = UISupport::BackKeyAnswer;

bool InRun(const UISupport&) { return GameController::Instance.alive(); }
bool PauseClosed(const UISupport& ui) { return !ui.isPausePopupShow; }

// During a run the key is the run's alone: it pauses, or resumes from the pause popup, and does
// nothing while the revive offer or the result screen stands.
Answer RunBackKey(UISupport& ui) {
    GameController* game = GameController::Instance.get();
    if (!game) return Answer::Pass;
    if (ContinuePlay::instance) return Answer::Taken;
    if (const EndGame* end = EndGame::Instance.get(); end && end->IsShowing()) return Answer::Taken;
    // While paused the run is not moving, so the pause popup is looked at first: the key resumes.
    if (ui.isPausePopupShow) {
        if (PauseGame* pause = PauseGame::instance.get()) {
            ui.isPausePopupShow = false;
            pause->BtnResume_Click();
        }
        return Answer::Taken;
    }
    if (!game->isPlaying) return Answer::Taken;
    // The round change of endless mode holds the run itself and starts it again.
    if (const InfiniteRun* run = InfiniteRun::Instance.get(); run && run->IsChangingRound()) return Answer::Taken;
    game->isPlaying = false;
    ui.isNeedGameResume = true;
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) {
        ui.musicTimer = music->GetPosition();
        music->SmoothStop(0.3f);
    }
    if (InfiniteRun* run = InfiniteRun::Instance.get()) run->StopRun();
    ui.ShowPopup(std::string(UISupport::POPUP_PAUSE), 0.0f);
    return Answer::Taken;
}

} // namespace

void RegisterRunLinks() {
    UISupport::RegisterPopup<PauseGame>(UISupport::POPUP_PAUSE, PauseClosed);
    UISupport::RegisterPopup<ContinuePlay>(UISupport::POPUP_CONTINUE_PLAY, InRun);
    UISupport::SetBackKey(UISupport::BackKeySlot::Run, RunBackKey);
    WindowLinks::InRun = [] { return GameController::Instance.alive(); };
    WindowLinks::PlayRun = [] {
        if (GameController* game = GameController::Instance.get()) game->Play();
    };
    WindowLinks::RunCount = [](FlatEffectType type) {
        const GameController* game = GameController::Instance.get();
        if (!game) return 0;
        return type == FlatEffectType::INGAME_GOLD ? game->totalGold : type == FlatEffectType::INGAME_MISTERY ? game->misteryCount : game->noteCount;
    };
    WindowLinks::NewSession = [] { BallSpriteChange::ResetFrame(); };
}
