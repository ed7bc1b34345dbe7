/*
 * Finds, reads and writes the comma-separated tables in the data folder. When ReadFileRows returns
 * nothing, the caller is expected to turn to the packaged table, through WriteDefault for the file
 * and DefaultText with TextRows for the content. Both take their resource name from
 * DefaultResource, so the file and the loaded rows come from the same variant as long as the
 * switch does not change in between.
 */
#include "data/TableFile.h"

#include "platform/store/AtomicFile.h"
#include "core/SaveText.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

#include <filesystem>

std::string TableFile::PathOf(std::string_view fileName) {
    std::string path = Application::persistentDataPath();
    // No data folder yet (a tool, a test without one): the working folder, never the root.
    if (path.empty()) return std::string(fileName);
    if (!path.ends_with('/')) path += '/';
    path += fileName;
    return path;
}

std::string TableFile::DefaultResource(std::string_view base) {
    std::string name(base);
    if (!RemoteCfg::GetBool(RemoteKey::ActiveDiamond)) name += "_coins";
    return name;
}

std::optional<std::string> TableFile::DefaultText(std::string_view base) {
    const std::string name = DefaultResource(base);
    auto text = Resources::LoadText(name);
    if (!text) Debug::LogError("The packaged table " + name + " is missing");
    return text;
}

std::optional<std::string> TableFile::WriteDefault(std::string_view base, const std::string& path) {
    auto text = DefaultText(base);
    if (!text) return std::nullopt;
    Debug::Log(*text);
    AtomicFile::Write(path, *text);
    return text;
}

std::optional<TableFile::Rows> TableFile::ReadFileRows(const std::string& path) {
    std::error_code ec;
    // With the error code passed in, a failed check yields false instead of throwing, and counts
    // as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto text = AtomicFile::Read(path);
    if (!text) return std::nullopt;
    Rows rows;
    std::string_view rest(*text);
    bool header = true;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline is taken whole, and the emptied rest ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Done before the empty test, so a blank line ending in "\r\n" also ends the table, and no
        // "\r" stays in a row's last cell.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) break;
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(SaveText::Split(line, ','));
    }
    // Our saves never write a table without rows, so such a file is damaged.
    if (rows.empty()) {
        Debug::LogError("The table " + path + " holds no rows");
        return std::nullopt;
    }
    return rows;
}

TableFile::Rows TableFile::TextRows(std::string_view text) {
    Rows rows;
    const auto lines = SaveText::Split(text, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto cells = SaveText::Split(lines[i], ',');
        // This drops the blank piece after a final newline. A blank line in the middle is passed
        // over too, whereas ReadFileRows stops at one.
        if (cells.size() > 1) rows.push_back(std::move(cells));
    }
    return rows;
}

bool TableFile::Save(const std::string& path, std::string_view header, const std::vector<std::string>& lines) {
    std::string text(header);
    text += '\n';
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return AtomicFile::Write(path, text);
}
