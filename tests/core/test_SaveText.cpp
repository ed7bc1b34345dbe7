/*
 * Fixes the text forms used for saved values and table cells: numbers, separated lists, safe
 * fields and enumeration cells. Parsers answer with an empty optional for text they refuse, so a
 * caller can tell a bad cell from a real 0. Formatting and splitting are checked against their
 * inverses, since saved text has to read back as the same value.
 */
#include "core/Currency.h"
#include "core/SaveText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(SaveText, TimesAndFractionsAreWrittenWithAPointAndNoExponent) {
    // Each case runs both ways, so the text must also parse to exactly the same double; 1e21 is
    // spelled out in all 22 digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1709280000.0, "1709280000"}, {1709280000.25, "1709280000.25"}, {0.5, "0.5"}, {-3.0, "-3"}, {0.0, "0"},
        {1e21, "1000000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveText::FormatDouble(c.value), c.text);
        EXPECT_EQ(SaveText::ParseDouble(c.text), c.value) << c.text;
    }
    // As a double, 33.3f is about 33.2999992, so the text must be the shortest one for a float.
    EXPECT_EQ(SaveText::FormatFloat(33.3f), "33.3");
}

TEST(SaveText, WholeNumbersAllowSpacesAndASignButNothingElse) {
    // A trailing carriage return counts as space, which lets cells from files with CRLF line ends
    // parse. 2147483648 is one past the largest int and is refused, not wrapped.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"42", 42}, {" 42 ", 42}, {"+7", 7}, {"-1", -1}, {"42\r", 42}, {"", std::nullopt}, {"abc", std::nullopt},
        {"4x", std::nullopt}, {"1.0", std::nullopt}, {"2147483648", std::nullopt}, {"++1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveText::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(SaveText, FractionsRefuseCommasAndNonFiniteValues) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5}, {"100", 100.0}, {"1e3", 1000.0}, {" 2.25 ", 2.25}, {"1,5", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveText::ParseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(SaveText, ListsSplitAtEverySeparatorAndJoinBack) {
    // Empty text is one empty cell, not an empty list, so an empty list joined to "" does not
    // split back to an empty list.
    EXPECT_EQ(SaveText::Split("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(SaveText::Split("1|4|7", '|'), (std::vector<std::string>{"1", "4", "7"}));
    // Empty cells are kept, the last one too, so later columns hold their positions.
    EXPECT_EQ(SaveText::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SaveText::Join({"1"}, '|'), "1");
    EXPECT_EQ(SaveText::Join({"1", "4", "7"}, '|'), "1|4|7");
    EXPECT_EQ(SaveText::Join({}, '|'), "");
}

TEST(SaveText, AFieldSafeForARecordHoldsNoSeparatorOrControlCharacter) {
    EXPECT_TRUE(SaveText::IsFieldSafe("Fur Elise"));
    EXPECT_TRUE(SaveText::IsFieldSafe(""));
    // Commas and pipes would split a record; 0x7f counts as a control character as well.
    for (const char* bad : {"a,b", "a|b", "a\nb", "tab\there", "\x7f"}) EXPECT_FALSE(SaveText::IsFieldSafe(bad)) << bad;
}

TEST(SaveText, EnumerationCellsTakeANameOrANumberWithSpacesAround) {
    EXPECT_EQ(SaveText::ParseEnum<Currency>("GOLD"), Currency::GOLD);
    EXPECT_EQ(SaveText::ParseEnum<Currency>(" DIAMOND "), Currency::DIAMOND);
    // Numbers are accepted here, unlike in FromName: 4 is ADS.
    EXPECT_EQ(SaveText::ParseEnum<Currency>("4"), Currency::ADS);
    EXPECT_EQ(SaveText::ParseEnum<Currency>("gold"), std::nullopt);
    EXPECT_EQ(SaveText::ParseEnum<Currency>("GOLDEN"), std::nullopt);
    EXPECT_EQ(SaveText::ParseEnum<Currency>(""), std::nullopt);
}

} // namespace
