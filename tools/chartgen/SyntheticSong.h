#pragma once
#include "BeatMap.h"

// A made-up beat map for built-in chart n (1-40): its own tempo, metre, length and density of notes,
// phrases of four bars ending in a held note or a rest, sections of eight bars growing in intensity.
// The same n always gives the same map. Used by chartgen for "bin/data_<n>.bin", the charts the game
// falls back on when a song's chart is missing.
class SyntheticSong {
public:
    static BeatMap Make(int number);
};
