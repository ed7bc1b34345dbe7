/*
 * Gives each notice an id and, through the EnumNames table, the text name that serves as its key.
 */
#pragma once
#include "core/EnumNames.h"

// The notices shown by id; each name is also the localization key of its text. NONE: a free text.
enum class NoticeMessageId {
    // The spelling is part of the key, so renaming an id means renaming its table row and its
    // localization entry as well.
    NONE = 0,
    NOT_ENOUGH_GOLD = 1,
    NOT_ENOUGH_DIAMON = 2,
    NOT_ENOUGH_LIVE = 3,
    UNLOCK_SONG = 4,
    NOT_AVAIABLE = 5,
    REWARD_VIDEO_UNAVAILABLE = 6,
    FAILED_LOAD_FOLDER = 7,
    FAILED_LOAD_FILE = 8,
};

template <>
struct EnumNames<NoticeMessageId> {
    // A new id needs a row here and a larger count; more rows than the count do not compile.
    static constexpr std::array<EnumName<NoticeMessageId>, 9> table{{
        {NoticeMessageId::NONE, "NONE"},
        {NoticeMessageId::NOT_ENOUGH_GOLD, "NOT_ENOUGH_GOLD"},
        {NoticeMessageId::NOT_ENOUGH_DIAMON, "NOT_ENOUGH_DIAMON"},
        {NoticeMessageId::NOT_ENOUGH_LIVE, "NOT_ENOUGH_LIVE"},
        {NoticeMessageId::UNLOCK_SONG, "UNLOCK_SONG"},
        {NoticeMessageId::NOT_AVAIABLE, "NOT_AVAIABLE"},
        {NoticeMessageId::REWARD_VIDEO_UNAVAILABLE, "REWARD_VIDEO_UNAVAILABLE"},
        {NoticeMessageId::FAILED_LOAD_FOLDER, "FAILED_LOAD_FOLDER"},
        {NoticeMessageId::FAILED_LOAD_FILE, "FAILED_LOAD_FILE"},
    }};
};
