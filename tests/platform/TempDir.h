/*
 * Gives tests whole-file reading, a throwaway folder and a record of debug log lines. The folder
 * and the log listener are tied to the lifetime of their objects, so a test that stops early still
 * cleans up.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace enginetest {

// A file's whole content, as text or as bytes (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
public:
    // Two random draws go into the name, so that tests running side by side do not share a folder.
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("songroad_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error code form reports a failed removal instead of throwing, which would end the
        // program from inside a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object was still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text can be
        // read back as soon as this returns. An existing file is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// Collects the debug log's lines while alive.
class LogCapture {
public:
    LogCapture() {
        Debug::SetListener(&LogCapture::Take, this);
    }
    // Clears the listener and does not bring back an earlier one, so captures should not overlap.
    ~LogCapture() { Debug::SetListener(nullptr, nullptr); }
    int Count(const std::string& part) const {
        int n = 0;
        // Adds one for each line that contains the text, however often it occurs there.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    static void Take(Debug::Level, std::string_view message, void* self) {
        static_cast<LogCapture*>(self)->lines.emplace_back(message);
    }
};

} // namespace enginetest
