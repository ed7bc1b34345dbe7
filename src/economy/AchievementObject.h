#pragma once
#include <string>

#include "core/Achievement.h"
#include "core/Currency.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class Image;
class Text;

// One row of the achievement list: the achievement's icon and name, its progress (counter /
// target), and, by its state, the reward still locked, the reward with its claim button, or the
// done mark. The list window fills it (Init) from `itemInfor`.
class AchievementObject : public Component {
public:
    Achievement itemInfor;
    Handle<Image> sprIcon;
    Handle<Text> lbName;
    Handle<Image> sprEarnType, sprEarnTypeLock, sprEarnSpecial, sprEarnSpecialLock;
    Handle<Text> lbEarnValue, lbEarnValueLock, lbLockStatus;
    Handle<Button> btnClaim, btnSpecial;
    Handle<GameObject> objDone, objEarn, objEarnLock;
    bool isLoaded = false;

    enum class State { LOCKED, CLAIMABLE, DONE };
    static State StateOf(const Achievement& achievement);

    void Init();
    // The reward's icon in the interface atlases; empty for a kind without one.
    static std::string GetSprite(Currency currency);
    // A sprite of the achievement pictures, with the star standing in for one the atlases lack.
    static std::string IconSprite(const std::string& name);
    // Pays the achievement's reward once, under the claim key "achievement_<id>", then marks it
    // received. False (nothing paid) when it is not unlocked or was received before.
    static bool Claim(const Achievement& achievement);

    void BtnClaim_Click();
    void BtnSpecial_Click();

private:
    void FindParts();
};
