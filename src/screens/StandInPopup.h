#pragma once
#include <string>
#include <vector>

#include "screens/PopupUI.h"

class Achievement;

// Stand-in for the popup windows whose own screens are still to be built (language chooser,
// credits, update prompt, achievement popups, system message): the screen service opens each from
// its template as a plain window with its title, a message and its close button, so that every
// popup name opens, animates and closes. The real window classes replace it one by one.
class StandInPopup : public PopupUI {
public:
    struct Reward {
        int earnType = 0;
        int earn = 0;
        int count = 0;
    };

    void Init();
    // The text of "Window/Message", when the template has one.
    void SetMessage(const std::string& text);
    // The achievement's name, or the general "new achievements" line.
    void ShowAchievement(const Achievement* achievement);
    // One line per reward: "+<earn> <currency>".
    void ShowRewards(const std::vector<Reward>& rewards);
    const std::string& message() const { return message_; }

private:
    std::string message_;
};
