/*
 * Exercises the online user component without a real service behind it. The fixture puts a
 * CoreUser on a game object, and the tests fill its user and friend list by hand before asking for
 * a ranked board. Ranking writes the places into the entries themselves, so some tests look at the
 * entries and not at the returned list. The remaining tests cover the signed-out state, best
 * scores, the single instance, the callbacks after friends are loaded, and saving the achievement
 * counters, which live outside the entry.
 */
#include "DataTestSupport.h"

#include "data/CoreUser.h"
#include "data/FirebaseSDK.h"

namespace {

// The ranks are left empty, so a rank found later was written by the ranking under test.
UserEntry Entry(const std::string& name, std::map<std::string, int> scores) {
    UserEntry entry;
    entry.name = name;
    entry.scores = std::move(scores);
    return entry;
}

// Keeps the order of the list, so one comparison checks both who is on the board and in which
// place.
std::vector<std::string> Names(const std::vector<UserEntry*>& list) {
    std::vector<std::string> names;
    for (const UserEntry* entry : list) names.push_back(entry->name);
    return names;
}

class CoreUserTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        GameObject& object = GameObject::Create("CoreUser");
        user_ = &object.AddComponent<CoreUser>();
    }
    // Points at the component on the game object created in SetUp; the fixture does not delete it.
    CoreUser* user_ = nullptr;
};

TEST_F(CoreUserTest, NobodySignedInGivesEmptyBoardsAndSignInDoesNothing) {
    EXPECT_TRUE(user_->GetFriendList("Total").empty());
    EXPECT_TRUE(user_->GetFriendList("song_1").empty());
    // Counted after the two board queries, so the later comparison shows that signing in and
    // reporting a score log nothing.
    const std::size_t lines = log_.size();
    user_->FacebookLogin();
    user_->ReportScore(900, "song_1");
    EXPECT_FALSE(user_->user);
    EXPECT_TRUE(user_->friendList.empty());
    EXPECT_FALSE(user_->loadedFriend);
    EXPECT_EQ(log_.size(), lines);
    EXPECT_EQ(FirebaseSDK::firebaseStatus, FirebaseSDK::FirebaseStatus::INIT);
}

// The ranking with entries put in by hand, as a connected service would fill them.
TEST_F(CoreUserTest, FriendListRanksThoseWithAScoreOnTheBoard) {
    // One ranking: what labels a failure, withUser adds "me" with 50 points on "b1", and expected
    // lists the names with the best score first.
    struct Case {
        const char* what;
        bool withUser;
        std::vector<UserEntry> friends;
        std::string board;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"friends only, best first", false,
         {Entry("a", {{"b1", 10}}), Entry("b", {{"b1", 30}}), Entry("c", {{"b1", 20}})}, "b1", {"b", "c", "a"}},
        {"entries without a score on the board are left out", true,
         {Entry("a", {{"b2", 99}}), Entry("b", {{"b1", 5}})}, "b1", {"me", "b"}},
        {"the user ranks among the friends", true, {Entry("a", {{"b1", 100}}), Entry("b", {{"b1", 1}})}, "b1",
         {"a", "me", "b"}},
        {"nobody has this board", true, {Entry("a", {{"b1", 1}})}, "other", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null user stands for nobody signed in. User and friends are both replaced in each
        // round, so no rank from the round before can satisfy the checks.
        user_->user = c.withUser ? std::make_unique<UserEntry>(Entry("me", {{"b1", 50}})) : nullptr;
        user_->friendList = c.friends;
        const auto list = user_->GetFriendList(c.board);
        EXPECT_EQ(Names(list), c.expected);
        // Places count from 1: scores 10, 30 and 20 for a, b and c give b rank 1, c rank 2 and a
        // rank 3.
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->ranks.at(c.board), static_cast<long>(i) + 1);
    }
}

// The planted 7 must give way to 2, as 10 is below 20. Raising a to 40 then swaps the two places,
// which shows that ranks are worked out anew on each call.
TEST_F(CoreUserTest, RanksAreReplacedWhenTheBoardIsRankedAgain) {
    user_->friendList = {Entry("a", {{"b1", 10}}), Entry("b", {{"b1", 20}})};
    user_->friendList[0].ranks["b1"] = 7;
    user_->GetFriendList("b1");
    EXPECT_EQ(user_->friendList[0].ranks.at("b1"), 2);
    user_->friendList[0].scores["b1"] = 40;
    user_->GetFriendList("b1");
    EXPECT_EQ(user_->friendList[0].ranks.at("b1"), 1);
    EXPECT_EQ(user_->friendList[1].ranks.at("b1"), 2);
}

// The entry starts without scores, so the first report creates the 300 and the lower 200 leaves it
// alone.
TEST_F(CoreUserTest, ReportedScoresKeepTheBestOfASignedInUser) {
    user_->user = std::make_unique<UserEntry>();
    user_->ReportScore(300, "song_1");
    user_->ReportScore(200, "song_1");
    EXPECT_EQ(user_->user->scores.at("song_1"), 300);
}

TEST_F(CoreUserTest, TheEndOfTheDataLoadStartsTheOnlineUserAndASecondCopyGoes) {
    player_->LoadAllValue();
    EXPECT_EQ(Logged("InitializeFacebook"), 1);
    GameObject& second = GameObject::Create("CoreUser2");
    second.AddComponent<CoreUser>();
    // One frame is run before looking, so the second object has had its chance to go; the first
    // component must remain the instance.
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(CoreUser::instance.get(), user_);
    EXPECT_FALSE(GameObject::Find("CoreUser2"));
}

TEST_F(CoreUserTest, FriendsLoadedHidesTheOverlayAndTellsTheListeners) {
    int hidden = 0, told = 0;
    DataLinks::HideOverlay = [&] { ++hidden; };
    user_->onFriendLoaded.push_back([&] { ++told; });
    user_->CompletedLoadFriend();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Logged("CompletedLoadFriend"), 1);
}

// The entry itself stays blank: GetGameData takes the counter from AchievementData. Setting it to
// 0 in between proves that the restore brought the 4 back, and a text that is no record returns
// false and changes nothing.
TEST_F(CoreUserTest, GameDataRoundTripsTheAchievementCounters) {
    UserEntry entry;
    AchievementData::SetInt(AchievementType::SHARE_SONG, 4);
    const std::string data = entry.GetGameData();
    AchievementData::SetInt(AchievementType::SHARE_SONG, 0);
    EXPECT_TRUE(entry.RestoreGameData(data));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), 4);
    EXPECT_FALSE(entry.RestoreGameData("not a record"));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), 4);
}

} // namespace
