#pragma once
#include <glm/vec3.hpp>

class GameObject;

// STAND-IN for the flying-icon effects, until the screens room brings them: a run pickup's icon
// "arrives" at once, so its counter bar shows and its "Value" text takes the run controller's
// current count. The run controller calls AddEffectInGame.
class FlatEffect {
public:
    enum class Type { INGAME_GOLD, INGAME_MISTERY, INGAME_NOTE };

    static void AddEffectInGame(glm::vec3 targetPos, glm::vec3 sourcePos, GameObject* bar, Type type);
};
