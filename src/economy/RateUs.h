#pragma once
#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;
class Text;

// Asks the player to rate the game, after enough plays and a high enough score, until the player
// answers it for good. The home screen asks CheckAndOpenRate on every arrival; the screen service
// creates the popup by name and runs Init. The answer lives in the preference "RateLater": 0 never
// answered, 1, 2, ... later answers, 99 rated or never again. Rating pays nothing.
class RateUs : public PopupUI {
public:
    static inline Handle<RateUs> instance;
    static constexpr int kAnswered = 99;

    Handle<Text> lbMessage;
    Handle<Button> btnRateNow;
    Handle<Button> btnRateLater;
    Handle<Button> btnDontAsk;

    // True when the rule holds (and the popup was asked for).
    static bool CheckAndOpenRate();
    // The rule alone.
    static bool ShouldOpen();
    void Init();
    void Rate();
    void RateLater();
    void DontAsk();

private:
    void Answer();
};
