/*
 * Converts achievement rows between split table cells and objects, and back to one line of text.
 * Reading is all or nothing: each typed cell is parsed into an optional first, and a row is built
 * only when all of them hold a value.
 */
#include "core/Achievement.h"

#include "core/SaveText.h"

std::optional<Achievement> Achievement::FromCells(const std::vector<std::string>& cells, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Achievement> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Only missing cells are refused; cells past the sixth are ignored.
    if (cells.size() < CellCount) {
        return fail("an achievement row needs 6 cells, this one has " + std::to_string(cells.size()));
    }
    const auto id = SaveText::ParseInt(cells[0]);
    const auto condition = SaveText::ParseEnum<AchievementType>(cells[2]);
    const auto value = SaveText::ParseInt(cells[3]);
    const auto earnType = SaveText::ParseEnum<Currency>(cells[4]);
    const auto earn = SaveText::ParseInt(cells[5]);
    if (!id || !condition || !value || !earnType || !earn) {
        return fail("unreadable achievement row \"" + SaveText::Join(cells, ',') + "\"");
    }
    Achievement row;
    row.Id = *id;
    row.Name = cells[1];
    row.Condition = *condition;
    row.ConditionValue = *value;
    row.EarnType = *earnType;
    row.Earn = *earn;
    return row;
}

// Cells follow the order of CsvHeader, so a default row gives "0,,FIRST_CONNECT_SOCIAL,0,NONE,0".
std::string Achievement::ToCsvLine() const {
    return SaveText::Join({std::to_string(Id), Name, ToName(Condition), std::to_string(ConditionValue),
                           ToName(EarnType), std::to_string(Earn)},
                          ',');
}
