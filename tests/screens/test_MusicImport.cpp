// The music import of test builds: the file browser over the player's folders, the import popup
// that copies an MP3 and its chart over the level-0 song's files, and the delete popup.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileRows.h"
#include "HomeTestSupport.h"
#include "PopupLayer.h"
#include "../platform/TempDir.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "data/LocalizationManager.h"
#include "data/SongItemData.h"
#include "platform/services/StorageRoots.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DeleteSong.h"
#include "screens/FileObject.h"
#include "screens/FileSelector.h"
#include "screens/ImportMusic.h"
#include "screens/NoticeMessage.h"

namespace {

namespace fs = std::filesystem;
using enginetest::TempDir;
using hometest::HomeTest;

// The start of an MP3 (an ID3 tag), then filler.
std::string Mp3Bytes(const std::string& filler) { return "ID3\x04" + std::string(6, '\0') + filler; }

// Shortening counts characters: 25 letters keep the first 20 and gain three dots, while exactly 20
// stay whole. The accented sample has 21 characters in 42 bytes, so a cut by bytes would keep only
// half as many.
TEST(MusicImportNames, ShortNamesChartsAndMp3Names) {
    EXPECT_EQ(FileObject::Shorten("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst...");
    EXPECT_EQ(FileObject::Shorten("abcdefghijklmnopqrst", 20), "abcdefghijklmnopqrst");
    EXPECT_EQ(FileObject::Shorten("ééééééééééééééééééééé", 20), "éééééééééééééééééééé...") << "characters, not bytes";

    struct Case {
        const char* name;
        bool mp3;
        const char* chart;
    };
    const Case cases[] = {
        {"/m/Song.MP3", true, "/m/Song.bin"},
        {"/m/a.mp3", true, "/m/a.bin"},
        // Only the final extension names the chart.
        {"/m/mix.mp3.mp3", true, "/m/mix.mp3.bin"},
        {"/m/my.mp3s/a.mp3", true, "/m/my.mp3s/a.bin"},
        {"/m/a.Mp3", false, ""},
        {"/m/a.mp3.txt", false, ""},
        {"/m/mp3", false, ""},
    };
    // Both functions must agree on what an MP3 name is: only .mp3 and .MP3 count, mixed case does
    // not, and a refused name has an empty chart path.
    for (const Case& c : cases) {
        EXPECT_EQ(FileSelector::IsMp3Name(c.name), c.mp3) << c.name;
        EXPECT_EQ(ImportMusic::ChartPathOf(c.name), c.chart) << c.name;
    }
}

TEST(MusicImportNames, OnlyMp3HeadsLookLikeMp3) {
    TempDir dir;
    struct Case {
        std::string bytes;
        bool mp3;
    };
    // The frame headers pass their length of 4 because a plain literal would stop at the zero
    // byte. In the third byte a high half of F is the forbidden bit rate, and E9 in the second
    // sets the version bits to the reserved 01.
    const Case cases[] = {
        {Mp3Bytes("x"), true},
        {std::string("\xFF\xFB\x90\x00", 4), true},   // MPEG-1 layer III, 128 kbit/s
        {std::string("\xFF\xFB\xF0\x00", 4), false},  // a bit rate that does not exist
        {std::string("\xFF\xE9\x90\x00", 4), false},  // a reserved version
        {"not an mp3 at all", false},
        {"ID", false},
        {"", false},
    };
    int k = 0;
    for (const Case& c : cases) {
        // The counter moves on here, so a failure message shows a number one above that of the
        // file.
        const std::string name = "f" + std::to_string(k++) + ".mp3";
        dir.Write(name, c.bytes);
        EXPECT_EQ(ImportMusic::LooksLikeMp3((dir.path() / name).string()), c.mp3) << k;
    }
}

// The home screen with the player's folder a temporary one: "Music" holds an MP3 with its chart,
// an MP3 without one, a damaged MP3 with a chart, and a text file; "Empty" holds nothing.
class MusicImport : public HomeTest {
public:
    // Builds two separate sets of files: the player's folder to pick from, and the level-0 song's
    // own files, which an import overwrites. Their contents differ, so a test can tell from the
    // bytes alone whether a copy took place.
    void SetUp() override {
        HomeTest::SetUp();
        root.Write("Music/Song.MP3", Mp3Bytes("new music"));
        root.Write("Music/Song.bin", "new chart");
        root.Write("Music/a.mp3", Mp3Bytes("lonely"));
        root.Write("Music/broken.mp3", "this is no music");
        root.Write("Music/broken.bin", "chart");
        root.Write("Music/notes.txt", "text");
        root.Write("Music/.hidden.mp3", Mp3Bytes("hidden"));
        fs::create_directories(root.path() / "Empty");
        // The roots are shared by the whole process, so TearDown has to clear them before the
        // temporary folder disappears.
        StorageRoots::Set({root.str()});
        EnterHome();
        // The level-0 song's files as a download left them.
        const int level0 = SongItemData::GetIndexByLevel(0);
        // A missing level gives a negative index, which the cast below would turn into a huge one.
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_GE(level0, 0);
        levelPath = GSetting::ListSong[static_cast<std::size_t>(level0)].Path;
        mp3 = *SongPath::FileIn(driver->dataDir(), levelPath, ".mp3");
        bin = *SongPath::FileIn(driver->dataDir(), levelPath, ".bin");
        fs::create_directories(fs::path(mp3).parent_path());
        // Each stream is a temporary that closes at the end of its statement, so the bytes are on
        // disk before the test goes on.
        std::ofstream(mp3, std::ios::binary) << "old music";
        std::ofstream(bin, std::ios::binary) << "old chart";
    }
    void TearDown() override {
        StorageRoots::Set({});
        HomeTest::TearDown();
    }

    // Also used while the browser is already open, where it loads the remembered folder again. The
    // result can be null, so a caller that uses it checks first.
    FileSelector* OpenBrowser() {
        ui->PrepareShowFileSelector(0.0f);
        driver->Seconds(0.5);
        return FileSelector::Instance.get();
    }
    // The names the browser's rows show, in order.
    static std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const auto& handle : GSetting::AllFileObject) {
            const GameObject* row = handle.get();
            // A row that is gone or has no text still yields "?", so the list keeps its length and
            // a comparison shows where the gap is.
            const Text* label = row ? row->transform().Find("1.lb")->gameObject().GetComponent<Text>() : nullptr;
            names.push_back(label ? label->text() : "?");
        }
        return names;
    }
    bool TapRow(const std::string& name) { return screentest::TapFileRow(*driver, name); }
    // The text of the newest notice, or "" when none is open.
    std::string Notice() const {
        // Several notices can be open at once; the last in the list is the newest.
        const std::vector<NoticeMessage*> notices = popuplayer::PopupsOf<NoticeMessage>();
        return notices.empty() ? "" : notices.back()->shownText();
    }
    // Picks the file in "Music" and presses the popup's import button.
    void Import(const std::string& name) {
        // A fatal check here only leaves this helper, not the calling test, which then goes on to
        // its own expectations. The browser is reopened only when needed, so the helper works both
        // at the start and after a notice has closed it.
        if (!FileSelector::Instance || !FileSelector::Instance->isShowing()) {
            ASSERT_NE(OpenBrowser(), nullptr);
        }
        // The stored path ends in a slash, so the comparison needs one too. LoadFolder must follow
        // the change, as the rows still belong to the folder loaded before.
        if (PlayerData::Instance->CurrentFolderPath != (root.path() / "Music/").string()) {
            PlayerData::Instance->SetCurrentFolderPath((root.path() / "Music/").string());
            FileSelector::Instance->LoadFolder();
        }
        ASSERT_TRUE(TapRow(name)) << name;
        ASSERT_TRUE(ImportMusic::instance) << "the import popup opens";
        ASSERT_TRUE(driver->Tap(ImportMusic::instance->transform().path() + "/Window/4.BtnImport"));
        // The import runs over several frames, so time must pass before its notice and the files
        // can be checked.
        driver->Seconds(0.6);
    }
    // Old contents alone are not enough: a refused or cancelled import must also leave no
    // temporary copy beside the song. The directory scan does not descend into subfolders.
    void ExpectOldFiles() const {
        EXPECT_EQ(enginetest::ReadFile(mp3), "old music");
        EXPECT_EQ(enginetest::ReadFile(bin), "old chart");
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(mp3).parent_path())) {
            EXPECT_FALSE(entry.path().string().ends_with(ImportMusic::tempSuffix)) << entry.path();
        }
    }

    TempDir root;
    std::string levelPath, mp3, bin;
};

