/*
 * Answers with the replaced list unless it is empty, else with HOME made absolute and normalised;
 * AsFolder gives the roots of both their closing slash.
 */
#include "platform/services/StorageRoots.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::vector<std::string>& Replaced() {
    static std::vector<std::string> roots;
    return roots;
}

std::string AsFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

} // namespace

std::vector<std::string> StorageRoots::Get() {
    if (!Replaced().empty()) return Replaced();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    // With an error_code, absolute reports failure here instead of throwing, and the caller gets
    // an empty list.
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(home, ec);
    if (ec) return {};
    return {AsFolder(absolute.lexically_normal().string())};
}

void StorageRoots::Set(std::vector<std::string> roots) {
    for (std::string& root : roots) root = AsFolder(std::move(root));
    Replaced() = std::move(roots);
}
