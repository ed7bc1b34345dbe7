#pragma once
#include "core/EnumNames.h"

// How a popup opens and closes: sliding down from above the screen, fading in, or not at all.
// Popup templates name it ("animate": "SLIDEDOWN").
enum class PopUpAnimate { SLIDEDOWN = 0, FADEIN = 1, NONE = 2 };

template <>
struct EnumNames<PopUpAnimate> {
    static constexpr std::array<EnumName<PopUpAnimate>, 3> table{{
        {PopUpAnimate::SLIDEDOWN, "SLIDEDOWN"}, {PopUpAnimate::FADEIN, "FADEIN"}, {PopUpAnimate::NONE, "NONE"}}};
};
