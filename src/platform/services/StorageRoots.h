#pragma once
#include <string>
#include <vector>

// The folders of the device where the player keeps files of their own, for the music-file browser:
// absolute paths, each ending in "/". On the desktop that is the user's home folder ($HOME); a
// phone would list its storage volumes. Tests and tools put their own list in.
class StorageRoots {
public:
    StorageRoots() = delete;

    // The replaced list when one is set, else the platform's; empty when the platform knows none.
    static std::vector<std::string> Get();
    // Replaces the platform's list; an empty list puts the platform's back.
    static void Set(std::vector<std::string> roots);
};
