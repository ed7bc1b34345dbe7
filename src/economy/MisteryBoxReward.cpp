#include "economy/MisteryBoxReward.h"

#include "platform/engine/Debug.h"
#include "run/EndGame.h"

void MisteryBoxReward::Init() {
    ++openCount;
    Debug::Log("MisteryBoxReward opened (stand-in: closes at once)");
    if (EndGame* end = EndGame::Instance.get()) end->CheckAchievement();
}
