#pragma once
#include <cstdint>
#include <string>

// What the phone's native side reports about the device and an installed package. Filled on
// Android; on desktop they stay empty and nothing reads them.
struct DeviceInfo {
    std::string CODENAME;
    std::string INCREMENTAL;
    std::string RELEASE;
    int SDK = 0;
};

struct PackageInfo {
    std::int64_t firstInstallTime = 0;
    std::int64_t lastUpdateTime = 0;
    std::string packageName;
    int versionCode = 0;
    std::string versionName;
};
