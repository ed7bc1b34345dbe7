#pragma once
#include <string>

// Packaged assets by path without extension, resolved under the assets folder by type.
class Resources {
public:
    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }

private:
    std::string root_ = "assets";
};
