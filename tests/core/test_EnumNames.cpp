/*
 * Pins the text and number of every member of five enumerations in both directions: name to value
 * with FromName, value to name with ToName. ExpectExactly walks a full expected list for one
 * enumeration, and the later tests probe text and numbers that belong to no member. Because the
 * numbers are saved, a change that makes a test here fail also changes how existing data reads.
 */
#include "core/Currency.h"
#include "core/GameMode.h"
#include "core/Language.h"
#include "core/LineMode.h"
#include "core/ShopType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Named = std::vector<std::pair<std::string, int>>;

// The numbers are saved and compared, the names are stored in tables: both are fixed.
template <class E>
void ExpectExactly(const Named& expected) {
    // The loop visits only the expected names, so this size check is what catches a member added
    // to the table but not listed here.
    ASSERT_EQ(EnumNames<E>::table.size(), expected.size());
    for (const auto& [name, number] : expected) {
        SCOPED_TRACE(name);
        const auto parsed = FromName<E>(name);
        // On failure this leaves the helper before the empty optional is dereferenced.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(static_cast<int>(*parsed), number);
        EXPECT_EQ(ToName(static_cast<E>(number)), name);
        EXPECT_TRUE(IsDefined(static_cast<E>(number)));
    }
}

TEST(EnumNames, EveryMemberHasItsFixedNameAndNumber) {
    // Currency has gaps at 5, 10 and 11, so a number is not a position in the list.
    ExpectExactly<Currency>({{"NONE", 0}, {"GOLD", 1}, {"DIAMOND", 2}, {"LIVE", 3}, {"ADS", 4}, {"LIVE24H", 6},
                             {"ROAD", 7}, {"SONG", 8}, {"BALL", 9}, {"AV", 12}, {"COMING_SOON", 13},
                             {"NOTE", 14}, {"EVENT", 15}, {"STAR", 16}});
    ExpectExactly<ShopType>({{"NONE", 0}, {"BALL", 1}, {"ROAD", 2}, {"TREASURE", 3}, {"FREE", 4},
                             {"GOLD", 5}, {"DIAMON", 6}, {"LIVE", 7}});
    ExpectExactly<GameMode>({{"NORMAL", 0}, {"MY_SONG", 1}});
    ExpectExactly<LineMode>({{"THREE", 0}, {"FOUR", 1}});
    ExpectExactly<Language>({{"English", 0}, {"Spanish", 1}, {"French", 2}, {"German", 3}, {"Korean", 4},
                             {"Russian", 5}, {"Japanese", 6}, {"Portuguese", 7}, {"Vietnamese", 8},
                             {"Indonesian", 9}, {"ChineseSimplified", 10}, {"ChineseTraditional", 11},
                             {"Thai", 12}, {"Bengali", 13}, {"Turkish", 14}});
}

TEST(EnumNames, TextThatIsNoMemberNameDoesNotParse) {
    // A table cell with an unknown name is a failed row, never a silent NONE.
    for (const char* text : {"", "gold", "Gold", " GOLD", "GOLD\r", "5", "DIAMON", "LIVE24", "NONE "}) {
        // Matching is exact, with no trimming, case folding or numbers; SaveText::ParseEnum is the
        // lenient reader.
        EXPECT_FALSE(FromName<Currency>(text).has_value()) << '"' << text << '"';
    }
    EXPECT_FALSE(FromName<ShopType>("DIAMOND").has_value());  // the shop spells it DIAMON
    EXPECT_FALSE(FromName<Language>("english").has_value());
}

TEST(EnumNames, ValuesWithoutAMemberAreNamedByTheirNumber) {
    // 5 falls in the gap between ADS (4) and LIVE24H (6).
    EXPECT_EQ(ToName(static_cast<Currency>(5)), "5");
    EXPECT_FALSE(IsDefined(static_cast<Currency>(5)));
    EXPECT_FALSE(IsDefined(static_cast<Language>(15)));
    EXPECT_FALSE(IsDefined(static_cast<Language>(-1)));
}

} // namespace
