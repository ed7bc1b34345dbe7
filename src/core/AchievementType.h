/*
 * Gives each achievement counter a fixed number and a text name, so that tables and saves can
 * refer to it by name. The generic lookups in EnumNames.h scan the table below from the top to
 * turn a value into its name or a name into its value. A counter therefore needs both an
 * enumerator and a table row.
 */
#pragma once
#include "core/EnumNames.h"

// The named counters the achievement table keeps (plays, unlocks, login days, home visits of the
// day, event notes and others); each is saved as "achi-" + its name. Achievement rows watch one.
enum class AchievementType : int {
    // Values run from 0 to 26 without gaps. Renaming a member also changes its saved key, so a
    // count stored under the old name would no longer be found.
    FIRST_CONNECT_SOCIAL = 0,
    TURN_ON_NOTIFICATION = 1,
    SHARE_SONG = 2,
    RATE_FIVE_STAR = 3,
    GET_SCORE = 4,
    THREE_STAR = 5,
    TOTAL_STAR = 6,
    OPEN_MYSTERY = 7,
    COLLECT_GOLD = 8,
    UNLOCK_SONG_BY_GOLD = 9,
    UNLOCK_SONG_BY_DIAMOND = 10,
    UNLOCK_SONG_BY_ADS = 11,
    BUY_BALL = 12,
    BUY_ROAD = 13,
    REVIVE = 14,
    TWO_STAR_JINGLE_BELL = 15,
    THREE_STAR_JINGLE_BELL = 16,
    PLAY_SONG_COUNT = 17,
    SPEND_LIVE = 18,
    SONG_END = 19,
    SONG_START = 20,
    PLAY_COUNT = 21,
    LOGIN_DAY = 22,
    ACTIVE_CHALLENGE = 23,
    LOAD_HOME_IN_DAY = 24,
    NOTE_EVENT = 25,
    NOTE_EVENT_EARN = 26,
};

template <>
struct EnumNames<AchievementType> {
    // The size must equal the number of rows. With a larger size the spare entries would be
    // zero-filled, pairing value 0 with an empty name, and FromName would then accept empty text
    // as FIRST_CONNECT_SOCIAL. A member left out of the table still compiles, but ToName would
    // return its number: without its row, NOTE_EVENT_EARN would become "26".
    static constexpr std::array<EnumName<AchievementType>, 27> table{{
        {AchievementType::FIRST_CONNECT_SOCIAL, "FIRST_CONNECT_SOCIAL"},
        {AchievementType::TURN_ON_NOTIFICATION, "TURN_ON_NOTIFICATION"},
        {AchievementType::SHARE_SONG, "SHARE_SONG"},
        {AchievementType::RATE_FIVE_STAR, "RATE_FIVE_STAR"},
        {AchievementType::GET_SCORE, "GET_SCORE"},
        {AchievementType::THREE_STAR, "THREE_STAR"},
        {AchievementType::TOTAL_STAR, "TOTAL_STAR"},
        {AchievementType::OPEN_MYSTERY, "OPEN_MYSTERY"},
        {AchievementType::COLLECT_GOLD, "COLLECT_GOLD"},
        {AchievementType::UNLOCK_SONG_BY_GOLD, "UNLOCK_SONG_BY_GOLD"},
        {AchievementType::UNLOCK_SONG_BY_DIAMOND, "UNLOCK_SONG_BY_DIAMOND"},
        {AchievementType::UNLOCK_SONG_BY_ADS, "UNLOCK_SONG_BY_ADS"},
        {AchievementType::BUY_BALL, "BUY_BALL"},
        {AchievementType::BUY_ROAD, "BUY_ROAD"},
        {AchievementType::REVIVE, "REVIVE"},
        {AchievementType::TWO_STAR_JINGLE_BELL, "TWO_STAR_JINGLE_BELL"},
        {AchievementType::THREE_STAR_JINGLE_BELL, "THREE_STAR_JINGLE_BELL"},
        {AchievementType::PLAY_SONG_COUNT, "PLAY_SONG_COUNT"},
        {AchievementType::SPEND_LIVE, "SPEND_LIVE"},
        {AchievementType::SONG_END, "SONG_END"},
        {AchievementType::SONG_START, "SONG_START"},
        {AchievementType::PLAY_COUNT, "PLAY_COUNT"},
        {AchievementType::LOGIN_DAY, "LOGIN_DAY"},
        {AchievementType::ACTIVE_CHALLENGE, "ACTIVE_CHALLENGE"},
        {AchievementType::LOAD_HOME_IN_DAY, "LOAD_HOME_IN_DAY"},
        {AchievementType::NOTE_EVENT, "NOTE_EVENT"},
        {AchievementType::NOTE_EVENT_EARN, "NOTE_EVENT_EARN"},
    }};
};
