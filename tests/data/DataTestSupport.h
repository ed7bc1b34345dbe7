#pragma once
#include "../core/SharedState.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/ShopData.h"
#include "data/SongItemData.h"
#include "platform/TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/services/FixedWallClock.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace datatest {

using sharedstate::ResetSharedState;

// 2026-12-26 15:30 on the local clock.
inline double TestNow() { return WallClock::NaiveSeconds(2026, 12, 26, 15, 30, 0); }

using enginetest::ReadFile;

// A fresh data folder with its preference store, the packaged assets, a fixed clock, a seeded
// random source, and the configuration table, the achievement counters, the song and shop tables
// and the player data as start-up creates them (nothing loaded yet).
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::SetListener(&DataTest::Take, this);
        ResetSharedState();
        engine_.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        engine_.application().persistentDataPath = dir_.str();
        PlayerPrefs::Open(PrefsPath());
        auto clock = std::make_unique<FixedWallClock>(TestNow());
        clock_ = clock.get();
        WallClock::SetDefault(std::move(clock));
        Random::InitState(7);
        CreateServices();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        WallClock::SetDefault(nullptr);
        ResetSharedState();
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }

    // Before the services exist, a test may set configuration overrides ("rc_" + key).
    virtual void CreateServices() {
        GameObject& root = GameObject::Create("Data");
        remote_ = &root.AddComponent<RemoteCfg>();
        achievements_ = &root.AddComponent<AchievementData>();
        songs_ = &root.AddComponent<SongItemData>();
        shop_ = &root.AddComponent<ShopData>();
        player_ = &root.AddComponent<PlayerData>();
    }
    // Takes configuration overrides written after the table was built.
    void SetConfig(const std::string& key, int value) {
        PlayerPrefs::SetInt("rc_" + key, value);
        remote_->LoadFromPrefs();
    }
    void SetConfig(const std::string& key, const std::string& value) {
        PlayerPrefs::SetString("rc_" + key, value);
        remote_->LoadFromPrefs();
    }

    std::string PrefsPath() const { return dir_.str() + "/" + std::string(PlayerPrefs::FileName); }
    std::string DataFile(const std::string& name) const { return dir_.str() + "/" + name; }
    void WriteDataFile(const std::string& name, const std::string& text) const { dir_.Write(name, text); }
    // Closes the store and opens it again from its file, as the next start of the game does.
    void ReopenStore() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(PrefsPath());
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (const auto& line : log_) n += line.find(part) != std::string::npos;
        return n;
    }
    int Errors() const { return errors_; }

    enginetest::TempDir dir_;
    Engine engine_;
    FixedWallClock* clock_ = nullptr;
    RemoteCfg* remote_ = nullptr;
    AchievementData* achievements_ = nullptr;
    SongItemData* songs_ = nullptr;
    ShopData* shop_ = nullptr;
    PlayerData* player_ = nullptr;
    std::vector<std::string> log_;
    int errors_ = 0;

private:
    static void Take(Debug::Level level, std::string_view message, void* self) {
        auto* test = static_cast<DataTest*>(self);
        test->log_.emplace_back(message);
        test->errors_ += level == Debug::Level::Error;
    }
};

// A song-table line with every cell given, for tests that build their own tables.
inline std::string SongLine(int level, const std::string& path, const std::string& price = "0",
                            const std::string& priceType = "NONE", int version = 1, const std::string& challenge = "1000,3000,500") {
    return std::to_string(level) + "," + path + ",Name " + path + "," + price + "," + priceType +
           ",50,50,50,3,EASY,100,0," + std::to_string(version) + ",10,20,30," + challenge + ",0,,,";
}

inline std::string SongTable(const std::vector<std::string>& lines) {
    std::string text = Song::CsvHeader;
    text += '\n';
    for (const auto& line : lines) text += line + '\n';
    return text;
}

} // namespace datatest
