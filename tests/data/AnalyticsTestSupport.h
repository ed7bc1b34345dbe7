#pragma once
#include "core/GSetting.h"
#include "data/AnalyticHelper.h"
#include "data/AppsFlyerInit.h"
#include "platform/TempDir.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/DeviceIds.h"
#include "platform/services/FixedWallClock.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace analyticstest {

// 2024-03-01 08:00 UTC.
constexpr double kStart = 1709280000.0;

// An engine, a fresh preference store in memory, a test build, a pinned clock and the debug log
// captured; the analytics helper and attribution component are made by the test.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        GSetting::IsTest = true;
        GSetting::StartPlayTime = 0;
        AnalyticHelper::userProperties = UserProperties();
        DeviceIds::SetStoreFile("");
        Debug::SetEchoToStderr(false);
        auto clock = std::make_unique<FixedWallClock>(kStart);
        clock_ = clock.get();
        WallClock::SetDefault(std::move(clock));
    }
    void TearDown() override {
        WallClock::SetDefault(nullptr);
        AnalyticsService::Close();
        Debug::SetEchoToStderr(true);
        GSetting::IsTest = false;
        GSetting::StartPlayTime = 0;
        PlayerPrefs::Close();
    }

    AnalyticHelper& Helper() {
        if (!AnalyticHelper::instance) {
            GameObject& object = GameObject::Create("AnalyticHelper");
            object.AddComponent<AnalyticHelper>();
            object.AddComponent<AppsFlyerInit>();
        }
        return *AnalyticHelper::instance;
    }

    // The event lines of the debug log (analytics and attribution), in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& line : log_.lines) {
            if (line.starts_with("FirebaseEvent: ") || line.starts_with("AppflyerEvent: ")) events.push_back(line);
        }
        return events;
    }
    void ClearLog() { log_.lines.clear(); }

    Engine engine_;
    FixedWallClock* clock_ = nullptr;
    enginetest::LogCapture log_;
};

} // namespace analyticstest
