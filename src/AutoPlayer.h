#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

class GameObject;

// A developer and test tool, not part of the game: it plays the game through the pointer, as a
// player's finger would. In a run it taps the tutorial's Go button, presses once the play button
// shows, holds the pointer down and, each frame, drags it so that the steering carries the ball to
// the lane of the next road ball of the colour the ball will have when it gets there (the gates
// ahead counted in). Once a result has shown its stars it taps home, and at home the first song it
// has not played yet. A pause lets the finger go until the run plays again; the pause popup (at
// home the quit prompt) is left for the player to answer. Its events go through the engine's input
// queue like the window's. `./play` without a display and the end-to-end tests put one on a kept
// object; `--autoplay` does in a window.
class AutoPlayer : public Component {
public:
    // Off: the pointer starts the run and stays where it went down (a player who never steers).
    bool steer = true;
    // From this play time on (seconds, when set), it steers for a ball of another colour instead,
    // so that the run ends at the next wrong ball after it.
    std::optional<float> dieAfter;
    // Asks the app to quit once the run's result screen has opened, or once the song's failed
    // load or download has shown its notice (headless runs).
    bool quitWhenOver = false;
    // Asks the app to quit once this many results have shown their stars (headless sessions);
    // before that it goes home from each result and picks the next song.
    std::optional<int> quitAfterSongs;
    // Whether it goes home from a result and starts another song there.
    bool tour = false;
    // The songs it has started from home, in order.
    std::vector<std::string> played;

    void Update() override;

    // A new autoplayer on an object of its own, kept across scene loads.
    static AutoPlayer& Spawn();

    // The run's way out has reached the result screen (after a death or the song's end).
    static bool RunOver();

private:
    // Presses and releases the pointer on an interface object over the next two frames; false when
    // the object cannot be pressed now.
    bool Tap(GameObject& object);
    // Taps the close button of the topmost open popup; false when none is open.
    bool ClosePopup();
    void AtResult();
    void AtHome();

    // The lateral place (the ball's local x on the runner) to steer for; none when no ball is ahead.
    std::optional<float> Target() const;

    bool pressed_ = false;
    // The finger was let go for a pause; it presses again once the run plays.
    bool resumeWithPress_ = false;
    glm::vec2 pointer_{0.0f};
    std::optional<glm::vec2> releaseAt_;
    int results_ = 0;
    bool resultCounted_ = false;
    // Frames to wait before the next tap, so the screen it leads to has settled.
    int settle_ = 0;
};
