#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Song.h"
#include "data/UserEntry.h"
#include "platform/engine/Handle.h"
#include "services/SettingUI.h"

class Button;
class LeaderboardObject;
class Text;

enum class LeaderboardType : int { GLOBAL = 0, FRIEND = 1 };

// The ranking window: one song's board (its id is the song's path without ".mp3") or the overall
// board "Total", on two tabs, Global and Friend, with the player's own score above the list. No
// online service fills the boards: the global list stays empty and the friend list holds what
// the online user gives (nothing while nobody is signed in), so a song's board shows the player's
// own best score over an empty list. Opened by a song row's ranking button and the achievement
// window; closed by its close button and, at home, by the back key.
class LeaderboardUI : public SettingUI {
public:
    static inline Handle<LeaderboardUI> Instance;
    static constexpr int maximumRankLoaded = 999;

    Handle<Text> lbTitle, lbMyScore;
    Handle<GameObject> viewPort, contents;
    std::vector<Handle<LeaderboardObject>> allItems;
    Handle<GameObject> itemPrefab;
    Handle<Button> btnGlobal, btnFriend, btnCloseSub;
    std::optional<std::vector<UserEntry>> globalList;
    std::vector<UserEntry> friendList;
    std::string selectedBoardId;
    std::optional<Song> selectedSong;
    std::string txtScore = "Score : ";
    Handle<GameObject> objLoading;

    // Set by the achievement window while it exists: the global and friend rank texts.
    static inline std::function<void(const std::string& global, const std::string& friends)> onLoadRankingDone;

    // The window (made from its template under the popup layer the first time) open on a board.
    static LeaderboardUI* Open(const std::string& boardId);

    void Init(const std::string& boardId);
    void LoadBoardById(LeaderboardType type);
    void LoadContent(std::vector<UserEntry> records);
    void BtnGlobal_Click();
    void BtnFriend_Click();
    void BtnCloseSub_Click();
    // Fetches the row's avatar from an http(s) address, index × 0.1 s from now; a picture that
    // comes after the row was given to someone else is dropped.
    void LoadAvatar(LeaderboardObject& row, const std::string& address, int index);
    void AchievementPreLoad();
    void AchievementPreDataDone(long rank);
    void HandleError(const std::string& text);
    // The player's own score on the board shown: the best score of the song, or the online
    // user's "Total"; 0 when there is none.
    int MyScore() const;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void SetTabs(bool global);
    void ClearRows();
    // The template's root is the window's full-screen backdrop: it goes once the window has moved
    // out, so that the screen beneath takes taps again.
    Sequence _CloseBackdrop();
    Sequence _LoadAvatar(Handle<LeaderboardObject> row, int use, std::string address, int index);
};

template <>
struct EnumNames<LeaderboardType> {
    static constexpr std::array<EnumName<LeaderboardType>, 2> table{{
        {LeaderboardType::GLOBAL, "GLOBAL"}, {LeaderboardType::FRIEND, "FRIEND"}}};
};
