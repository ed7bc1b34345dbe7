/*
 * Forwards each static preference call to one process-wide PrefStore, which is created in memory
 * on first use and replaced by Open. Close saves and drops it, so the next call starts again from
 * an empty memory store.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/store/PrefStore.h"

#include <memory>

namespace {

std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

} // namespace

// Looks the store up on every call, so no caller holds a reference across Open or Close.
PrefStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<PrefStore>(PrefStore::InMemory());
    return *store;
}

// Closing first saves the old store before the file is read, so reopening the same path sees its
// changes. Values set in memory before Open are not carried over.
void PlayerPrefs::Open(const std::string& path) {
    Close();
    Current() = std::make_unique<PrefStore>(PrefStore::Open(path));
}

void PlayerPrefs::Close() {
    // Current rather than Store, so closing with nothing open creates no store.
    auto& store = Current();
    if (store) store->Save();
    store.reset();
}

bool PlayerPrefs::IsPersistent() { return Store().IsPersistent(); }
std::string PlayerPrefs::SetAsidePath() { return Store().SetAsidePath(); }
bool PlayerPrefs::CannotSave() { return Store().CannotSave(); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }
std::string PlayerPrefs::KeepCopy() { return Store().KeepCopy(); }

PlayerPrefs::Batch::Batch() { Store().BeginBatch(); }
// Nested batches count depth 1, 2, 1, 0, and only the return to 0 writes.
PlayerPrefs::Batch::~Batch() { Store().EndBatch(); }
