/*
 * Makes vibration calls and reads back the shared record and the log lines they leave, clearing
 * the record before and after so that other tests start without these calls.
 */
#include "TempDir.h"
#include "platform/services/Vibration.h"

#include <gtest/gtest.h>

namespace {

TEST(Vibration, RecordsEveryCallAndLogsTimedOnes) {
    Vibration::ClearRecorded();
    Debug::SetEchoToStderr(false);
    enginetest::LogCapture log;
    Vibration::Vibrate(40);
    Vibration::Vibrate({0, 50, 100, 50}, -1);
    Vibration::Cancel();
    // The pattern and the cancel are recorded but add no log line.
    EXPECT_EQ(log.lines, std::vector<std::string>{"Vibrate 40"});
    ASSERT_EQ(Vibration::Recorded().size(), 3u);
    EXPECT_EQ(Vibration::Recorded()[0].milliseconds, 40);
    EXPECT_EQ(Vibration::Recorded()[1].pattern, (std::vector<std::int64_t>{0, 50, 100, 50}));
    EXPECT_EQ(Vibration::Recorded()[2].kind, Vibration::Call::Kind::Cancel);

    // A long session keeps only the latest calls, but counts them all.
    for (int i = 0; i < 1000; ++i) Vibration::Vibrate(i);
    EXPECT_EQ(Vibration::Recorded().size(), Vibration::kKeep);
    EXPECT_EQ(Vibration::Recorded().back().milliseconds, 999);
    // The 3 calls above plus 1000 from the loop, although the record itself has dropped the
    // oldest.
    EXPECT_EQ(Vibration::RecordedCount(), 1003u);
    Vibration::ClearRecorded();
    Debug::SetEchoToStderr(true);
}

} // namespace
