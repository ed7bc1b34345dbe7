// Checks the packaged translation table through the game's own reader: every language column
// is found and complete, and every key that the game's code and templates name is in it.
#include "../platform/TempDir.h"
#include "core/Language.h"
#include "data/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SONGROAD_SOURCE_DIR;

using enginetest::ReadFile;

// Literal keys looked up in code: LocalizationManager::GetString("...") and ChangeKey("...").
std::set<std::string> KeysInCode(const std::string& source) {
    // The literal must be the whole argument, up to the closing bracket, so a key put together at
    // run time is not collected. The raw string needs its own delimiter because the pattern
    // contains a bracket followed by a quote.
    static const std::regex lookup(R"re((?:LocalizationManager\s*::\s*GetString|ChangeKey)\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), lookup); it != std::sregex_iterator(); ++it) {
        // Takes the characters between the quotes as they stand in the source; escapes are not
        // resolved.
        keys.insert((*it)[1].str());
    }
    return keys;
}

// Keys of LocalizedText components anywhere in a template or scene.
void KeysInTemplate(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.value("type", "") == "LocalizedText" && node.contains("key") && node["key"].is_string()) {
            keys.insert(node["key"].get<std::string>());
        }
        // Goes on into the children even when the node itself matched, so nested components are
        // found too. Strings and numbers match neither branch and end the recursion.
        for (const auto& [name, child] : node.items()) KeysInTemplate(child, keys);
    } else if (node.is_array()) {
        for (const auto& child : node) KeysInTemplate(child, keys);
    }
}

// (key, where) for every literal key of src/ and assets/.
std::vector<std::pair<std::string, std::string>> UsedKeys() {
    std::vector<std::pair<std::string, std::string>> used;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const auto& key : KeysInCode(ReadFile(entry.path()))) {
            used.emplace_back(key, fs::relative(entry.path(), kRoot).string());
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets")) {
        if (entry.path().extension() != ".json") continue;
        // The last argument turns exceptions off, so a file that does not parse comes back as a
        // discarded value and is passed over on the next line.
        const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (json.is_discarded()) continue;
        // Unique within one file only: a key used in two files is listed twice, so a failure names
        // each place.
        std::set<std::string> keys;
        KeysInTemplate(json, keys);
        for (const auto& key : keys) used.emplace_back(key, fs::relative(entry.path(), kRoot).string());
    }
    return used;
}

class LocalizationTableTest : public ::testing::Test {
protected:
    void SetUp() override { csv_ = ReadFile(kRoot / "assets" / "Localization.csv"); }

    // Declared before manager_, which is created during member initialisation and needs the
    // engine.
    Engine engine_;
    LocalizationManager& manager_ = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    std::string csv_;
};

TEST(LocalizationKeyScan, FindsLookupsAndBoundKeysButNotOtherGetStrings) {
    const std::string source = R"(
        auto a = LocalizationManager::GetString("DOWNLOAD_ERROR");
        label.ChangeKey( "PUSH_1" );
        auto b = node.GetString("prefab");
        auto c = LocalizationManager :: GetString ("QUOTE_\"IN\"");
    )";
    // The third GetString is left out because it lacks the class name, while ChangeKey is accepted
    // on whatever object it is called. The quoted key keeps its backslashes.
    EXPECT_EQ(KeysInCode(source), (std::set<std::string>{"DOWNLOAD_ERROR", "PUSH_1", "QUOTE_\\\"IN\\\""}));
}

TEST_F(LocalizationTableTest, EveryLanguageColumnIsFoundAndHasATextForEveryKey) {
    ASSERT_FALSE(csv_.empty());
    manager_.GetDictionary(csv_, "English");
    // Copied as the reference for the other languages, since each GetDictionary below replaces the
    // table.
    const auto english = *manager_.localizedText;
    // Keeps a nearly empty table from passing, as the inner loop would then have little to check.
    ASSERT_GT(english.size(), 100u);
    // Driven by the enum, so a language added there without a column in the table fails: the
    // lookup of "Key" would return "English" instead of its name.
    for (const auto& entry : EnumNames<Language>::table) {
        const std::string name(entry.name);
        SCOPED_TRACE(name);
        manager_.GetDictionary(csv_, name);
        // The header row maps "Key" to the column's own heading: the column was found, not
        // replaced by English.
        EXPECT_EQ(LocalizationManager::GetString("Key"), name);
        for (const auto& [key, text] : english) {
            const auto found = manager_.localizedText->find(key);
            // An ASSERT because the next lines dereference found; the first missing key therefore
            // ends the whole test, not just this language.
            ASSERT_NE(found, manager_.localizedText->end()) << key;
            EXPECT_FALSE(found->second.empty()) << key;
            EXPECT_EQ(found->second.find('\r'), std::string::npos) << key;
        }
    }
}

TEST_F(LocalizationTableTest, EveryKeyTheGameNamesIsInTheTable) {
    manager_.GetDictionary(csv_, "English");
    const auto used = UsedKeys();
    for (const auto& [key, where] : used) {
        EXPECT_EQ(manager_.localizedText->count(key), 1u) << where << ": key " << key << " is missing from assets/Localization.csv";
    }
}

TEST_F(LocalizationTableTest, EveryListedKeyIsInTheTable) {
    manager_.GetDictionary(csv_, "English");
    std::istringstream list(ReadFile(kRoot / "tools" / "l10n" / "keys.txt"));
    int listed = 0;
    for (std::string line; std::getline(list, line);) {
        // Everything from # on is a remark: "HELLO  # greeting" gives "HELLO". Without a # the
        // position is npos and substr keeps the full line.
        const std::string key = LocalizationManager::Trim(line.substr(0, line.find('#')));
        if (key.empty()) continue;
        ++listed;
        EXPECT_EQ(manager_.localizedText->count(key), 1u) << key;
    }
    // A missing or empty list would otherwise pass without a single key being checked.
    EXPECT_GT(listed, 100);
}

} // namespace
