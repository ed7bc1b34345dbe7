#include "screens/FlatEffect.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"

void FlatEffect::AddEffectInGame(glm::vec3 targetPos, glm::vec3 sourcePos, GameObject* bar, Type type) {
    (void)targetPos;
    (void)sourcePos;
    const GameController* game = GameController::Instance.get();
    if (!bar || !game) return;
    bar->SetActive(true);
    int value = 0;
    switch (type) {
    case Type::INGAME_GOLD: value = game->totalGold; break;
    case Type::INGAME_MISTERY: value = game->misteryCount; break;
    case Type::INGAME_NOTE: value = game->noteCount; break;
    }
    if (Transform* label = bar->transform().Find("Value")) {
        if (auto* text = label->gameObject().GetComponent<Text>()) text->SetText(std::to_string(value));
    }
}
