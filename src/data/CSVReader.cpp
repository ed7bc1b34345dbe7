#include "data/CSVReader.h"

#include <algorithm>

namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// A quoted cell starting at `at` (a double quote): its content and the position after the
// closing quote. Inside, any character but a quote or two quotes in a row; at least one of them.
// Where the text runs out before a lone closing quote, the cell closes on the first quote of the
// last doubled pair instead (the longest match that still ends on a quote).
bool QuotedCell(std::string_view line, std::size_t at, std::string& content, std::size_t& next) {
    std::size_t pos = at + 1;
    std::size_t items = 0;
    std::size_t lastPair = std::string_view::npos;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            ++pos;
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            lastPair = pos;
            pos += 2;
        } else {
            break;
        }
        ++items;
    }
    std::size_t close = std::string_view::npos;
    if (pos < line.size() && items > 0) {
        close = pos;
    } else if (lastPair != std::string_view::npos && lastPair > at + 1) {
        close = lastPair;
    }
    if (close == std::string_view::npos) return false;
    content.assign(line.substr(at + 1, close - at - 1));
    next = close + 1;
    return true;
}

std::string SingleQuotes(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        out += cell[i];
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line, bool useCommas) {
    std::vector<std::string> cells;
    if (!useCommas) {
        std::size_t pos = 0;
        while (pos < line.size()) {
            const std::size_t end = std::min(line.find_first_of(PlainSeparators, pos), line.size());
            if (end > pos) cells.emplace_back(line.substr(pos, end - pos));
            pos = end + 1;
        }
        return cells;
    }
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (IsBreak(c)) {
            // An empty cell. Before a comma it takes the comma; before a carriage return it takes
            // nothing and the scan moves past the return, which gives a line ending in one an extra
            // empty cell.
            cells.emplace_back();
            ++pos;
            continue;
        }
        std::string content;
        std::size_t next = pos;
        if (c == '"' && QuotedCell(line, pos, content, next)) {
            cells.push_back(std::move(content));
        } else {
            next = pos;
            while (next < line.size() && !IsBreak(line[next])) ++next;
            cells.emplace_back(line.substr(pos, next - pos));
        }
        if (next < line.size() && line[next] == ',') ++next;
        pos = next;
    }
    return cells;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view text, bool useCommas) {
    const std::vector<std::string_view> lines = Lines(text);
    std::vector<std::vector<std::string>> split;
    split.reserve(lines.size());
    std::size_t width = 0;
    for (const std::string_view line : lines) {
        std::vector<std::string> cells = SplitCsvLine(line, useCommas);
        for (std::string& cell : cells) cell = SingleQuotes(cell);
        width = std::max(width, cells.size());
        split.push_back(std::move(cells));
    }
    return Grid(std::move(split), width + 1);
}
