// The screens' small services: the screenshot and its share, the more-apps screen, the sprite
// look-up by name, the kept objects and the frame-time label.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "PopupLayer.h"
#include "../platform/MirrorServer.h"
#include "../platform/TempDir.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "economy/FrameworkSocialManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "screens/DontDestroy.h"
#include "screens/FPSDisplay.h"
#include "screens/NoticeMessage.h"
#include "screens/ResourceAtlas.h"
#include "screens/ScreenShot.h"
#include "screens/ShowData.h"

namespace {

namespace fs = std::filesystem;
using enginetest::MirrorServer;
using enginetest::TempDir;
using hometest::HomeTest;

TEST(ScreenShotNames, DatedNamesCarryNoColonOrFolder) {
    const struct {
        // Seconds of a plain date and time with no zone. The last case ends in 59.9 s and expects
        // 59, so the fraction is cut off; rounding it would carry the name over into
        // 01-01-2000_00-00-00.
        double seconds;
        const char* name;
    } cases[] = {
        {WallClock::NaiveSeconds(2026, 12, 26, 15, 30, 5), "26-12-2026_15-30-05_screenshot.png"},
        {WallClock::NaiveSeconds(2024, 2, 29, 0, 0, 0), "29-02-2024_00-00-00_screenshot.png"},
        {WallClock::NaiveSeconds(1999, 12, 31, 23, 59, 59.9), "31-12-1999_23-59-59_screenshot.png"},
    };
    for (const auto& c : cases) {
        const std::string name = ScreenShot::DatedName(c.seconds, "screenshot.png");
        EXPECT_EQ(name, c.name);
        // Checked apart from the exact names, because Windows allows no colon in a file name and a
        // slash or backslash would be read as a folder.
        EXPECT_EQ(name.find_first_of(":/\\"), std::string::npos);
    }
}

TEST(FrameTimeLabel, ShowsMillisecondsAndFrames) {
    // Format takes the length of one frame in seconds: 1/60 s is 16.67 ms, shown with one decimal
    // as 16.7, and its inverse gives the 60 frames.
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.05f), "50.0 ms (20 fps)");
    // A frame time of zero has no inverse, so the label must show 0 fps and not an infinite
    // number.
    EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (0 fps)");
}

TEST(MoreAppsRecord, ReadsTheServiceRecordAndVersions) {
    // One full entry, one whose appName is a number, and one that is a bare string, to show how
    // far a malformed list is still read.
    const auto record = GetData::Parse(R"({"data":[{"appName":"A","appIcon":"https://i.example/a.png","appUrl":"https://a.example",
        "currantAppVersion":"1.2","stableAppVersion":"1.1"},{"appName":7},"junk"],"error":3,"message":"fine"})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error, 3);
    EXPECT_EQ(record->message, "fine");
    // Three entries go in and two come out: the bare string is dropped, while the object with the
    // wrong field type stays in the list.
    ASSERT_EQ(record->data.size(), 2u);
    EXPECT_EQ(record->data[0].appUrl, "https://a.example");
    EXPECT_EQ(record->data[0].currantAppVersion, "1.2");
    EXPECT_EQ(record->data[1].appName, "") << "a field of the wrong type reads as empty";
    // Text that is not JSON and JSON whose root is an array both give no record at all, which a
    // caller can tell from a record with an empty list.
    EXPECT_FALSE(GetData::Parse("<html>"));
    EXPECT_FALSE(GetData::Parse("[1,2]"));

    // A version is read as one decimal number from its start: "1.0.0" stops at the second dot and
    // gives 1.0, and text that does not begin with a number, or is empty, gives 0.
    EXPECT_FLOAT_EQ(ShowData::ReadVersion("1.0.0"), 1.0f);
    EXPECT_FLOAT_EQ(ShowData::ReadVersion("2.15"), 2.15f);
    EXPECT_FLOAT_EQ(ShowData::ReadVersion("v2"), 0.0f);
    EXPECT_FLOAT_EQ(ShowData::ReadVersion(""), 0.0f);
}

class ScreenServices : public HomeTest {
public:
    // The screenshot's notices, in order.
    std::vector<std::string> Notices() const {
        std::vector<std::string> texts;
        // Reads the text from the notices themselves, so a share that raised two of them would
        // give two entries and fail the count.
        for (const NoticeMessage* notice : popuplayer::PopupsOf<NoticeMessage>()) texts.push_back(notice->shownText());
        return texts;
    }
};

