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
    // than there are lines; a cell that no line fills is missing (nullopt).
    class Grid {
    public:
        Grid(std::size_t columns, std::size_t rows)
            : columns_(columns), rows_(rows), cells_(columns * rows) {}
        std::size_t columns() const { return columns_; }
        std::size_t rows() const { return rows_; }
        const std::optional<std::string>& At(std::size_t column, std::size_t row) const {
            return cells_[column * rows_ + row];
        }
        void Set(std::size_t column, std::size_t row, std::string text) { cells_[column * rows_ + row] = std::move(text); }

    private:
        std::size_t columns_;
        std::size_t rows_;
        std::vector<std::optional<std::string>> cells_;
    };

    // The second form of splitting: on any of these, with empty pieces dropped and no quoting.
    static constexpr std::string_view PlainSeparators = ",;\t";

    // `useCommas` selects the cell rules above; without it lines are split on PlainSeparators.
    static Grid SplitCsvGrid(std::string_view text, bool useCommas);
    // One line's cells (quotes of quoted cells removed, doubled quotes left as they are).
    static std::vector<std::string> SplitCsvLine(std::string_view line, bool useCommas);
};
