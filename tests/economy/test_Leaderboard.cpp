// The leaderboard window at home: the player's own score on a played song, an unplayed one and the
// overall board "Total"; the friend list's rows with their medals and ranks; and the avatars,
// fetched from a local test server, a late one of a reused row dropped.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CoreUser.h"
#include "data/LocalizationManager.h"
#include "economy/LeaderboardObject.h"
#include "economy/LeaderboardUI.h"
#include "platform/TempDir.h"
#include "platform/MirrorServer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "screens/HomeTestSupport.h"

namespace {

namespace fs = std::filesystem;

UserEntry Player(const std::string& name, const std::string& board, int score, const std::string& photo = {}) {
    UserEntry entry;
    entry.auId = name;
    entry.name = name;
    entry.photoUrl = photo;
    entry.scores[board] = score;
    return entry;
}

class Leaderboard : public hometest::HomeTest {
public:
    void SetUp() override {
        HomeTest::SetUp();
        EnterHome();
        ASSERT_TRUE(CoreUser::instance);
        song = GSetting::ListSong[0].Path;
        board = song.substr(0, song.size() - 4);
    }
    void TearDown() override {
        if (CoreUser* online = CoreUser::instance.get()) {
            online->friendList.clear();
            online->user.reset();
        }
        HomeTest::TearDown();
    }
    LeaderboardUI& Open(const std::string& id) {
        LeaderboardUI* window = LeaderboardUI::Open(id);
        EXPECT_NE(window, nullptr);
        driver->Seconds(0.5);
        return *window;
    }
    static std::string TextOf(const Handle<Text>& text) { return text ? text->text() : "<missing>"; }
    // The rows on screen, top to bottom.
    std::vector<LeaderboardObject*> Rows(const LeaderboardUI& window) const {
        std::vector<LeaderboardObject*> rows;
        for (const auto& row : window.allItems) {
            if (row && row->gameObject().activeInHierarchy()) rows.push_back(row.get());
        }
        return rows;
    }

