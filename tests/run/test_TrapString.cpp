/*
 * Covers both directions of a trap's text form, a time followed by codes with bars between them.
 * Build turns a note list into one string for each group of neighbouring notes that start
 * together, and Parse reads one string back or gives nothing when it is malformed.
 */
#include "run/TrapString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadTestSupport.h"

namespace {

using roadtest::Make;

struct GroupCase {
    const char* what;
    roadtest::Notes notes;
    std::vector<std::string> traps;
};

TEST(TrapString, GroupsNotesThatStartTogetherInListOrder) {
    const GroupCase cases[] = {
        {"three notes at one time", Make({{12.5f, 0}, {12.5f, 1}, {12.5f, 2}}), {"12.5|0|1|2"}},
        {"the list's order of codes is kept", Make({{3.0f, 2}, {3.0f, 0}, {3.0f, 1}}), {"3|2|0|1"}},
        {"a single note", Make({{0.25f, 3}}), {"0.25|3"}},
        {"no notes", {}, {}},
        {"times a millionth apart are one group", Make({{100.0f, 1}, {100.00001f, 4}, {101.0f, 0}}),
         {"100|1|4", "101|0"}},
        {"a later note at an earlier group's time opens a new group", Make({{1.0f, 0}, {2.0f, 1}, {1.0f, 2}}),
         {"1|0", "2|1", "1|2"}},
        {"the time has at most 7 significant digits", Make({{123.456789f, 0}, {0.1f, 1}, {1234567.8f, 2}}),
         {"123.4568|0", "0.1|1", "1234568|2"}},
    };
    for (const GroupCase& c : cases) {
        // Whole lists are compared, so the order of the groups and of the codes within them counts
        // as well as their content.
        EXPECT_EQ(TrapString::Build(c.notes), c.traps) << c.what;
    }
}

TEST(TrapString, ReadsBackTheRoundedTimeAndTheCodes) {
    const std::optional<TrapString> trap = TrapString::Parse(TrapString::Build(Make({{123.456789f, 3}, {123.456789f, 4}}))[0]);
    ASSERT_TRUE(trap);
    // Exact equality holds because the text carries the rounded 123.4568, not the 123.456789 that
    // went in.
    EXPECT_EQ(trap->time, 123.4568f);
    EXPECT_EQ(trap->codes, (std::vector<int>{3, 4}));
    EXPECT_EQ(TrapString::Parse("1e-05|0")->time, 0.00001f);
    for (const char* bad : {"", "|1", "x|1", "1|", "1|a", "1.5|2|"}) EXPECT_FALSE(TrapString::Parse(bad)) << bad;
}

} // namespace
