#pragma once

// The note layer the chart reader is asked for; each layer is a band of MIDI keys. The song loader
// asks for Easy, Normal and Advanced. Names are what tools and tables use.
enum class Difficulty : int {
    SuperEasy = 0,
    Easy = 1,
    Normal = 2,
    Advanced = 3,
    SuperHard = 4,
    NUM_TYPE = 5,
};
