#pragma once
#include <string>

#include "data/UserEntry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Image;
class RawImage;
class Text;

// One ranked player of the leaderboard window: a medal for the first three, the rank number
// below them, the avatar, the name and the score on the board shown. Rows come from the window's
// pool and are handed other players again and again; each use has its own number, so that an
// avatar fetched for an earlier use never lands on the row's new player.
class LeaderboardObject : public Component {
public:
    UserEntry itemInfor;
    Handle<Text> lbId;
    Handle<Image> sprTop;
    Handle<RawImage> sprAvatar;
    Handle<Text> lbName;
    Handle<Text> lbScore;

    // Shows itemInfor as the row at index i of the board, and starts its avatar's fetch.
    void Init(int i, const std::string& boardId);
    // Shows the placeholder picture in the avatar.
    void ShowPlaceholder();
    // The current use of the row (1 for its first).
    int use() const { return use_; }

private:
    void FindParts();

    int use_ = 0;
    bool found_ = false;
};
