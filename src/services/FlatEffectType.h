#pragma once

// What a fly-in carries. The effect layer flies the first three for the run; the other three are
// named for the rewards but the rewards fly by currency.
enum class FlatEffectType { INGAME_GOLD = 0, INGAME_MISTERY = 1, INGAME_NOTE = 2, RECEIVE_LIVE = 3, RECEIVE_GOLD = 4, RECEIVE_DIAMOND = 5 };