TEST_F(MusicImport, TheBrowserListsFoldersAndMp3FilesAndWalksDownAndBack) {
    FileSelector* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isShowing());
    // One root: its folders, and no way above it.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Empty", "Music"}));
    ASSERT_TRUE(TapRow("Music"));
    EXPECT_EQ(PlayerData::Instance->CurrentFolderPath, (root.path() / "Music/").string()) << "the folder is remembered";
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"...", "Song.MP3", "a.mp3", "broken.mp3"}))
        << "folders first, then only the MP3 files; hidden files stay out";
    // The rows stand one under the other below the title.
    ASSERT_EQ(GSetting::AllFileObject.size(), 4u);
    const float y0 = GSetting::AllFileObject[0]->transform().localPosition().y;
    const float y1 = GSetting::AllFileObject[1]->transform().localPosition().y;
    // Heights fall down the list, so the upper row minus the lower one gives a positive step; the
    // gap from title to first row is measured the same way.
    EXPECT_FLOAT_EQ(y0 - y1, FileSelector::stepY);
    EXPECT_FLOAT_EQ(browser->title->transform().localPosition().y - y0, FileSelector::startY);
    ASSERT_TRUE(TapRow("..."));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Empty", "Music"}));

    // Reopened, the browser shows the folder last browsed; a folder gone since, or one outside the
    // player's folders, gives the root again.
    ASSERT_TRUE(TapRow("Music"));
    browser->HideUI();
    driver->Seconds(0.5);
    OpenBrowser();
    // Four rows, the way back and three MP3 files, show that the Music folder was loaded and not
    // the root, which has two.
    EXPECT_EQ(RowNames().size(), 4u);
    // The first path lies inside the root but does not exist, and the second exists but lies
    // outside. Both must fall back to the root's listing.
    for (const std::string& elsewhere : {(root.path() / "Gone/").string(), std::string("/")}) {
        SCOPED_TRACE(elsewhere);
        PlayerData::Instance->SetCurrentFolderPath(elsewhere);
        OpenBrowser();
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"Empty", "Music"}));
    }
}

