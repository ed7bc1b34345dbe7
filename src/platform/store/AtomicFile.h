#pragma once
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and replacements for the files in the data folder (the tables, the device id,
// the scheduled notifications). A replacement is written beside the file first and renamed over it
// only once it is complete, so a process killed or a full disk in the middle of a save leaves the
// old file whole. The disk syncs that make it
// survive a power cut follow on the file-sync thread, so no frame waits for the disk.
class AtomicFile {
public:
    AtomicFile() = delete;

    // The name the new text is written under before it replaces the file.
    static std::string TempPath(const std::string& path);

    // Replaces the file's contents with text. False, with the reason in the debug log, when the
    // text could not be written or moved into place; the old file is then as it was.
    static bool Write(const std::string& path, std::string_view text);
    // The whole file; nothing when it is missing or unreadable.
    static std::optional<std::string> Read(const std::string& path);
    // Waits until every replacement so far is synced to the disk (logging any sync that failed).
    static void WaitForSyncs();
};