TEST_F(ScreenServices, SharingWritesTheScreenToTheDataFolderAndSaysWhere) {
    EnterHome();
    const fs::path file = fs::path(Application::persistentDataPath()) / "screenshot.png";
    // These bytes are no picture, so loading the file later can succeed only if the share has
    // overwritten it; that it exists would prove nothing. The temporary stream closes at the end
    // of the statement, before the share begins.
    std::ofstream(file) << "an old picture";
    // The counter is compared by difference, so the test does not depend on where it starts.
    const int shares = AchievementData::GetInt(AchievementType::SHARE_SONG);
    ScreenShot::Get().ShareScreenshot("subject", "text");
    driver->Seconds(0.5);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(Texture::LoadFile(file)) << "a picture replaced the old file";
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice is the translated line, a line break and the full path of the written file.
    EXPECT_EQ(notices[0], LocalizationManager::GetString("SCREENSHOT_SAVED") + "\n" + file.string());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), shares + 1);
    auto& social = com::Norv::ZevizeZodud::SocialManager::Instance();
    EXPECT_EQ(social.sharesFinished, 1) << "the framework's share was asked";
    // ShareScreenshot takes the subject first and the text second; they must arrive as title and
    // message, not swapped.
    EXPECT_EQ(social.lastShare.message, "text");
    EXPECT_EQ(social.lastShare.title, "subject");

    // A second share counts once more; the capture by pixels writes a dated file beside it.
    ScreenShot::Get().ShareScreenshot("subject", "text");
    driver->Seconds(0.5);
    ScreenShot::Get().Screenshot();
    driver->Seconds(0.5);
    // The capture by pixels counts as a share too: one for the first share, two after the second,
    // three after Screenshot().
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), shares + 3);
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Application::persistentDataPath())) {
        if (entry.path().extension() == ".png") ++pictures;
    }
    // Three captures leave two files, because the second share wrote over screenshot.png and the
    // capture by pixels added a file with a dated name.
    EXPECT_EQ(pictures, 2);
    // Clearing takes both kinds of picture, the one with the fixed name and the dated one.
    ScreenShot::Get().Clear_SavedScreenShots();
    for (const fs::directory_entry& entry : fs::directory_iterator(Application::persistentDataPath())) {
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
    }
}

// The more-apps screen as a scene would hold it: a button template with its picture and text,
// the buttons' parent, the play and update panels.
class MoreApps : public ScreenServices {
public:
    // Builds the whole screen under one root object, so that destroying the root removes all of
    // it. It also points parent, play and update at the new objects, which Buttons() and the
    // checks then read.
    ShowData& MakeScreen(const std::string& url) {
        // Held by the home scene, so that start-up's own hand-over does not take it away.
        EnterHome();
        GameObject& root = GameObject::Create("MoreApps");
        root.AddComponent<Canvas>();
        GameObject& templ = GameObject::Create("Button", &root.transform());
        RectTransform::Of(templ);
        templ.AddComponent<Button>();
        GameObject& picture = GameObject::Create("Icon", &templ.transform());
        RectTransform::Of(picture);
        picture.AddComponent<RawImage>();
        GameObject& caption = GameObject::Create("Label", &templ.transform());
        RectTransform::Of(caption);
        caption.AddComponent<Text>();
        templ.SetActive(false);
        parent = &GameObject::Create("List", &root.transform());
        play = &GameObject::Create("Play", &root.transform());
        update = &GameObject::Create("Update", &root.transform());
        // The screen starts with the play panel shown and the update panel hidden, so a visible
        // update panel must come from the version check.
        update->SetActive(false);
        GameObject& holder = GameObject::Create("ShowData", &root.transform());
        // The holder stays inactive while its component is added and filled in. Switching it on
        // last lets the screen start with its template, panels and address in place, where an
        // active holder would start it with none of them.
        holder.SetActive(false);
        ShowData& screen = holder.AddComponent<ShowData>();
        screen.button = &templ;
        screen.parentObject = parent;
        screen.playpanel = play;
        screen.updatepanel = update;
        screen.jsonURL = url;
        holder.SetActive(true);
        return screen;
    }
    // Writes the list that the server hands out, with the app itself as the first entry carrying
    // the offered version, and on request two other apps, one of them with file addresses for icon
    // and page.
    void Serve(const std::string& version, bool withOther) {
        std::string list = R"({"appName":"Songroad","appIcon":"","appUrl":"https://songroad.example","currantAppVersion":")" + version + R"("})";
        if (withOther) {
            list += R"(,{"appName":"Other Game","appIcon":")" + server.base() + R"(ok/icon.png","appUrl":"https://other.example/page"})";
            list += R"(,{"appName":"Sneaky","appIcon":"file:///etc/passwd","appUrl":"file:///etc/passwd"})";
        }
        site.Write("apps_" + version + ".json", R"({"data":[)" + list + R"(],"error":0,"message":"ok"})");
        // Serve runs once for each case on the same folder, so the icon is already there from the
        // second case on; without the overwrite option copy_file would fail.
        fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "assets/Sprites/files.png", site.path() / "icon.png",
                      fs::copy_options::overwrite_existing);
    }
    int Buttons() const { return parent->transform().childCount(); }

    // Declared before the server, which is constructed from this folder's path and is destroyed
    // before it.
    TempDir site;
    MirrorServer server{site.str()};
    // These three point into the screen made last. They dangle once its root is destroyed, until
    // MakeScreen sets them again.
    GameObject* parent = nullptr;
    GameObject* play = nullptr;
    GameObject* update = nullptr;
};

