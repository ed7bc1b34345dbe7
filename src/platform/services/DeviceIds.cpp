/*
 * Supplies a random device id, cached in memory once it is known. UniqueIdentifier tries the
 * cache, then the store file, and only then makes a new id and saves it. SetStoreFile clears the
 * cache, so it belongs before the first request; a later call can change the id.
 */
#include "platform/services/DeviceIds.h"

#include "platform/engine/Debug.h"
#include "platform/services/RandomSource.h"
#include "platform/store/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

struct IdStore {
    std::string path;
    std::string id;
};

IdStore& Store() {
    static IdStore store;
    return store;
}

bool IsValidId(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ReadId(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string id;
    std::getline(in, id);
    // A damaged or cut-off line counts as no id, so UniqueIdentifier makes a new one and writes it
    // over the file.
    return IsValidId(id) ? id : std::string();
}

std::string MakeId() {
    RandomSource random = RandomSource::FromEntropy();
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Room for eight digits and the terminator; zero padding turns 0x1a2b into 00001a2b, so
        // four parts make 32 digits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", random.NextUInt());
        id += part;
    }
    return id;
}

// Replaces the file at once (AtomicFile), so a crash never leaves half an id.
bool WriteId(const std::string& path, const std::string& id) { return AtomicFile::Write(path, id + '\n'); }

} // namespace

void DeviceIds::SetStoreFile(const std::string& path) {
    Store().path = path;
    Store().id.clear();
}

std::string DeviceIds::UniqueIdentifier() {
    IdStore& store = Store();
    if (!store.id.empty()) return store.id;
    if (!store.path.empty()) store.id = ReadId(store.path);
    if (!store.id.empty()) return store.id;
    store.id = MakeId();
    // After a failed write the id stays cached, so later calls return it without trying the file
    // again.
    if (!store.path.empty() && !WriteId(store.path, store.id)) {
        Debug::LogError("DeviceIds: cannot write " + store.path + "; the device id lasts for this run only");
    }
    return store.id;
}

void DeviceIds::RequestAdvertisingIdentifier(const std::function<void(const std::string&)>& onIdentifier) {
    if (onIdentifier) onIdentifier(std::string());
}
