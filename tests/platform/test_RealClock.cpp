#include "platform/app/RealClock.h"

#include <gtest/gtest.h>

namespace {

// The window's first frame draws as soon as the start is ready (nothing was shown before it to keep
// pace with); every later frame keeps to the target rate.
TEST(RealClock, TheFirstFrameComesAtOnceAndLaterOnesKeepToTheRate) {
    RealClock clock;
    EXPECT_LT(clock.NextFrame(1), 0.5) << "a first frame paced at 1 fps would wait a whole second";
    EXPECT_GE(clock.NextFrame(20), 0.049);
}

} // namespace
