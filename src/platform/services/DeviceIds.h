#pragma once
#include <functional>
#include <string>
#include <string_view>

// The stand-in for the phone's device identifiers, read by the analytics user record. The unique
// identifier is a random id made on first use and kept in a file in the data folder, so it stays
// the same across starts. A desktop has no advertising identifier: the request answers at once
// with an empty text, as a phone with ad tracking limited does.
class DeviceIds {
public:
    // The id file's name in the persistent data folder.
    static constexpr std::string_view FileName = "device_id";

    // Where the id is kept; the app sets it at start. An empty path keeps it for this run only.
    // Forgets the id read from the previous file.
    static void SetStoreFile(const std::string& path);

    // 32 lower-case hexadecimal digits, the same on every call and, with a store file, every start.
    static std::string UniqueIdentifier();

    // Calls back with the advertising identifier ("" when there is none).
    static void RequestAdvertisingIdentifier(const std::function<void(const std::string&)>& onIdentifier);
};
