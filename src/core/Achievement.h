#pragma once
#include "core/AchievementType.h"
#include "core/Currency.h"

#include <optional>
#include <string>
#include <vector>

// One achievement row: the counter it watches, the value that reaches it and its reward. The
// achievement table (GSetting::ListAchievement) holds them; the counters and the achievement
// windows read them.
class Achievement {
public:
    int Id = 0;
    std::string Name;
    AchievementType Condition = AchievementType::FIRST_CONNECT_SOCIAL;
    int ConditionValue = 0;
    Currency EarnType = Currency::NONE;
    int Earn = 0;

    static constexpr const char* CsvHeader = "Id,Name,Condition,ConditionValue,EarnType,Earn";
    static constexpr std::size_t CellCount = 6;

    // A row of the achievement table; nothing (the reason in `error`) when a cell fails or cells are missing.
    static std::optional<Achievement> FromCells(const std::vector<std::string>& cells, std::string* error = nullptr);
    std::string ToCsvLine() const;
};
