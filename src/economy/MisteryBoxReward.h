#pragma once

// STAND-IN for the mystery-box reward window, until the economy room brings it: the result screen
// opens it through the run controller when boxes were collected. It pays nothing and closes at
// once, and closing goes on to the result screen's achievement update, as every way out of the
// real window does.
class MisteryBoxReward {
public:
    static inline int openCount = 0;
    static void Init();
};
