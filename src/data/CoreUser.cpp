/*
 * Keeps one online user object alive across scenes and offers its start to the data layer through
 * DataLinks. Score lists are built on request from the user and the friends, and the preference
 * store is saved on pause, on quit and when the kept object goes.
 */
#include "data/CoreUser.h"

#include <algorithm>

#include "data/DataLinks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"

void CoreUser::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
    // The callback asks the handle each time instead of holding this object, so a late call finds
    // nothing and does nothing.
    DataLinks::InitializeOnlineUser = [] {
        if (CoreUser* online = instance.get()) online->InitializeFacebook();
    };
}

void CoreUser::OnDestroy() {
    // A second copy removed by Awake also comes through here and must not clear the link and
    // handle of the kept one.
    if (instance.get() != this) return;
    // The kept object goes only when the app ends.
    OnApplicationQuit();
    instance = nullptr;
    DataLinks::InitializeOnlineUser = nullptr;
}

void CoreUser::InitializeFacebook() { Debug::Log("InitializeFacebook"); }

// The pointers lead into `user` and `friendList`, so the result is good only until either of them
// changes.
std::vector<UserEntry*> CoreUser::GetFriendList(const std::string& boardId) {
    std::vector<UserEntry*> list;
    auto consider = [&](UserEntry& entry) {
        if (entry.scores.contains(boardId)) list.push_back(&entry);
    };
    if (user) consider(*user);
    for (UserEntry& entry : friendList) consider(entry);
    // Equal scores keep their order, the user before the friends, and still get different ranks.
    // at() finds its key because `consider` let in only entries with a score on this board.
    std::stable_sort(list.begin(), list.end(),
                     [&](const UserEntry* a, const UserEntry* b) { return a->scores.at(boardId) > b->scores.at(boardId); });
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->ranks[boardId] = static_cast<long>(i) + 1;
    return list;
}

void CoreUser::OnInitFacebookComplete() { Debug::Log("OnInitFacebookComplete"); }

void CoreUser::CompletedLoadFriend() {
    Debug::Log("CompletedLoadFriend");
    DataLinks::Call(DataLinks::HideOverlay);
    for (const auto& handler : onFriendLoaded) {
        if (handler) handler();
    }
}

void CoreUser::ReportScore(int score, const std::string& songID) {
    if (user) user->SaveScores(songID, score);
}

void CoreUser::OnApplicationPause(bool paused) {
    if (!paused) return;
    PlayerPrefs::Save();
    if (user) user->Backup();
}

void CoreUser::OnApplicationQuit() { PlayerPrefs::Save(); }
