/*
 * Checks the song catalogue: loading songconfig.csv, falling back to the packaged default,
 * filtering and ordering rows, merging an online table, saving and the JSON form. Most tests write
 * a table, let songs_ load it and compare GSetting::ListSong, which stays the shared state between
 * load, merge, lookup and save. One bad path costs its own row, while an unreadable price or a
 * table without rows costs the whole file. The last test reads the packaged catalogues themselves,
 * without the loader.
 */
#include "data/DataTestSupport.h"

#include "platform/store/AtomicFile.h"
#include "core/SaveText.h"
#include "core/SongPath.h"
#include "data/SongContainer.h"
#include "data/TableFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using datatest::DataTest;
using datatest::ReadFile;
using datatest::SongLine;
using datatest::SongTable;

// Copies the paths in list order, so a comparison checks the order of the songs as well as which
// ones are present.
std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const Song& song : GSetting::ListSong) paths.push_back(song.Path);
    return paths;
}

class SongItemDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        player_->FirstLoad();
    }
    void Load(const std::vector<std::string>& lines) {
        WriteDataFile("songconfig.csv", SongTable(lines));
        songs_->LoadData();
    }
    std::string SongFile() const { return DataFile("songconfig.csv"); }
};

TEST_F(SongItemDataTest, AMissingTableIsCopiedFromThePackagedDefaultForTheCurrencyInUse) {
    for (const int diamonds : {0, 1}) {
        std::filesystem::remove(SongFile());
        SetConfig("ActiveDiamond", diamonds);
        int reported = 0;
        DataLinks::SongDataLoaded = [&] { ++reported; };
        songs_->LoadData();
        const std::string resource = diamonds ? "songconfig.csv" : "songconfig_coins.csv";
        EXPECT_EQ(ReadFile(SongFile()), ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/" + resource));
        EXPECT_EQ(GSetting::FirstSong, "jingle_bells.mp3");
        EXPECT_EQ(GSetting::ListSong.front().Path, "jingle_bells.mp3");
        EXPECT_EQ(reported, 1);
        // The log count runs on through both passes, so one line is expected after the first and
        // two after the second.
        EXPECT_EQ(Logged("Loaded "), diamonds + 1);
    }
}

TEST_F(SongItemDataTest, HiddenRowsShowOnlyWithPopularSongsOn) {
    for (const int popular : {0, 1}) {
        SetConfig("ActivePopularSong", popular);
        auto hidden = SongLine(0, "b.mp3");
        // Turns the level 0 at the start of the row into "abc". A level that is no number makes a
        // row hidden, just like -1, and does not count as damage to the file.
        hidden.replace(0, 1, "abc");
        Load({SongLine(1, "a.mp3"), hidden, SongLine(-1, "c.mp3")});
        EXPECT_EQ(Paths(), popular ? (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"})
                                   : (std::vector<std::string>{"a.mp3"}));
    }
}

// The surviving copy also keeps its own place: a.mp3 stands in rows 1, 3 and 4, so it ends up
// behind b.mp3 with the price 30.
TEST_F(SongItemDataTest, EachPathKeepsOnlyItsLastCopy) {
    Load({SongLine(1, "a.mp3", "10"), SongLine(2, "b.mp3"), SongLine(3, "a.mp3", "20"), SongLine(4, "a.mp3", "30"),
          SongLine(5, "c.mp3")});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_EQ(SongItemData::GetSongByPath("a.mp3")->Price, 30);

    // A hidden last copy hides the song, and a hidden first copy does not take a shown one with it.
    Load({SongLine(1, "a.mp3"), SongLine(-1, "a.mp3"), SongLine(-1, "b.mp3"), SongLine(2, "b.mp3")});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"b.mp3"}));
}

