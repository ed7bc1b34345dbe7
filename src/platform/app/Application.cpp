/*
 * Holds one data folder path for the whole process, "." until it is set.
 */
#include "platform/app/Application.h"

namespace {

std::string& DataPath() {
    static std::string path = ".";
    return path;
}

} // namespace

const std::string& Application::persistentDataPath() { return DataPath(); }

void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    // Trailing slashes are gone by now, so "/tmp/x//" makes DataFile("a") give "/tmp/x/a".
    DataPath() = path.empty() ? std::string(".") : std::move(path);
}

std::string Application::DataFile(std::string_view name) {
    std::string file = DataPath();
    file += '/';
    file += name;
    return file;
}
