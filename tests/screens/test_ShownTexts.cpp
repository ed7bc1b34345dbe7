#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "core/Language.h"
#include "economy/FrameworkAdsManager.h"
#include "platform/engine/EngineObject.h"
#include "platform/ui/Text.h"

namespace {

using hometest::HomeTest;

// Every key of the packaged localization table.
std::set<std::string> LocalizationKeys() {
    std::set<std::string> keys;
    std::ifstream in(std::string(SONGROAD_SOURCE_DIR) + "/assets/Localization.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::string key = line.substr(0, line.find(','));
        if (!key.empty()) keys.insert(key);
    }
    return keys;
}

// The lines of every text on screen outside the home scene's own canvas (the popups, the header,
// a video) that read as a key instead of its words.
std::set<std::string> KeysShown(const std::set<std::string>& keys) {
    std::set<std::string> shown;
    for (const Text* text : GameObject::FindObjectsOfType<Text>()) {
        if (text->gameObject().transform().path().starts_with("Canvas/")) continue;
        std::istringstream lines(text->text());
        for (std::string line; std::getline(lines, line);) {
            if (keys.contains(line)) shown.insert(text->gameObject().transform().path() + ": " + line);
        }
    }
    return shown;
}

// After start-up, in each language: the popups the home screen opens by name and a rewarded video
// each show words, never the key they are looked up by.
TEST_F(HomeTest, NoShownTextIsALocalizationKeyInAnyLanguage) {
    const std::set<std::string> keys = LocalizationKeys();
    ASSERT_GT(keys.size(), 50u);
    EnterHome();
    auto& videos = com::Norv::ZevizeZodud::AdsManager::Instance();
    for (const auto& [language, name] : EnumNames<Language>::table) {
        SCOPED_TRACE(name);
        data->SetLanguage(language);
        for (const char* popup : {"PauseGame", "RateUs", "Credit", "ChooseLanguage"}) ui->ShowPopup(popup, 0.0f);
        ASSERT_TRUE(videos.ShowRewardAds());
        driver->Seconds(1.0);
        EXPECT_EQ(KeysShown(keys), std::set<std::string>{});
        // The video watched to its end; every popup gone before the next language.
        driver->Seconds(5.0);
        if (GameObject* popups = ui->popupParent.get()) {
            for (int k = 0; k < popups->transform().childCount(); ++k) EngineObject::Destroy(popups->transform().GetChild(k).gameObject());
        }
        driver->Frames(2);
    }
}

} // namespace
