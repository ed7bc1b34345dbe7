#include "platform/engine/Debug.h"

#include <cstdio>

// Placeholder until the app loop lands: says what it reached.
int main() {
    Debug::Log("Songroad: no scenes yet");
    std::printf("{\"reached\":\"none\"}\n");
    return 0;
}
