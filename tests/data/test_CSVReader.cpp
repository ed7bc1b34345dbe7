/*
 * Pins down how CSV text is cut up, first one line at a time and then as a whole text. The table
 * of line cases feeds one parameterized test, which compares raw cells with their doubled quotes
 * still in them. The grid tests then cover what comes on top of that: splitting at line feeds,
 * making doubled quotes single, the size of the grid and cells that were never filled. A true
 * second argument makes the comma the separator and gives quotes a meaning; false takes the looser
 * splitting.
 */
#include "data/CSVReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::string>;

// One row of the table: the name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
struct LineCase {
    const char* name;
    std::string line;
    Cells cells;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of a dump of the object's bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// One line's cells, before doubled quotes are made single.
const LineCase kLines[] = {
    {"PlainCells", "a,b,c", {"a", "b", "c"}},
    {"TwoCommasMakeAnEmptyCell", "a,,b", {"a", "", "b"}},
    {"LeadingCommaMakesAnEmptyCell", ",a", {"", "a"}},
    {"TrailingCommaAddsNothing", "a,", {"a"}},
    {"CarriageReturnAtTheEndAddsAnEmptyCell", "a,b\r", {"a", "b", ""}},
    {"CarriageReturnAfterACommaAddsOneEmptyCell", "a,\r", {"a", ""}},
    {"CarriageReturnInsideALineSplitsIt", "a\rb", {"a", "", "b"}},
    {"QuotedCellKeepsItsComma", "\"a,b\",c", {"a,b", "c"}},
    {"QuotedCellKeepsDoubledQuotes", "\"x, \"\"y\"\"\",z", {"x, \"\"y\"\"", "z"}},
    {"QuotedCellKeepsACarriageReturn", "\"a\r\",b", {"a\r", "b"}},
    {"TextAfterTheClosingQuoteIsANewCell", "\"a\"b,c", {"a", "b", "c"}},
    {"TwoQuotesAloneArePlain", "\"\",x", {"\"\"", "x"}},
    {"UnclosedQuoteIsPlainUpToTheComma", "\"abc,d", {"\"abc", "d"}},
    {"UnclosedQuoteClosesOnTheLastDoubledPair", "\"a\"\"", {"a", "\""}},
    {"QuoteInsideAPlainCellStays", "say \"hi\",x", {"say \"hi\"", "x"}},
    {"SpacesStayInCells", " a , b ", {" a ", " b "}},
    {"EmptyLineHasNoCells", "", {}},
    {"Utf8PassesThrough", "Key,한국어,ไทย", {"Key", "한국어", "ไทย"}},
};

class SplitCsvLineTest : public ::testing::TestWithParam<LineCase> {};

// The subtle cases turn on the end of the line: "a," gives one cell, but "a,b\r" gives a third,
// empty one. In the four characters quote, a, quote, quote, the second quote closes the cell a and
// the last one is left as a cell of its own.
TEST_P(SplitCsvLineTest, Cells) {
    EXPECT_EQ(CSVReader::SplitCsvLine(GetParam().line, true), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitCsvLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// In this mode a semicolon and a tab separate as well as a comma, and the empty piece between two
// commas vanishes, so a column's position is not kept.
TEST(SplitCsvLine, WithoutCommasSplitsOnEverySeparatorAndDropsEmptyPieces) {
    EXPECT_EQ(CSVReader::SplitCsvLine("a;b,,c\td;", false), (Cells{"a", "b", "c", "d"}));
    // Quotes do not group here: the comma inside them still splits, and each half keeps its quote
    // character.
    EXPECT_EQ(CSVReader::SplitCsvLine("\"a,b\"", false), (Cells{"\"a", "b\""}));
}

// Reads one column from top to bottom, spare row included. At takes the column before the row, and
// an unfilled cell comes back as nullopt, which differs from an empty string.
std::vector<std::optional<std::string>> Column(const CSVReader::Grid& grid, std::size_t column) {
    std::vector<std::optional<std::string>> cells;
    for (std::size_t row = 0; row < grid.rows(); ++row) cells.push_back(grid.At(column, row));
    return cells;
}

// Two lines with at most two cells give 3 by 3, one more than needed each way. The second line has
// a single cell, so column 1 is missing in row 1 as well as in the spare row.
TEST(SplitCsvGrid, HasASpareColumnAndRowAndLeavesUnfilledCellsMissing) {
    const auto grid = CSVReader::SplitCsvGrid("a,b\nc", true);
    ASSERT_EQ(grid.columns(), 3u);
    ASSERT_EQ(grid.rows(), 3u);
    EXPECT_EQ(Column(grid, 0), (std::vector<std::optional<std::string>>{"a", "c", std::nullopt}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::optional<std::string>>{"b", std::nullopt, std::nullopt}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::optional<std::string>>(3, std::nullopt)));
}

TEST(SplitCsvGrid, AFinalLineFeedAddsAnEmptyLine) {
    const auto grid = CSVReader::SplitCsvGrid("k,v\n", true);
    EXPECT_EQ(grid.columns(), 3u);
    EXPECT_EQ(grid.rows(), 3u);
    // The empty line after the line feed has no cells at all, so its first cell is missing, not
    // empty.
    EXPECT_FALSE(grid.At(0, 1).has_value());
}

// Without the C++ escapes, the third cell is two quotes and the fourth is four. Both end as one
// quote: the pair counts as plain text and is halved, while the four lose their outer quotes first
// and then halve.
TEST(SplitCsvGrid, DoubledQuotesBecomeSingleInQuotedAndPlainCells) {
    const auto grid = CSVReader::SplitCsvGrid("\"x, \"\"y\"\"\",a\"\"b,\"\",\"\"\"\"", true);
    EXPECT_EQ(grid.At(0, 0), "x, \"y\"");
    EXPECT_EQ(grid.At(1, 0), "a\"b");
    EXPECT_EQ(grid.At(2, 0), "\"");
    EXPECT_EQ(grid.At(3, 0), "\"");
}

TEST(SplitCsvGrid, ALineFeedInsideQuotesStillEndsTheLine) {
    // Texts that need a line break write it as a backslash and n; a real one splits the row.
    const auto grid = CSVReader::SplitCsvGrid("K,\"two\nlines\",x", true);
    // Each half is split by itself, so the opening quote finds no partner on its line and stays in
    // the text as a plain character.
    ASSERT_EQ(grid.rows(), 3u);
    EXPECT_EQ(grid.At(1, 0), "\"two");
    EXPECT_EQ(grid.At(0, 1), "lines\"");
    EXPECT_EQ(grid.At(1, 1), "x");
}

TEST(SplitCsvGrid, CrLfLinesGetTheirExtraEmptyCellAndNoCarriageReturnInTexts) {
    const auto grid = CSVReader::SplitCsvGrid("Key,English\r\nA,Alpha\r\n", true);
    // The carriage return gives each filled line a third, empty cell; with the spare column that
    // makes four.
    EXPECT_EQ(grid.columns(), 4u);
    EXPECT_EQ(grid.At(1, 1), "Alpha");
    EXPECT_EQ(grid.At(2, 1), "");
}

TEST(SplitCsvGrid, OneHugeLineAmongManyCostsOnlyItsOwnCells) {
    // A damaged download: 100000 empty cells on one line, 50000 short lines. A dense grid would
    // need five billion cells.
    std::string text(100000, ',');
    for (int i = 0; i < 50000; ++i) text += "\nk,v";
    const auto grid = CSVReader::SplitCsvGrid(text, true);
    // The trailing comma adds nothing, so 100000 commas make 100000 cells, plus the spare column.
    // Rows are the long line, 50000 short ones and the spare, 50002 in all, which makes row 50000
    // the last filled one.
    EXPECT_EQ(grid.columns(), 100001u);
    EXPECT_EQ(grid.rows(), 50002u);
    EXPECT_EQ(grid.At(1, 50000), "v");
    EXPECT_FALSE(grid.At(5, 50000).has_value());
}

// Even with no text the spare column and row exist: 0 + 1 columns and 1 + 1 rows.
TEST(SplitCsvGrid, EmptyTextIsOneEmptyLine) {
    const auto grid = CSVReader::SplitCsvGrid("", true);
    EXPECT_EQ(grid.columns(), 1u);
    EXPECT_EQ(grid.rows(), 2u);
    EXPECT_FALSE(grid.At(0, 0).has_value());
}

} // namespace
