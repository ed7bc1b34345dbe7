/*
 * Sends each log line to up to three places in turn: standard error, the log file and a listener.
 * The public Log methods pass through Write, which reads the settings held in the single LogSink.
 * SetLogFile opens the file and learns its present size; Write adds to that count and calls Rotate
 * once the limit is reached.
 */
#include "platform/engine/Debug.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
};

// The log's own state: one sink shared by the whole process, touched only from the main thread.
struct LogSink {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    std::size_t size = 0;  // bytes in the current file
    std::size_t limit = Debug::kMaxLogFileBytes;
    bool echo = true;
    Debug::Level stderrLevel = Debug::Level::Info;
    Debug::Listener listener = nullptr;
    void* listenerUser = nullptr;
};

LogSink& Sink() {
    // Built on first use, so a line logged during static initialisation already finds a working
    // sink.
    static LogSink sink;
    return sink;
}

const char* Prefix(Debug::Level level) {
    switch (level) {
    case Debug::Level::Warning: return "[warning] ";
    case Debug::Level::Error: return "[error] ";
    default: return "";
    }
}

} // namespace

void Debug::Log(std::string_view message) { Write(Level::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(Level::Warning, message); }
void Debug::LogError(std::string_view message) { Write(Level::Error, message); }

namespace {

// The current file becomes the previous one (replacing it) and a new one starts.
void Rotate(LogSink& sink) {
    sink.file.reset();
    std::error_code ec;
    std::filesystem::rename(sink.path, sink.path + ".1", ec);
    // When the rename failed the old lines are still at this path, so "w" empties the file to keep
    // the size bounded; otherwise the path is free and "a" creates it.
    sink.file.reset(std::fopen(sink.path.c_str(), ec ? "w" : "a"));
    sink.size = 0;
}

} // namespace

bool Debug::SetLogFile(const std::string& path, std::size_t maxBytes) {
    auto& sink = Sink();
    sink.file.reset();
    sink.path = path;
    sink.limit = maxBytes;
    if (path.empty()) return true;
    std::error_code ec;
    const auto existing = std::filesystem::file_size(path, ec);
    // A file that does not exist yet sets ec and counts as empty.
    sink.size = ec ? 0 : static_cast<std::size_t>(existing);
    if (sink.size >= sink.limit) {
        Rotate(sink);
    } else {
        sink.file.reset(std::fopen(path.c_str(), "a"));
    }
    return sink.file != nullptr;
}

void Debug::SetEchoToStderr(bool echo) { Sink().echo = echo; }

void Debug::SetStderrLevel(Level least) { Sink().stderrLevel = least; }

void Debug::SetListener(Listener listener, void* user) {
    Sink().listener = listener;
    Sink().listenerUser = user;
}

void Debug::Write(Level level, std::string_view message) {
    auto& sink = Sink();
    const char* prefix = Prefix(level);
    if (sink.echo && level >= sink.stderrLevel) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    if (sink.file) {
        const int written =
            std::fprintf(sink.file.get(), "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        std::fflush(sink.file.get());
        if (written > 0) sink.size += static_cast<std::size_t>(written);
        // Checked after the write, so a line is never split: with a limit of 100 and 95 bytes
        // held, a 20-byte line brings the old file to 115 before the new one starts.
        if (sink.size >= sink.limit) Rotate(sink);
    }
    if (sink.listener) sink.listener(level, message, sink.listenerUser);
}
