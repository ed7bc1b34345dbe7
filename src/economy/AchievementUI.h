#pragma once
#include <vector>

#include "platform/engine/Handle.h"
#include "services/SettingUI.h"

class Button;
class Image;
class RectTransform;
class Text;
class AchievementObject;

// The achievement list: one row per achievement of the catalogue (locked, claimable or done, with
// its progress and reward), scrolled to the first claimable row, with a button to the overall
// leaderboard and a sign-in button showing the first achievement's reward. The home screen's
// achievement buttons and the notice for several unlocks open it (Open); it stands in the home
// scene's canvas from its first opening until the scene goes.
class AchievementUI : public SettingUI {
public:
    static inline Handle<AchievementUI> Instance;
    static constexpr const char* PrefabPath = "Prefabs/Popup/AchievementUI";
    static constexpr float itemHeight = 195.0f;
    static constexpr float itemDistance = 20.0f;

    Handle<RectTransform> viewPort, contents;
    Handle<GameObject> itemPrefab;
    std::vector<Handle<AchievementObject>> allItems;
    Handle<GameObject> objRanking;
    Handle<Button> btnRanking;
    Handle<Text> lbRankGlobal, lbRankFriend;
    Handle<Image> sprAvatar;
    bool isNeedActiveEffectWhenClose = false;
    Handle<Button> btnCloseSub;
    std::vector<int> claimList;
    Handle<Button> btnFacebookLogin;
    bool isFirstLoad = true;

    // The list of the current scene (made from its template on the first call), opened.
    static AchievementUI* Open();

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void LoadContent(bool isFirstTime);
    // Scrolls to the first claimable row, kept within the list's ends (a list shorter than its
    // area does not scroll).
    void MoveToFirstClaim(bool isDirectSet);
    void BtnCloseSub_Click();
    void OnLoadRankingDone(const std::string& global, const std::string& friends);
    // A row's claim went through: the rows are rebuilt and the list moves to the next claim.
    void OnClaimed(int rowY);

private:
    Sequence _MoveToFirstClaim(float target);
    void RecycleRows();

    SequenceHandle moving_;
};