// One price that is no number is enough: the good row for a.mp3 is lost too, and the file on disk
// becomes a copy of the default.
TEST_F(SongItemDataTest, AnUnreadableRowReplacesTheWholeFileByTheDefault) {
    Load({SongLine(1, "a.mp3"), SongLine(2, "b.mp3", "cheap")});
    EXPECT_GT(Errors(), 0);
    EXPECT_EQ(GSetting::ListSong.front().Path, "jingle_bells.mp3");
    EXPECT_EQ(ReadFile(SongFile()), ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/songconfig_coins.csv"));
}

TEST_F(SongItemDataTest, ATableWithoutRowsIsDamagedAndReplacedByTheDefault) {
    for (const char* text : {"", Song::CsvHeader, "\nLevel,Path\n0,a.mp3"}) {
        WriteDataFile("songconfig.csv", text);
        songs_->LoadData();
        EXPECT_EQ(GSetting::ListSong.front().Path, "jingle_bells.mp3") << '"' << text << '"';
    }
}

TEST_F(SongItemDataTest, RowsWhosePathCouldLeaveTheSongsFolderAreRefusedAlone) {
    Load({SongLine(1, "a.mp3"), SongLine(2, "../../PlayerPrefs.sqlite.mp3"), SongLine(3, "Songs/x.mp3"),
          SongLine(4, "b.mp3")});
    // Unlike an unreadable price, a refused path leaves the other rows and the file in use.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
    EXPECT_EQ(Logged("Song row refused"), 2);
    for (const Song& song : GSetting::ListSong) EXPECT_TRUE(SongPath::IsValid(song.Path));
}

// The order of the file decides, not the level: first.mp3 has level 5 and still comes before level
// 1. The hidden row ahead of it is passed over.
TEST_F(SongItemDataTest, TheFirstShownSongIsTheFirstSongAndIsUnlocked) {
    Load({SongLine(-1, "hidden.mp3"), SongLine(5, "first.mp3"), SongLine(1, "second.mp3")});
    EXPECT_EQ(GSetting::FirstSong, "first.mp3");
    EXPECT_EQ(player_->UnlockedLevel, std::vector<std::string>{"first.mp3"});
    songs_->LoadData();
    // A second load must not enter the first song among the unlocked ones again.
    EXPECT_EQ(player_->UnlockedLevel.size(), 1u);
}

// Both event songs are won, but a.mp3 also has a row in the table. That row wins, so the song
// appears once, in its table place and with the row's price type instead of NOTE.
TEST_F(SongItemDataTest, WonEventSongsComeFirstAndGiveWayToTheirTableRow) {
    SetConfig("SongEvent", R"([{"path":"ev.mp3","name":"Event","theme":2,"difficulty":"hard"},
                               {"path":"a.mp3","name":"Also in table","theme":1,"difficulty":"easy"}])");
    player_->UnlockEventSong("Event", "ev.mp3");
    player_->UnlockEventSong("Also in table", "a.mp3");
    Load({SongLine(1, "a.mp3"), SongLine(2, "b.mp3")});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"ev.mp3", "a.mp3", "b.mp3"}));
    EXPECT_EQ(GSetting::ListSong[0].PriceType, Currency::NOTE);
    EXPECT_EQ(GSetting::ListSong[1].PriceType, Currency::NONE);
}

TEST_F(SongItemDataTest, TheRunningEventPutsItsSongInFrontUntilItsLastStepIsTaken) {
    GSetting::isEventNote = true;
    Load({SongLine(1, "a.mp3")});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"blue_danube.mp3", "a.mp3"}));
    // A reference into ListSong, good only until the load further down rebuilds the list.
    const Song& event = GSetting::ListSong.front();
    EXPECT_EQ(event.PriceType, Currency::NOTE);
    EXPECT_EQ(event.Price, 300);
    EXPECT_EQ(event.Difficulty, "NORMAL");
    EXPECT_EQ(event.Theme, 3);
    EXPECT_EQ(Logged("Copy Song NOTE"), 1);

    // With three steps taken the song leaves the list even though isEventNote is still set.
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 3);
    songs_->LoadData();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3"}));
}

TEST_F(SongItemDataTest, AnOnlineTableKeepsTheVersionsOfTheFilesOnTheDevice) {
    Load({SongLine(0, "a.mp3", "0", "NONE", 3), SongLine(1, "b.mp3", "0", "NONE", 2)});
    // Builds online songs through the same row parser as the file. The result is dereferenced
    // unchecked, so the arguments have to make a readable row.
    auto online = [](int level, const std::string& path, int version) {
        return *Song::FromCells(SaveText::Split(SongLine(level, path, "0", "NONE", version), ','));
    };
    songs_->MergeOnline({online(-1, "hidden.mp3", 9), online(0, "a.mp3", 5), online(1, "new.mp3", 4)});
    // The online table replaces the old one as a whole: b.mp3 is gone and the online order holds.
    // The hidden row stays in the list at this point, but it is not taken as the first song.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"hidden.mp3", "a.mp3", "new.mp3"}));
    // The device had version 3 of a.mp3 and the online table says 5. The 3 stays, because it
    // describes the file that is really there; songs new to the device get 0.
    EXPECT_EQ(SongItemData::GetSongByPath("a.mp3")->Version, 3);
    EXPECT_EQ(SongItemData::GetSongByPath("new.mp3")->Version, 0);
    EXPECT_EQ(SongItemData::GetSongByPath("hidden.mp3")->Version, 0);
    EXPECT_EQ(GSetting::FirstSong, "a.mp3");
    // Saved at once, with the device's versions.
    songs_->LoadData();
    EXPECT_EQ(SongItemData::GetSongByPath("a.mp3")->Version, 3);

    // An empty online table and one whose rows are all refused change nothing.
    const auto before = ReadFile(SongFile());
    songs_->MergeOnline({});
    songs_->MergeOnline({online(0, "../x.mp3", 1)});
    EXPECT_EQ(ReadFile(SongFile()), before);
}