    std::string song, board;
};

TEST_F(Leaderboard, TheOwnScoreIsTheBestScoreOfTheSongOrZero) {
    data->SetSongScore(song, 1.0f, 3, 1234);
    const std::string unplayed = GSetting::ListSong[1].Path;
    const struct {
        const char* name;
        std::string id;
        std::string title;
        std::string score;
    } cases[] = {
        {"played", board, GSetting::ListSong[0].Name, "1234"},
        {"never played", unplayed.substr(0, unplayed.size() - 4), GSetting::ListSong[1].Name, "0"},
        // "Total" comes from the online user's record, which nobody signed in has.
        {"Total", "Total", LocalizationManager::GetString("LEADERBOARD"), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardUI& window = Open(c.id);
        EXPECT_TRUE(window.isShowing());
        EXPECT_EQ(TextOf(window.lbTitle), c.title);
        EXPECT_EQ(TextOf(window.lbMyScore), "Score : " + c.score);
        EXPECT_FALSE(ui->header->activeSelf()) << "the currency header makes way";
        EXPECT_TRUE(Rows(window).empty()) << "no online service: the global list is empty";
        window.BtnCloseSub_Click();
        driver->Seconds(0.5);
        EXPECT_FALSE(window.isShowing());
        EXPECT_TRUE(ui->header->activeSelf());
    }
    // A signed-in user's record gives "Total" its score.
    CoreUser::instance->user = std::make_unique<UserEntry>(Player("me", "Total", 5000));
    EXPECT_EQ(TextOf(Open("Total").lbMyScore), "Score : 5000");
}

TEST_F(Leaderboard, ASongRowsRankingButtonOpensItsBoardAndTheBackKeyClosesIt) {
    SongObject* row = RowOf(song);
    ASSERT_NE(row, nullptr);
    // The row's ranking button (hidden while no online service ranks anyone) as a tap would run it.
    row->BtnRanking_Click();
    driver->Seconds(0.5);
    ASSERT_TRUE(LeaderboardUI::Instance);
    EXPECT_TRUE(LeaderboardUI::Instance->isShowing());
    EXPECT_EQ(LeaderboardUI::Instance->selectedBoardId, board);
    driver->Back();
    driver->Seconds(0.5);
    EXPECT_FALSE(LeaderboardUI::Instance->isShowing());
    EXPECT_EQ(driver->Find("UISupport/PopupUI/PauseGame(Clone)"), nullptr) << "the key closed the board, not the home screen";
}

TEST_F(Leaderboard, TheFriendTabRanksTheFriendsWithMedalsThenNumbers) {
    LeaderboardUI& window = Open(board);
    ASSERT_TRUE(driver->Tap(window.btnFriend->transform().path()));
    driver->Seconds(0.2);
    EXPECT_TRUE(Rows(window).empty()) << "nobody signed in, no friends";
    const float view = RectTransform::Of(*window.viewPort).size().y;
    EXPECT_FLOAT_EQ(RectTransform::Of(*window.contents).size().y, view);

    // Friends with a score on this board are ranked by it; one without is left out.
    CoreUser::instance->friendList = {Player("Dmitri", board, 1200), Player("Ada", board, 4100), Player("Chloe", board, 2500),
                                      Player("Brian", board, 3900), Player("Emma", board, 800), Player("Nobody", "other", 9999)};
    window.BtnFriend_Click();
    driver->Frames(2);
    const std::vector<LeaderboardObject*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 5u);
    const char* names[] = {"Ada", "Brian", "Chloe", "Dmitri", "Emma"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(TextOf(rows[i]->lbName), names[i]);
        EXPECT_EQ(rows[i]->sprTop->gameObject().activeSelf(), i < 3) << "a medal for the first three";
        EXPECT_EQ(rows[i]->lbId->gameObject().activeSelf(), i >= 3);
        if (i > 0) {
            EXPECT_LT(rows[i]->transform().localPosition().y, rows[i - 1]->transform().localPosition().y);
        }
    }
    EXPECT_EQ(rows[0]->sprTop->sprite()->name, "medal_gold");
    EXPECT_EQ(rows[2]->sprTop->sprite()->name, "medal_bronze");
    EXPECT_EQ(TextOf(rows[3]->lbId), "4.");
    EXPECT_EQ(TextOf(rows[1]->lbScore), "Score: 3900");
    EXPECT_EQ(RectTransform::Of(*window.contents).size().y, std::max(view, 5 * 220.0f));

    // Back to Global: only the title and own score change; the friends' rows stay.
    window.BtnGlobal_Click();
    driver->Frames(2);
    EXPECT_EQ(Rows(window).size(), 5u);
    // Closing returns the rows to the pool.
    window.BtnCloseSub_Click();
    EXPECT_TRUE(window.allItems.empty());
}

TEST_F(Leaderboard, AnAvatarThatComesAfterItsRowWasReusedIsDropped) {
    enginetest::TempDir root;
    const auto png = [&](const std::string& name, std::uint8_t red) {
        const std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
        std::vector<std::uint8_t> rgba = pixels;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = red;
            rgba[i + 3] = 255;
        }
        ASSERT_TRUE(ImageFile::SavePng(root.path() / name, 8, 8, rgba, false));
    };
    png("red.png", 255);
    png("blue.png", 0);
    std::ofstream(root.path() / "broken.png") << "not a picture";
    enginetest::MirrorServer server(root.path().string());
    if (!server.running()) GTEST_SKIP() << "the test server did not start";
    auto redOf = [](const LeaderboardObject* row) {
        const auto& texture = row->sprAvatar->texture();
        return texture && texture->Width() == 8 ? static_cast<int>(texture->Pixels()[0]) : -1;
    };

    LeaderboardUI& window = Open(board);
    // The first friend's picture takes five seconds to come.
    CoreUser::instance->friendList = {Player("Ada", board, 100, server.base() + "slowfirst/red.png")};
    window.BtnFriend_Click();
    driver->Frames(2);
    ASSERT_EQ(Rows(window).size(), 1u);
    LeaderboardObject* row = Rows(window)[0];
    EXPECT_EQ(redOf(row), -1) << "the placeholder shows until the picture comes";

    // Meanwhile the rows are handed out again, that one among them, to friends whose pictures come
    // at once or not at all.
    std::vector<UserEntry> friends;
    for (int i = 0; i < 11; ++i) friends.push_back(Player("Friend " + std::to_string(i), board, 1000 - i, server.base() + "ok/blue.png"));
    friends[8].photoUrl = server.base() + "404/none.png";
    friends[9].photoUrl = server.base() + "ok/broken.png";
    friends[10].photoUrl = "file:///etc/hostname";
    CoreUser::instance->friendList = friends;
    window.BtnFriend_Click();
    const std::vector<LeaderboardObject*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 11u);
    ASSERT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << "the pool hands Ada's row out again";
    // The slow answer takes five seconds: wait until it has been delivered to the window.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(7);
    while (std::chrono::steady_clock::now() < end) driver->Frames(1);
    EXPECT_EQ(server.Count("/slowfirst/red.png"), 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(TextOf(rows[i]->lbName));
        EXPECT_EQ(redOf(rows[i]), i < 8 ? 0 : -1) << "its own picture, or the placeholder when it cannot come";
    }
}

} // namespace
