#pragma once

// What a fader does to its object once the fade has ended. REMOVE_COMPONENT takes the fader itself
// away (nothing asks for it yet).
enum class ActionAfterFade { NONE = 0, REMOVE_COMPONENT = 1, DISABLE_OBJECT = 2, REMOVE_OBJECT = 3, SET_POSITION = 4, REMOVE_PARENT = 5 };
