#pragma once
#include <string>

// What one row of the music-file browser stands for.
enum class FileObjectType { Folder = 0, File = 1 };

// One entry of the music-file browser: the name it shows, its full path, and whether it is a
// folder to enter or an MP3 to import. The browser makes them as it lists a folder.
struct FileObjectItem {
    std::string Name;
    std::string Path;
    FileObjectType Type = FileObjectType::Folder;
};