TEST_F(MusicImport, SeveralRootsAreListedAndTheirCommonParentLeadsBackToThem) {
    fs::create_directories(root.path() / "card" / "Songs");
    // The two roots are siblings under the temporary folder, so going up from either reaches a
    // parent that is not itself a root and must not be listed as a plain folder.
    StorageRoots::Set({(root.path() / "Music").string(), (root.path() / "card").string()});
    OpenBrowser();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Storage 0", "Storage 1"}));
    ASSERT_TRUE(TapRow("Storage 1"));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"...", "Songs"}));
    // One up from a root is the roots' common parent: the list of roots again.
    ASSERT_TRUE(TapRow("..."));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Storage 0", "Storage 1"}));
    EXPECT_EQ(PlayerData::Instance->CurrentFolderPath, "");
}

TEST_F(MusicImport, AFolderGoneWhenEnteredShowsItsNotice) {
    OpenBrowser();
    // Removed after the listing, so its row can still be tapped and the failure happens on
    // entering.
    fs::remove_all(root.path() / "Empty");
    ASSERT_TRUE(TapRow("Empty"));
    EXPECT_EQ(Notice(), LocalizationManager::GetString("FAILED_LOAD_FOLDER"));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"..."})) << "the way back stays";
}

TEST_F(MusicImport, AnMp3AndItsChartReplaceTheLevel0SongsFiles) {
    // Copied because the import must change only the files; the row count and the level-0 path are
    // compared with their earlier values.
    const std::vector<Song> before = GSetting::ListSong;
    Import("Song.MP3");
    EXPECT_EQ(Notice(), "IMPORT FILE DONE!");
    EXPECT_FALSE(ImportMusic::instance) << "the popup closed";
    EXPECT_EQ(enginetest::ReadFile(mp3), Mp3Bytes("new music"));
    EXPECT_EQ(enginetest::ReadFile(bin), "new chart");
    EXPECT_EQ(GSetting::ListSong.size(), before.size()) << "the catalogue keeps its rows";
    EXPECT_EQ(GSetting::ListSong[static_cast<std::size_t>(SongItemData::GetIndexByLevel(0))].Path, levelPath);

    // Closing the notice closes the browser and goes to the home tab; a second import replaces
    // the files again.
    NoticeMessage* notice = NoticeMessage::instance.get();
    // Checked before use, since the next lines call through the pointer.
    ASSERT_NE(notice, nullptr);
    notice->BtnCloseSub_Click();
    driver->Seconds(0.6);
    EXPECT_FALSE(FileSelector::Instance->isShowing());
    // New filler tells the second import's bytes from the first's; otherwise a second import that
    // did nothing would pass.
    root.Write("Music/Song.MP3", Mp3Bytes("newer music"));
    Import("Song.MP3");
    EXPECT_EQ(enginetest::ReadFile(mp3), Mp3Bytes("newer music"));
}

