/*
 * Ties each interface language to a fixed number and to a name, which the lookups in EnumNames.h
 * translate in both directions.
 */
#pragma once
#include "core/EnumNames.h"

// The interface languages. The name is also the localization table's column heading; the
// player's choice is saved as the number.
enum class Language : int {
    // Saved choices hold these numbers, so existing ones must stay as they are and a new language
    // takes the next free one, 15.
    English = 0,
    Spanish = 1,
    French = 2,
    German = 3,
    Korean = 4,
    Russian = 5,
    Japanese = 6,
    Portuguese = 7,
    Vietnamese = 8,
    Indonesian = 9,
    ChineseSimplified = 10,
    ChineseTraditional = 11,
    Thai = 12,
    Bengali = 13,
    Turkish = 14,
};

template <>
struct EnumNames<Language> {
    // Names must match the column headings letter for letter, since FromName compares exactly.
    static constexpr std::array<EnumName<Language>, 15> table{{
        {Language::English, "English"}, {Language::Spanish, "Spanish"}, {Language::French, "French"},
        {Language::German, "German"}, {Language::Korean, "Korean"}, {Language::Russian, "Russian"},
        {Language::Japanese, "Japanese"}, {Language::Portuguese, "Portuguese"},
        {Language::Vietnamese, "Vietnamese"}, {Language::Indonesian, "Indonesian"},
        {Language::ChineseSimplified, "ChineseSimplified"}, {Language::ChineseTraditional, "ChineseTraditional"},
        {Language::Thai, "Thai"}, {Language::Bengali, "Bengali"}, {Language::Turkish, "Turkish"},
    }};
};
