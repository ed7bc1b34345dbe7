/*
 * Checks the analytics event file, the text form of event parameters and the stored device id. The
 * service and the id store are static, so each test points them at files in its own temporary
 * folder and the fixture detaches them afterwards. Results are judged by reading those files back
 * and by counting lines in the captured debug log.
 */
#include "platform/TempDir.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/DeviceIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using enginetest::LogCapture;
using enginetest::TempDir;

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEchoToStderr(false); }
    // Runs before the members are destroyed, so the event file is closed and the id store let go
    // while the folder still exists.
    void TearDown() override {
        AnalyticsService::Close();
        DeviceIds::SetStoreFile("");
        Debug::SetEchoToStderr(true);
    }
    std::string File(const char* name) const { return dir_.str() + "/" + name; }

    TempDir dir_;
    LogCapture log_;
};

TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesInTheOrderOfTheirParameters) {
    const std::string path = File("analytics.jsonl");
    // A line already in the file shows that opening appends: it must still be first among the four
    // at the end.
    std::ofstream(path) << "{\"event\":\"earlier\"}\n";
    ASSERT_TRUE(AnalyticsService::Open(path));
    AnalyticsParams params;
    params.Set("name", "a\"b.mp3");
    params.Set("level", 3);
    params.Set("value", 0.25f);
    params.Set("level", 4);  // same name: keeps its place
    AnalyticsService::LogEvent("song_start", params);
    AnalyticsService::LogEvent("tutorial", AnalyticsParams());
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape. The byte 0xFF never occurs in valid UTF-8.
    params.Set("name", std::string("bad\xff" "byte"));
    AnalyticsService::LogEvent("song_end", params);

    // The file is read while the service still has it open, so each event must have been written
    // out by the time LogEvent returns.
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"event\":\"earlier\"}");
    // Only this stretch of the line is matched, so other fields may stand around it. The second
    // "level" replaces 3 with 4 but stays between "name" and "value".
    EXPECT_NE(lines[1].find(R"("event":"song_start","params":{"name":"a\"b.mp3","level":4,"value":0.25})"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(R"("event":"tutorial","params":{})"), std::string::npos) << lines[2];
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_NE(lines[3].find("\"name\":\"bad\xEF\xBF\xBD" "byte\""), std::string::npos) << "bad bytes are replaced";
}

TEST_F(AnalyticsServiceTest, WithoutAFileEventsAreDroppedWithOneWarning) {
    AnalyticsService::LogEvent("a", AnalyticsParams());
    AnalyticsService::LogEvent("b", AnalyticsParams());
    EXPECT_EQ(log_.Count("no event file open"), 1);
    // Opening does not create missing folders, so this path fails and leaves its own warning.
    EXPECT_FALSE(AnalyticsService::Open(File("missing/folder/analytics.jsonl")));
    EXPECT_EQ(log_.Count("cannot open"), 1);
}

TEST(AnalyticsParams, ValuesAsText) {
    EXPECT_EQ(AnalyticsParams::ToText(AnalyticsParams::Value(std::string("x"))), "x");
    EXPECT_EQ(AnalyticsParams::ToText(AnalyticsParams::Value(-12)), "-12");
    EXPECT_EQ(AnalyticsParams::ToText(AnalyticsParams::Value(1.5f)), "1.5");
    EXPECT_EQ(AnalyticsParams::ToText(AnalyticsParams::Value(100.0f)), "100");
    // 0.1f is not exactly a tenth and widens to about 0.100000001, so the text has to be made at
    // float precision.
    EXPECT_EQ(AnalyticsParams::ToText(AnalyticsParams::Value(0.1f)), "0.1");
}

TEST_F(AnalyticsServiceTest, TheDeviceIdIsMadeOnceAndKeptAcrossStarts) {
    const std::string path = File("device_id");
    DeviceIds::SetStoreFile(path);
    const std::string id = DeviceIds::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceIds::UniqueIdentifier(), id);
    DeviceIds::SetStoreFile(path);  // as at the next start
    EXPECT_EQ(DeviceIds::UniqueIdentifier(), id);
    // No temporary file may be left beside the id once it is saved.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A damaged file gets a new id, kept from then on.
    std::ofstream(path) << "not an id\n";
    DeviceIds::SetStoreFile(path);
    const std::string replaced = DeviceIds::UniqueIdentifier();
    EXPECT_NE(replaced, id);
    DeviceIds::SetStoreFile(path);
    EXPECT_EQ(DeviceIds::UniqueIdentifier(), replaced);
}

TEST_F(AnalyticsServiceTest, AnUnwritableIdLastsForTheRunAndSaysSo) {
    DeviceIds::SetStoreFile(File("missing/folder/device_id"));
    const std::string id = DeviceIds::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The id cannot be read back from disk, so it has to come from memory. The second call must
    // not warn again either.
    EXPECT_EQ(DeviceIds::UniqueIdentifier(), id);
    EXPECT_EQ(log_.Count("cannot write"), 1);
    // Starts with a text the callback does not deliver, so the check also proves that the callback
    // ran, and did so before the request returned.
    std::string advertising = "unset";
    DeviceIds::RequestAdvertisingIdentifier([&](const std::string& value) { advertising = value; });
    EXPECT_EQ(advertising, "");
}

} // namespace
