#pragma once
#include "core/Language.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Holds the translation table of the current interface language and answers every text lookup:
// `LocalizationManager::GetString("DOWNLOAD_ERROR")`. The table is built from the grid text of
// "Localization.csv" by GetDictionary, at start by the player-data load and again whenever the
// player picks a language; bound texts (LocalizedText) refresh through OnLanguageChange. One
// component, created in the start-up scene and kept across scene loads; a later copy destroys
// its object.
class LocalizationManager : public Component {
public:
    // Handlers run, in the order they were added, after each build of the table.
    class LanguageChangeEvent {
    public:
        using Handler = std::function<void()>;
        // An id for Remove.
        int Add(Handler handler);
        void Remove(int id);
        // Runs the handlers present when it starts; one removed meanwhile is skipped.
        void Raise();
        std::size_t size() const { return handlers_.size(); }

    private:
        std::vector<std::pair<int, Handler>> handlers_;
        int nextId_ = 1;
    };

    static inline Handle<LocalizationManager> instance;

    // Key -> text of the current language; none until the first build.
    std::optional<std::unordered_map<std::string, std::string>> localizedText;
    // Not set by anything.
    bool isReady = false;
    // The non-empty header cells of the grid in column order ("Key" included).
    std::vector<std::string> supportedList;
    std::string defaultLanguage = "English";
    std::string defaultKey = "Key";
    LanguageChangeEvent OnLanguageChange;
    // The translation grid's text (the downloader's LoadLanguageData: the persistent copy or the
    // packaged one). Unset, the packaged resource "Localization" is read.
    std::function<std::string()> languageData;

    // Registers the instance and answers the player data's request to load a language.
    void Awake() override;
    void OnDestroy() override;

    // The current language's text of the key. Before the first build (or with no manager) the
    // key itself; a key the table lacks gives the key with spaces for underscores.
    static std::string GetString(std::string_view key);

    // Builds the table of one language from the grid text, then raises OnLanguageChange.
    // `langID` is a Language name; "" means the player's saved language; a name the header lacks gives
    // the English column.
    void GetDictionary(std::string_view csvText, std::string langID);
    // GetDictionary with the grid text of languageData and the language's name.
    void LoadLanguage(Language language);

    // The lookup on this manager's table.
    std::string Lookup(std::string_view key) const;

    // Surrounding white space removed (ASCII and the Unicode spaces), as header cells are read.
    static std::string Trim(std::string_view text);
};
