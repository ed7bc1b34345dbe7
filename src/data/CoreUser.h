#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/UserEntry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The online user: sign-in, friends and scores per board, which the song rows, the achievement
// window and the leaderboard are written against. No online service is connected, so nobody
// signs in: `user` stays empty, `friendList` stays empty and the sign-in buttons do nothing; the
// boards then list only what the player's own data gives. A real service would fill `user` and
// `friendList` and raise the two events. Made in the start-up scene and kept; a second copy
// removes its own object. It also keeps the preference store flushed when the app goes to the
// background or quits.
class CoreUser : public Component {
public:
    using FriendLoadedHandler = std::function<void()>;
    using LoggedHandler = std::function<void()>;

    static inline Handle<CoreUser> instance;
    std::unique_ptr<UserEntry> user;
    std::vector<UserEntry> friendList;
    bool loadedFriend = false;
    std::vector<FriendLoadedHandler> onFriendLoaded;
    std::vector<LoggedHandler> onLogged;

    void Awake() override;
    void OnDestroy() override;

    void InitializeFacebook();
    void FacebookLogin() {}
    // The user (when there is one) and the friends that hold a score on the board, best first;
    // each listed entry's rank on the board is set to its place (1, 2, ...).
    std::vector<UserEntry*> GetFriendList(const std::string& boardId);
    void AuthStateChanged() {}
    void ReloadFriends() {}
    void FacebookLoginFireBase() {}
    void OnFacebookHideUnity() {}
    void OnInitFacebookComplete();
    void CompletedLoadFriend();
    void ReportScore(int score, const std::string& songID);

    // The engine's background / foreground and quit notices (the app forwards focus changes).
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
};