TEST_F(SongItemDataTest, LookupsAndTheImportLevel) {
    Load({SongLine(5, "e.mp3"), SongLine(1, "a.mp3"), SongLine(1200, "big.mp3"), SongLine(3, "c.mp3")});
    // The new level is one above the highest ordinary one, 5 + 1 = 6. The row at 1200 is left out
    // of that search.
    EXPECT_EQ(SongItemData::GetNewAddId(), 6);
    EXPECT_EQ(SongItemData::GetIndexByLevel(1), 1);
    EXPECT_EQ(SongItemData::GetIndexByLevel(7), -1);
    EXPECT_EQ(SongItemData::GetIndexByPath("c.mp3"), 3);
    EXPECT_EQ(SongItemData::GetSongByPath("zzz.mp3"), nullptr);
    SongItemData::Sort();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3", "c.mp3", "e.mp3", "big.mp3"}));
    GSetting::ListSong.clear();
    // An empty catalogue starts at 1.
    EXPECT_EQ(SongItemData::GetNewAddId(), 1);
}

TEST_F(SongItemDataTest, ContentToolModeLeavesTheCatalogueAlone) {
    GSetting::IsUseContentTool = true;
    GSetting::ListSong = {Song{}};
    songs_->LoadData();
    EXPECT_EQ(GSetting::ListSong.size(), 1u);
    // The table is missing here, and in this mode the load does not even copy the default into
    // place.
    EXPECT_FALSE(std::filesystem::exists(SongFile()));
}

TEST_F(SongItemDataTest, ASaveKilledHalfWayLeavesATableThatStillLoads) {
    // Two tables with different names in all 4000 rows. Their size makes a save take long enough
    // that the kill has a fair chance to land in the middle of one.
    std::vector<std::string> big, other;
    for (int i = 0; i < 4000; ++i) {
        big.push_back(SongLine(i + 1, "song_" + std::to_string(i) + ".mp3"));
        other.push_back(SongLine(i + 1, "other_" + std::to_string(i) + ".mp3"));
    }
    Load(big);
    const auto first = GSetting::ListSong;
    WriteDataFile("songconfig.csv", SongTable(other));
    songs_->LoadData();
    const auto second = GSetting::ListSong;

    const pid_t child = fork();
    // A failed fork returns -1, and kill with -1 would signal every process the test may reach, so
    // the test has to end here.
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0;; ++i) {
            // The child works on its own copy of memory, so swapping the list here does not touch
            // the parent's. It saves the two tables in turn and runs until it is killed.
            GSetting::ListSong = i % 2 ? first : second;
            songs_->SaveData();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing writes to the file while it is loaded
    // below.
    waitpid(child, &status, 0);
    // Proves that the child was still saving when the signal came and had not ended by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    const int errorsBefore = Errors();
    songs_->LoadData();
    EXPECT_EQ(Errors(), errorsBefore) << "the table had to be replaced by the default";
    // Either table is a right result, depending on which save finished last. The first path tells
    // which one it is, and the size then shows that no rows are missing.
    const bool isFirst = GSetting::ListSong.front().Path == first.front().Path;
    EXPECT_EQ(GSetting::ListSong.size(), (isFirst ? first : second).size());
    // A temporary left by the killed save is simply written over by the next save.
    songs_->SaveData();
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(SongFile())));
}