// The cases share one test and one home screen, so each round first repairs what the round before
// it damaged.
TEST_F(MusicImport, ARefusedPickLeavesTheSongsFilesAsTheyWere) {
    struct Case {
        const char* name;
        std::string notice;
        // Runs between the popup opening and the import button, so the damage appears only after
        // the file was picked. The import therefore has to check file, size and song when pressed
        // and cannot rely on what the browser saw.
        std::function<void(MusicImport&)> before;
    };
    const Case cases[] = {
        {"a.mp3", "MISSING BIN FILE!", nullptr},
        {"broken.mp3", LocalizationManager::GetString("IMPORT_NOT_MP3"), nullptr},
        {"Song.MP3", "MISSING MP3 FILE!", [](MusicImport& t) { fs::remove(t.root.path() / "Music/Song.MP3"); }},
        {"Song.MP3", LocalizationManager::GetString("IMPORT_TOO_LARGE"),
         [](MusicImport& t) { fs::resize_file(t.root.path() / "Music/Song.MP3", ImportMusic::maxSongBytes + 1); }},
        {"Song.MP3", LocalizationManager::GetString("IMPORT_NO_SONG"),
         [](MusicImport&) { std::erase_if(GSetting::ListSong, [](const Song& s) { return s.Level == 0; }); }},
        // A folder where the chart's copy must go: the copy cannot be written.
        {"Song.MP3", LocalizationManager::GetString("FAILED_LOAD_FOLDER"),
         [](MusicImport& t) { fs::create_directories(t.bin + std::string(ImportMusic::tempSuffix) + "/in"); }},
    };
    // One case erases the level-0 song from the live list, and this copy brings it back for the
    // next round.
    const std::vector<Song> catalogue = GSetting::ListSong;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Puts back a song file that an earlier case deleted or stretched to one byte over the
        // size limit.
        root.Write("Music/Song.MP3", Mp3Bytes("new music"));
        GSetting::ListSong = catalogue;
        OpenBrowser();
        PlayerData::Instance->SetCurrentFolderPath((root.path() / "Music/").string());
        FileSelector::Instance->LoadFolder();
        ASSERT_TRUE(TapRow(c.name));
        ASSERT_TRUE(ImportMusic::instance);
        // An empty function converts to false, so the cases that need no damage skip the call.
        if (c.before) c.before(*this);
        ASSERT_TRUE(driver->Tap(ImportMusic::instance->transform().path() + "/Window/4.BtnImport"));
        driver->Seconds(0.6);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(ImportMusic::instance) << "the popup closed";
        // The blocking folder of the last case carries the temporary suffix and would fail the
        // leftover check, so it goes first. Where nothing is there, the call does nothing.
        fs::remove_all(bin + std::string(ImportMusic::tempSuffix));
        ExpectOldFiles();
        // The notice is closed so that the next round reads its own text and starts without an
        // open one.
        NoticeMessage::instance->BtnCloseSub_Click();
        driver->Seconds(0.6);
    }
}

