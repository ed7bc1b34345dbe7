#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "data/CoreUser.h"
#include "data/FirebaseSDK.h"

namespace {

using screentest::ScreenTest;

// Start-up makes the online user and its sign-in starter once; they stay through the scenes,
// nobody is signed in, and the window going to the background changes nothing of that.
TEST_F(ScreenTest, StartUpMakesTheOnlineUserWhichStaysAcrossScenesSignedOut) {
    ASSERT_TRUE(CoreUser::instance);
    ASSERT_TRUE(FirebaseSDK::instance);
    CoreUser* user = CoreUser::instance.get();
    EnterHome();
    EnterOther();
    driver->app().SetFocus(false);
    driver->app().SetFocus(true);
    driver->Frames(2);
    EXPECT_EQ(CoreUser::instance.get(), user);
    EXPECT_TRUE(FirebaseSDK::instance);
    EXPECT_FALSE(user->user);
    EXPECT_TRUE(user->GetFriendList("Total").empty());
    EXPECT_EQ(FirebaseSDK::firebaseStatus, FirebaseSDK::FirebaseStatus::INIT);
}

} // namespace
