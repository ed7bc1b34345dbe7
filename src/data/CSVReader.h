#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits the translation table's comma-separated text into a grid of cells. Lines end at each
// line feed only (a carriage return stays on its line); each line is cut, left to right, into
// empty, quoted ("...", with "" for a quote inside) or plain cells, each followed by at most one
// comma; doubled quotes then become single ones in every cell. Called by LocalizationManager.
class CSVReader {
public:
    // Cells indexed [column][row]. One column more than the longest line has cells, one row more
    // than there are lines; a cell that no line fills is missing (nullopt). Each line keeps only
    // its own cells, so one very long line in a damaged file costs no more than its own text.
    class Grid {
    public:
        Grid(std::vector<std::vector<std::string>> lines, std::size_t columns)
            : lines_(std::move(lines)), columns_(columns) {}
        std::size_t columns() const { return columns_; }
        std::size_t rows() const { return lines_.size() + 1; }
        std::optional<std::string> At(std::size_t column, std::size_t row) const {
            if (row >= lines_.size() || column >= lines_[row].size()) return std::nullopt;
            return lines_[row][column];
        }
        // The cell without a copy; nullptr when missing.
        const std::string* Find(std::size_t column, std::size_t row) const {
            if (row >= lines_.size() || column >= lines_[row].size()) return nullptr;
            return &lines_[row][column];
        }

    private:
        std::vector<std::vector<std::string>> lines_;
        std::size_t columns_;
    };

    // The second form of splitting: on any of these, with empty pieces dropped and no quoting.
    static constexpr std::string_view PlainSeparators = ",;\t";

    // `useCommas` selects the cell rules above; without it lines are split on PlainSeparators.
    static Grid SplitCsvGrid(std::string_view text, bool useCommas);
    // One line's cells (quotes of quoted cells removed, doubled quotes left as they are).
    static std::vector<std::string> SplitCsvLine(std::string_view line, bool useCommas);
};
