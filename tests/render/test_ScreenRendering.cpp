// The screen service's windows as a player sees them, drawn through the game's window path (the
// offscreen video driver, the GLES renderer): the game scene's loading screen with its download
// bar, the currency header over a scene, a popup over the run, a notice, and a stand-in window. Each capture is written
// to build/.../screens_<name>.png for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "screens/UISupport.h"

namespace {

namespace fs = std::filesystem;

class Shots {
public:
    explicit Shots(App& app, fs::path data) : app_(app), data_(std::move(data)) {}

    bool StepUntil(const std::function<bool()>& done, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) app_.Step();
        return done();
    }
    void Steps(int frames) {
        for (int k = 0; k < frames; ++k) app_.Step();
    }
    // Captures the next frame to screens_<name>.png beside the tests; the file's path.
    fs::path Capture(const std::string& name) {
        const std::string file = "screens_" + name + ".png";
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(file));
        app_.Step();
        const fs::path out = fs::path(SONGROAD_BIN_DIR) / file;
        std::error_code ec;
        fs::copy_file(data_ / file, out, fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
        return out;
    }

private:
    App& app_;
    fs::path data_;
};

// A picture: many colours, neither blank nor flat.
void ExpectPicture(const fs::path& file) {
    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(file, false, image, error)) << error;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 5) {
        colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 20u) << file << " looks blank or flat";
}

TEST(ScreenRendering, LoadingScreenHeaderPopupAndNoticeAreDrawn) {
    const fs::path data = fs::temp_directory_path() / "songroad-screen-rendering";
    fs::remove_all(data);
    AppOptions options;
    options.folderName = "songroad";
    options.title = "Songroad";
    options.dataDir = data.string();
    options.assetsDir = (fs::path(SONGROAD_BIN_DIR) / "assets").string();
    options.startScene = "Empty";
    options.quiet = true;
    {
        App app(options);
        ASSERT_TRUE(app.Init());
        if (!app.window()) GTEST_SKIP() << "no offscreen window could be opened here";
        SetUpGame(app);
        app.engine().scenes().RegisterBuilder("Empty", [] { GameObject::Create("Empty"); });
        ASSERT_TRUE(PrepareFirstSong(app));
        app.Start();
        Shots shots(app, data);
        UISupport& ui = *UISupport::Instance;
        PlayerData::Instance->SetIntValue("PlayerGold", 12500);

        // The game scene's loading screen while the song's files come.
        ui.TutorialBackground->gameObject().SetActive(true);
        ui.currBackground = ui.TutorialBackground;
        ui.SetTutorialAlpha(1.0f);
        ui.LbDownloading->gameObject().SetActive(true);
        ui.LbLoading->gameObject().SetActive(false);
        ui.SetFillAmount(0.62f);
        ui.header->SetActive(false);
        shots.Steps(2);
        ExpectPicture(shots.Capture("loading"));
        ui.TutorialBackground->gameObject().SetActive(false);

        // The header over the run's scene, and the pause popup over the run.
        app.engine().scenes().RequestLoad("2.Game");
        ASSERT_TRUE(shots.StepUntil([] { return GameController::Instance && GameController::Instance->btnPlay &&
                                                GameController::Instance->btnPlay->activeInHierarchy(); }));
        ui.header->SetActive(true);
        ui.ShowCurrency();
        shots.Steps(2);
        ExpectPicture(shots.Capture("header"));
        ui.header->SetActive(false);
        ui.ShowPopup("PauseGame", 0.0f);
        shots.StepUntil([] { return false; }, 1);
        ExpectPicture(shots.Capture("pause"));

        // A notice in the player's words.
        ui.ShowNoticeMessage(LocalizationManager::GetString("DOWNLOAD_ERROR"));
        shots.StepUntil([] { return false; }, 1);
        ExpectPicture(shots.Capture("notice"));

        // The longest notice: a damaged save was replaced by a new profile.
        Transform& shown = ui.popupParent->transform();
        for (int k = 0; k < shown.childCount(); ++k) GameObject::Destroy(shown.GetChild(k).gameObject());
        ui.ShowNoticeMessage(LocalizationManager::GetString("SAVE_DAMAGED"));
        shots.StepUntil([] { return false; }, 1);
        ExpectPicture(shots.Capture("notice_save_damaged"));

        // A window still to be built, as its stand-in shows it: title, message, buttons, close.
        Transform& popups = ui.popupParent->transform();
        for (int k = 0; k < popups.childCount(); ++k) GameObject::Destroy(popups.GetChild(k).gameObject());
        ui.ShowPopup("RateUs", 0.0f);
        shots.StepUntil([] { return false; }, 1);
        ExpectPicture(shots.Capture("standin"));
    }
    TearDownGame();
    GSetting::ListSong.clear();
    fs::remove_all(data);
}

} // namespace
