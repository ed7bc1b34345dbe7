#pragma once
#include "core/EnumNames.h"

// The steps of a rewarded video that analytics reports; the name ends the event name ("videoads_show").
enum class Click_Show : int {
    request = 0,
    click = 1,
    show = 2,
    finish = 3,
};

template <>
struct EnumNames<Click_Show> {
    static constexpr std::array<EnumName<Click_Show>, 4> table{{
        {Click_Show::request, "request"},
        {Click_Show::click, "click"},
        {Click_Show::show, "show"},
        {Click_Show::finish, "finish"},
    }};
};
