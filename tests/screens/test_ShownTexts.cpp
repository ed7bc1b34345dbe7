#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "core/Language.h"
#include "data/LanguageChoice.h"
#include "services/FrameworkAdsManager.h"
#include "platform/engine/EngineObject.h"
#include "platform/ui/Text.h"

namespace {

using hometest::HomeTest;

// The packaged localization table: each key with its words in each language, by column.
std::map<std::string, std::vector<std::string>> LocalizationTable() {
    std::map<std::string, std::vector<std::string>> table;
    std::ifstream in(std::string(SONGROAD_SOURCE_DIR) + "/assets/Localization.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        if (fields.size() > 1) table[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
    }
    return table;
}

// The lines of every text over the scene (the popups, the header, a video) that read as a key
// where the language has other words for it.
std::set<std::string> KeysShown(const std::map<std::string, std::vector<std::string>>& table, Language language) {
    const auto column = static_cast<std::size_t>(language);
    std::set<std::string> shown;
    for (const Text* text : GameObject::FindObjectsOfType<Text>()) {
        const std::string path = text->gameObject().transform().path();
        if (path.starts_with("Canvas/")) continue;
        std::istringstream lines(text->text());
        for (std::string line; std::getline(lines, line);) {
            const auto row = table.find(line);
            if (row != table.end() && column < row->second.size() && row->second[column] != line) shown.insert(path + ": " + line);
        }
    }
    return shown;
}

// After start-up, in each language chosen as the language chooser does: the popups the home screen
// opens by name, the header and a rewarded video show words, never the key they are looked up by.
TEST_F(HomeTest, NoShownTextIsALocalizationKeyInAnyLanguage) {
    const auto table = LocalizationTable();
    ASSERT_GT(table.size(), 50u);
    EnterHome();
    auto& videos = com::Norv::ZevizeZodud::AdsManager::Instance();
    for (const auto& [language, name] : EnumNames<Language>::table) {
        SCOPED_TRACE(name);
        LanguageChoice::SelectLanguage(language);
        for (const char* popup : {"PauseGame", "RateUs", "Credit", "ChooseLanguage"}) ui->ShowPopup(popup, 0.0f);
        ASSERT_TRUE(videos.ShowRewardAds());
        driver->Seconds(1.0);
        EXPECT_EQ(KeysShown(table, language), std::set<std::string>{});
        // The video watched to its end; every popup gone before the next language.
        driver->Seconds(5.0);
        if (GameObject* popups = ui->popupParent.get()) {
            for (int k = 0; k < popups->transform().childCount(); ++k) EngineObject::Destroy(popups->transform().GetChild(k).gameObject());
        }
        driver->Frames(2);
    }
}

} // namespace
