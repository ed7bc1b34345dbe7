#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The debug log every room writes to: one line per call, to standard error and, once the data
// folder is known, to a log file in it. Failures are written here where they are caught.
class Debug {
public:
    enum class Level { Info, Warning, Error };

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // The log file and the previous one (its path + ".1") hold at most about this much each.
    static constexpr std::size_t kMaxLogFileBytes = 1024 * 1024;

    // Opens (appends to) the log file; an empty path closes it. Returns false when it cannot be
    // opened. Once the file holds maxBytes it becomes the previous file and a new one starts, so
    // the log never takes more than twice that.
    static bool SetLogFile(const std::string& path, std::size_t maxBytes = kMaxLogFileBytes);
    // Standard error can be silenced (tests, the headless driver's quiet mode); the file still gets every line.
    static void SetEchoToStderr(bool echo);
    // The least level standard error shows (the file still gets every line): the game shows its
    // player warnings and errors only, unless it is asked to be verbose. Info by default.
    static void SetStderrLevel(Level least);

    // A listener sees every line; tests use it to assert on what was logged. Pass nullptr to remove.
    using Listener = void (*)(Level level, std::string_view message, void* user);
    static void SetListener(Listener listener, void* user);

private:
    static void Write(Level level, std::string_view message);
};
