#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the three table files (songs, shop, achievements) share: each lives in the data folder,
// is replaced by its packaged default when missing or unreadable, is read as comma-separated
// rows under a header line and is saved whole. SongItemData, ShopData and AchievementData use it.
class TableFile {
public:
    TableFile() = delete;

    using Rows = std::vector<std::vector<std::string>>;

    // The persistent data folder + "/" + the file name.
    static std::string PathOf(std::string_view fileName);
    // The packaged resource of a table: its base name ("songconfig"), with "_coins" appended while
    // the configuration switch ActiveDiamond is off.
    static std::string DefaultResource(std::string_view base);
    // The packaged default's text; nothing (and a log line) when it is missing.
    static std::optional<std::string> DefaultText(std::string_view base);

    // Copies the packaged default over the file (atomically) and logs its text; the text, or
    // nothing when the default is missing.
    static std::optional<std::string> WriteDefault(std::string_view base, const std::string& path);

    // The file's rows: lines up to the end or the first empty line, the header line skipped, each
    // line split at every ",". Nothing when the file does not exist, cannot be read or holds no row
    // (a damaged file: no save writes an empty table).
    static std::optional<Rows> ReadFileRows(const std::string& path);
    // The packaged text's rows: split at "\n", the header skipped, lines of one cell or none dropped.
    static Rows TextRows(std::string_view text);

    // Replaces the file with the header and one line per row, each ended by "\n", atomically.
    static bool Save(const std::string& path, std::string_view header, const std::vector<std::string>& lines);
};