TEST_F(SongItemDataTest, TheJsonFormRoundTripsAndRefusesBadPaths) {
    Load({SongLine(1, "a.mp3", "7", "DIAMOND"), SongLine(2, "b.mp3")});
    const std::string text = SongContainer::JsonEncode(GSetting::ListSong);
    const auto json = nlohmann::json::parse(text);
    // The JSON form writes the price type as its number, where the table row has the name DIAMOND.
    EXPECT_EQ(json["songs"][0]["PriceType"], 2);
    EXPECT_EQ(json["songs"][0]["TryPlay"], false);
    const auto back = SongContainer::JsonDecode(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].ToCsvLine(), GSetting::ListSong[0].ToCsvLine());
    // The bad path drops its own entry and the rest is kept. Fields missing from an entry take
    // their defaults, such as the volume of 100 checked below.
    const auto refused = SongContainer::JsonDecode(R"({"songs":[{"Path":"../../x.mp3"},{"Path":"ok.mp3","Level":4}]})");
    ASSERT_TRUE(refused);
    ASSERT_EQ(refused->size(), 1u);
    EXPECT_EQ((*refused)[0].Level, 4);
    EXPECT_EQ((*refused)[0].Volume, 100.0f);
    EXPECT_FALSE(SongContainer::JsonDecode("not json"));
}

// The packaged catalogues themselves: every row loads, and the rows the screens rely on are there.
TEST_F(SongItemDataTest, ThePackagedCataloguesAreCompleteAndConsistent) {
    for (const char* name : {"songconfig", "songconfig_coins"}) {
        const auto text = Resources::LoadText(name);
        ASSERT_TRUE(text) << name;
        const auto rows = TableFile::TextRows(*text);
        std::vector<Song> list;
        for (const auto& cells : rows) {
            std::string error;
            const auto song = Song::FromCells(cells, &error);
            ASSERT_TRUE(song) << name << ": " << error;
            // Refusal() gives the reason a song is turned down, so an empty text means it is
            // accepted.
            EXPECT_EQ(song->Refusal(), "") << name;
            list.push_back(*song);
        }
        EXPECT_GE(list.size(), 12u) << name;
        EXPECT_EQ(list.front().Path, GSetting::BuiltInFirstSong) << name;
        EXPECT_EQ(list.front().Level, 0) << name;
        EXPECT_EQ(list.front().PriceType, Currency::NONE) << name;
        // The first challenge goes to the built-in song, so it needs a maximum above 0 to have a
        // challenge at all.
        EXPECT_GT(list.front().MaxChallenge, 0) << name << ": the first challenge song";
        std::set<std::string> paths;
        std::set<Currency> prices;
        for (const Song& song : list) {
            // insert reports false for a path already in the set. A double would silently lose its
            // first copy on loading.
            EXPECT_TRUE(paths.insert(song.Path).second) << name << ": " << song.Path << " twice";
            prices.insert(song.PriceType);
            EXPECT_TRUE(song.Difficulty == "EASY" || song.Difficulty == "NORMAL" || song.Difficulty == "HARD" ||
                        song.Difficulty == "EXPERT")
                << song.Difficulty;
            EXPECT_TRUE(song.Label.empty() || song.Label == "HOT" || song.Label == "NEW") << song.Label;
            if (!song.LabelEnd.empty()) {
                EXPECT_TRUE(PlayerData::IsoToUTime(song.LabelEnd)) << song.LabelEnd;
            }
            if (song.PriceType == Currency::STAR) {
                // A star price is 1 to 3 stars earned on another song, and that song has to be in
                // the same catalogue or this one could not be unlocked.
                EXPECT_TRUE(song.Price >= 1 && song.Price <= 3) << song.Path;
                EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const Song& s) { return s.Path == song.SongUnlock; }))
                    << song.Path << " is unlocked by a song the catalogue lacks";
            }
        }
        const bool coins = std::string(name).ends_with("_coins");
        // Without diamonds on sale one song still costs the diamonds a new player has.
        if (coins) {
            for (const Song& song : list) {
                if (song.PriceType == Currency::DIAMOND) {
                    EXPECT_LE(song.Price, 5) << song.Path;
                }
            }
        }
        // Each kind of price has to occur at least once; the set holds a kind once however many
        // songs use it.
        for (Currency c : {Currency::NONE, Currency::GOLD, Currency::DIAMOND, Currency::ADS, Currency::STAR, Currency::COMING_SOON}) {
            EXPECT_EQ(prices.count(c), 1u) << name << " lacks " << ToName(c);
        }
    }
    // The JSON form ships the same catalogue.
    const auto json = SongContainer::JsonDecode(*Resources::LoadText("SongConfig"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->size(), TableFile::TextRows(*Resources::LoadText("songconfig_coins")).size());
}

} // namespace