TEST_F(MusicImport, ClosingThePopupDuringTheCopyLeavesTheSongAsItWas) {
    OpenBrowser();
    PlayerData::Instance->SetCurrentFolderPath((root.path() / "Music/").string());
    FileSelector::Instance->LoadFolder();
    ASSERT_TRUE(TapRow("Song.MP3"));
    ImportMusic* popup = ImportMusic::instance.get();
    ASSERT_NE(popup, nullptr);
    // Called directly and not by a tap, so no frame passes before the close below and the copy is
    // sure to be unfinished.
    popup->BtnImport_Click();
    EXPECT_EQ(popup->lbStatus->text(), "LOADING MP3 FILE...");
    popup->BtnClose_Click();
    // A full second would let a copy that had not been stopped finish, so the old contents
    // afterwards show that closing cancelled it.
    driver->Seconds(1.0);
    EXPECT_FALSE(ImportMusic::instance);
    // Cancelling is silent: neither a success nor a failure notice may appear.
    EXPECT_EQ(Notice(), "");
    ExpectOldFiles();
}

TEST_F(MusicImport, TheDeletePopupRemovesOnlyTheSelectedRow) {
    const int index = SongItemData::GetIndexByLevel(3);
    ASSERT_GE(index, 0);
    // A copy, because the entry is erased from the list while its path and name are still needed
    // below.
    const Song gone = GSetting::ListSong[static_cast<std::size_t>(index)];
    const std::size_t count = GSetting::ListSong.size();
    // The row is named both by index and by path, and both must describe the same song before the
    // popup opens.
    GSetting::SelectedId = index;
    GSetting::SelectedPath = gone.Path;
    ui->ShowPopup(std::string(UISupport::POPUP_DELETE_SONG), 0.0f);
    driver->Seconds(0.6);
    ASSERT_TRUE(DeleteSong::instance);
    EXPECT_EQ(DeleteSong::instance->songName->text(), gone.Name);
    ASSERT_TRUE(driver->Tap(DeleteSong::instance->transform().path() + "/Window/4.BtnDelete"));
    driver->Seconds(0.6);
    EXPECT_FALSE(DeleteSong::instance);
    EXPECT_EQ(GSetting::ListSong.size(), count - 1);
    // A negative index means the path is not in the catalogue.
    EXPECT_LT(SongItemData::GetIndexByPath(gone.Path), 0);
    EXPECT_EQ(RowOf(gone.Path), nullptr) << "the home list is built again";
    // The commas on both sides make the search match a whole field, so a longer path that contains
    // this one does not count.
    EXPECT_EQ(enginetest::ReadFile(fs::path(driver->dataDir()) / GSetting::SONG_CONFIG_FILE).find("," + gone.Path + ","), std::string::npos)
        << "the catalogue is saved without it";
    EXPECT_EQ(enginetest::ReadFile(mp3), "old music") << "files named by a song's path stay";

    // A catalogue rebuilt under the open popup: the row it named is no longer there, nothing goes.
    GSetting::SelectedId = 0;
    ui->ShowPopup(std::string(UISupport::POPUP_DELETE_SONG), 0.0f);
    driver->Seconds(0.6);
    ASSERT_TRUE(DeleteSong::instance);
    // Erasing the first entry moves another song into index 0. A delete that trusted the index
    // alone would now remove that song.
    GSetting::ListSong.erase(GSetting::ListSong.begin());
    // Counted after the erase above, so an equal count at the end means the button itself removed
    // nothing.
    const std::size_t left = GSetting::ListSong.size();
    DeleteSong::instance->BtnDeleteSong_Click();
    driver->Seconds(0.6);
    EXPECT_EQ(GSetting::ListSong.size(), left);
}

} // namespace
