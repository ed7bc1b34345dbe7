#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

// The pointer (mouse on desktop, one finger on phones) and the back key, as game code reads
// them. Positions are screen pixels with the origin at the bottom left and y up. Events come from
// the app (SDL) or from the test driver and are applied at the start of the frame. A press or a
// release reads as "down"/"up" for the whole frame it arrived in, and also in the following fixed
// steps until one of them has seen it, so fixed-step code never misses a short tap.
class Input {
public:
    struct Event {
        enum class Type { PointerDown, PointerMove, PointerUp, Back };
        Type type = Type::PointerMove;
        glm::vec2 position{0.0f};
    };

    struct State {
        std::vector<Event> queue;
        glm::vec2 position{0.0f};
        bool held = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
        bool downForFixed = false;
        bool upForFixed = false;
        bool backThisFrame = false;
        bool multiTouchEnabled = false;
        bool inFixedStep = false;
        // What owns the whole screen for now (a video), and takes the back key before the game.
        std::function<bool()> backTaker;
        const void* backTakerOwner = nullptr;
    };

    // button 0 is the pointer; there is no other.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static glm::vec2 mousePosition();
    // 1 while the pointer is held, else 0.
    static int touchCount();
    // The back key (Escape) was pressed this frame.
    static bool GetBackDown();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Queues an event for the next frame.
    static void Push(const Event& event);
    // While set, a back press goes to the taker first, as a phone's back key goes to whatever owns
    // the screen (a video); when it answers true the game never sees that press. One at a time;
    // Clear lets go only of the owner's own.
    static void SetBackTaker(const void* owner, std::function<bool()> taker);
    static void ClearBackTaker(const void* owner);
};
