/*
 * Turns the localization CSV into a key-to-text table for one language and answers text lookups
 * from it. LoadLanguage gets the CSV text and hands it to GetDictionary, which rebuilds the table
 * and then raises OnLanguageChange so that listeners can read the new texts. GetString goes
 * through the shared instance to Lookup, which falls back to the key itself. Awake also publishes
 * LoadLanguage through DataLinks, and OnDestroy withdraws it.
 */
#include "data/LocalizationManager.h"

#include "data/CSVReader.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <algorithm>
#include <array>

namespace {

// The UTF-8 forms of the non-ASCII white space characters.
constexpr std::array<std::string_view, 19> kUnicodeSpaces{
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// Gives the byte length of the white space character starting at this position, or ending just
// before it when fromEnd is set; 0 means none. Trim advances by this length, so a multi-byte space
// is never cut in half: U+3000 counts as 3 bytes.
std::size_t SpaceAt(std::string_view text, std::size_t at, bool fromEnd) {
    const auto matches = [&](std::string_view space) {
        if (fromEnd) return at >= space.size() && text.substr(at - space.size(), space.size()) == space;
        return text.substr(at, space.size()) == space;
    };
    const char c = fromEnd ? (at > 0 ? text[at - 1] : '\0') : (at < text.size() ? text[at] : '\0');
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    for (const auto space : kUnicodeSpaces) {
        if (matches(space)) return space.size();
    }
    return 0;
}

std::string LineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A cell spells a line break as a backslash followed by n; the pair becomes one newline. A
        // backslash at the very end, or before another character, is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

int LocalizationManager::LanguageChangeEvent::Add(Handler handler) {
    // Ids only count up, so removing an id a second time cannot drop another handler.
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void LocalizationManager::LanguageChangeEvent::Remove(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void LocalizationManager::LanguageChangeEvent::Raise() {
    // Handlers may add or remove entries while running, which would invalidate a direct iteration.
    // Going by a snapshot of ids skips the ones removed meanwhile and leaves newly added ones for
    // the next Raise.
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    for (const int id : ids) {
        const auto found = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& e) { return e.first == id; });
        if (found == handlers_.end()) continue;
        Handler handler = found->second;  // a copy: the handler may remove itself
        if (handler) handler();
    }
}

void LocalizationManager::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The hook finds the instance at call time instead of capturing this, so it does nothing once
    // the handle is empty.
    DataLinks::LoadLanguage = [](Language language) {
        if (LocalizationManager* manager = instance.get()) manager->LoadLanguage(language);
    };
}

void LocalizationManager::OnDestroy() {
    // Only the current instance withdraws the hook; a duplicate being destroyed leaves it working.
    if (instance.get() == this) DataLinks::LoadLanguage = nullptr;
}

void LocalizationManager::LoadLanguage(Language language) {
    std::string text;
    // A set languageData takes precedence even when it returns empty text. With neither source,
    // GetDictionary still runs on empty text.
    if (languageData) {
        text = languageData();
    } else if (auto packaged = Resources::LoadText("Localization")) {
        text = std::move(*packaged);
    }
    GetDictionary(text, ToName(language));
}

std::string LocalizationManager::Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t n = SpaceAt(text, begin, false);
        if (n == 0) break;
        begin += n;
    }
    // Stopping at begin makes text of white space alone come out empty.
    while (end > begin) {
        const std::size_t n = SpaceAt(text, end, true);
        if (n == 0) break;
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string LocalizationManager::GetString(std::string_view key) {
    if (const LocalizationManager* manager = instance.get()) return manager->Lookup(key);
    return std::string(key);
}

std::string LocalizationManager::Lookup(std::string_view key) const {
    // Before the first load the key comes back unchanged. After it, a missing key has its
    // underscores replaced, so an unlisted GAME_OVER reads "GAME OVER".
    if (!localizedText) return std::string(key);
    const auto found = localizedText->find(std::string(key));
    if (found != localizedText->end()) return found->second;
    std::string readable(key);
    std::replace(readable.begin(), readable.end(), '_', ' ');
    return readable;
}

void LocalizationManager::GetDictionary(std::string_view csvText, std::string langID) {
    if (langID.empty()) langID = PlayerData::Instance ? ToName(PlayerData::Instance->Language) : defaultLanguage;
    // The old table goes first, so texts of the previous language never remain, even if the new
    // CSV proves unusable.
    localizedText.emplace();
    supportedList.clear();

    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(csvText, true);
    std::size_t keyColumn = 0;
    // Adding 1 on the left, not subtracting on the right, keeps an unsigned count of 0 from
    // wrapping round.
    for (std::size_t column = 0; column + 1 < grid.columns(); ++column) {
        const std::string* cell = grid.Find(column, 0);
        if (!cell) continue;
        const std::string header = Trim(*cell);
        if (header.empty()) continue;
        supportedList.push_back(header);
        if (header == defaultKey) keyColumn = column;
    }

    const auto position = [&](const std::string& name) -> std::optional<std::size_t> {
        const auto found = std::find(supportedList.begin(), supportedList.end(), name);
        if (found == supportedList.end()) return std::nullopt;
        return static_cast<std::size_t>(found - supportedList.begin());
    };
    std::optional<std::size_t> languageColumn = position(langID);
    if (!languageColumn) {
        Debug::LogWarning("LocalizationManager: no column " + langID + "; using " + defaultLanguage);
        languageColumn = position(defaultLanguage);
    }

    if (languageColumn && *languageColumn < grid.columns()) {
        const std::size_t lines = grid.rows() - 1;
        for (std::size_t row = 0; row < lines; ++row) {
            const std::string* key = grid.Find(keyColumn, row);
            // A row without a key is ignored. A missing text cell leaves its key out, so Lookup
            // falls back to the readable key, while a present but empty cell is stored as empty
            // text.
            if (!key || key->empty()) continue;
            const std::string* text = grid.Find(*languageColumn, row);
            if (!text) continue;
            const auto [it, added] = localizedText->insert_or_assign(*key, LineBreaks(*text));
            if (!added) Debug::LogWarning("LocalizationManager: key " + *key + " appears twice; the later row wins");
            (void)it;
        }
    } else {
        Debug::LogError("LocalizationManager: the table has no usable key or language column; texts show their keys");
    }
    // Raised last, when the table is complete, and also after a failure, so listeners refresh
    // either way.
    OnLanguageChange.Raise();
}
