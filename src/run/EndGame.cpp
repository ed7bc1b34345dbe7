#include "run/EndGame.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonText.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

void EndGame::Awake() {
    if (!Instance) Instance = this;
}

void EndGame::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void EndGame::Init() {
    GameController* game = GameController::Instance.get();
    if (!game) {
        Debug::LogError("EndGame.Init without a run controller");
        return;
    }
    ++openCount;
    showing_ = true;
    misteryCount = game->misteryCount;
    Result result;
    const bool hasSong = GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(GSetting::ListSong.size());
    result.song = hasSong ? GSetting::ListSong[GSetting::SelectedId].Path : GSetting::SelectedPath;
    result.won = game->isWin;
    const InfiniteRun* run = InfiniteRun::Instance.get();
    result.playTime = run ? run->positionTimer : 0.0f;
    result.progress = game->GetProgress();
    result.score = game->totalScore;
    result.comboMax = game->comboMax;
    result.gold = game->totalGold;
    result.stars = game->GetStar();
    result.mistery = game->misteryCount;
    result.notes = game->noteCount;
    lastResult = result;
    Debug::Log("EndGame " + ToJson(result));

    if (PlayerData* data = PlayerData::Instance.get(); data && !result.song.empty()) {
        const float oldPercent = data->GetSongPercent(result.song);
        const int oldStars = data->GetSongStar(result.song);
        const int oldBest = data->GetSongBestScore(result.song);
        data->SetSongScore(result.song, std::max(result.progress, oldPercent), std::max(result.stars, oldStars),
                           std::max(result.score, oldBest));
    }

    isCheckAchievement = true;
    if (misteryCount < 1) {
        CheckAchievement();
    } else {
        game->CheckMisteryReward(0.0f);
    }
}

void EndGame::CheckAchievement() {
    if (!isCheckAchievement) return;
    isCheckAchievement = false;
    ++checkAchievementCount;
}

std::string EndGame::ToJson(const Result& r) {
    const nlohmann::json j = {{"song", r.song},   {"won", r.won},         {"playTime", r.playTime},
                              {"progress", r.progress}, {"score", r.score}, {"comboMax", r.comboMax},
                              {"gold", r.gold},   {"stars", r.stars},     {"mistery", r.mistery},
                              {"notes", r.notes}};
    return JsonText(j);
}
