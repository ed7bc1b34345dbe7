#pragma once

// What stands at one obstacle of a run. The planner makes THREE_BALL, WHITE_GATE, STATIC_FAKE_BALL,
// MOVE_FAKE_BALL, TROLL_GATE, STATIC_REAL_BALL, MOVE_REAL_BALL, GOLD, MISTERY_BOX and COLOR_GATE;
// a row has three or four balls by its record's isFourBall, so FOUR_BALL is never made.
enum class ObstascleType : int {
    NONE = 0,
    THREE_BALL = 1,
    WHITE_GATE = 2,
    BREAK = 3,
    STATIC_FAKE_BALL = 4,
    MOVE_FAKE_BALL = 5,
    FOUR_BALL = 6,
    TROLL_GATE = 7,
    STATIC_REAL_BALL = 8,
    MOVE_REAL_BALL = 9,
    GOLD = 10,
    MISTERY_BOX = 11,
    COLOR_GATE = 12,
};