TEST_F(MoreApps, OtherAppsGetButtonsAndANewerVersionShowsTheUpdatePanel) {
    ASSERT_TRUE(server.running());
    struct Case {
        const char* version;
        bool withOther;
        bool newer;
    };
    // An offered version that is higher, equal and lower: equal and lower ones must both leave the
    // play panel showing.
    for (const Case c : {Case{"1.5", true, true}, Case{"1.0", false, false}, Case{"0.9", false, false}}) {
        SCOPED_TRACE(c.version);
        Serve(c.version, c.withOther);
        // The first part of the path makes the server fail the first request, so a loaded list
        // proves that the screen tried again.
        ShowData& screen = MakeScreen(server.base() + "500-once/apps_" + c.version + ".json");
        driver->Seconds(3.0);
        EXPECT_EQ(screen.attempts, 2) << "the failed first fetch is tried again";
        EXPECT_EQ(update->activeSelf(), c.newer);
        EXPECT_EQ(play->activeSelf(), !c.newer);
        if (c.withOther) {
            // The list has three entries; the first is the app itself and is skipped, which leaves
            // two.
            ASSERT_EQ(Buttons(), 2) << "no button for the app itself";
            GameObject& first = parent->transform().GetChild(0).gameObject();
            EXPECT_EQ(first.GetComponentInChildren<Text>()->text(), "Other Game");
            EXPECT_TRUE(first.GetComponentInChildren<RawImage>()->texture()) << "its icon came";
            EXPECT_FALSE(parent->transform().GetChild(1).gameObject().GetComponentInChildren<RawImage>()->texture())
                << "a file address is not fetched";
            // The exact comparison below needs an empty record, so addresses opened earlier are
            // dropped first.
            SystemLinks::ClearRecorded();
            first.GetComponent<Button>()->Press();
            // This button belongs to the entry with the file address: pressing it must add nothing
            // to the record.
            parent->transform().GetChild(1).gameObject().GetComponent<Button>()->Press();
            EXPECT_EQ(SystemLinks::OpenedAddresses(), (std::vector<std::string>{"https://other.example/page"}));
        } else {
            EXPECT_EQ(Buttons(), 0);
        }
        GameObject::Destroy(screen.transform().root().gameObject());
        driver->Frames(1);
    }
}

TEST_F(MoreApps, AnUnreachableServiceIsTriedAFewTimesAndAFileAddressNever) {
    ShowData& down = MakeScreen(server.base() + "404/apps.json");
    // Long enough for all the tries to be used up; the count must then stand at the limit and not
    // go on rising.
    driver->Seconds(20.0);
    EXPECT_EQ(down.attempts, ShowData::maxAttempts);
    ShowData& local = MakeScreen("file:///etc/hostname");
    driver->Seconds(1.0);
    // The address is refused before a try is counted, so the count stays at zero.
    EXPECT_EQ(local.attempts, 0);
}

TEST_F(ScreenServices, SpritesAreLookedUpByNameAndKeptObjectsSurviveTheScene) {
    EnterHome();
    GameObject& atlasObject = GameObject::Create("Atlas");
    ResourceAtlas& atlas = atlasObject.AddComponent<ResourceAtlas>();
    atlas.defaultSprite = SpriteAtlas::Get("ui/icon_star");
    auto gold = SpriteAtlas::Get("ui/icon_gold");
    // A copy of another sprite under the gold one's name: the two share a name but not an address,
    // so comparing pointers shows which was found. Copying leaves the atlas's own sprite with its
    // name.
    auto other = std::make_shared<Sprite>(*SpriteAtlas::Get("ui/icon_diamond"));
    other->name = gold->name;
    atlas.listSprite = {gold, other};
    EXPECT_EQ(atlas.GetSprite(gold->name), other) << "the last of that name";
    // An unknown name gives the default sprite, not null.
    EXPECT_EQ(atlas.GetSprite("nothing"), atlas.defaultSprite);

    GameObject& kept = GameObject::Create("Kept");
    kept.AddComponent<DontDestroy>();
    // Handles can still be asked once their object is gone, where the references would dangle. The
    // atlas object gets no DontDestroy here, so its survival shows that ResourceAtlas keeps its
    // own object.
    Handle<GameObject> keptHandle(&kept), atlasHandle(&atlasObject);
    driver->LoadScene("2.Game");
    driver->Frames(2);
    EXPECT_TRUE(keptHandle.alive());
    EXPECT_TRUE(atlasHandle.alive());
}

} // namespace
