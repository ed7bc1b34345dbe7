/*
 * Opens the system popups over the home screen and checks what their buttons do. A popup is shown
 * through the ui object, given time to appear, tapped by its scene path, and judged gone when its
 * static instance is empty. Opened addresses and copied text are read back from SystemLinks, whose
 * record is shared between tests and has to be cleared before counting.
 */
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "data/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "screens/Credit.h"
#include "screens/ForceUpdate.h"
#include "screens/NoticeMessage.h"
#include "screens/SystemMessage.h"

namespace {

using hometest::HomeTest;
using screentest::Configure;

// A popup is looked up by its prefab name with the (Clone) suffix of an instantiated object.
std::string PopupPath(const std::string& name) { return "UISupport/PopupUI/" + name + "(Clone)"; }

// Accepts http and https in upper or lower case, but only with a host and without spaces or line
// breaks. OpenAddress has to give the same answer as IsWebAddress.
TEST(SystemLinksAddress, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://songroad.example/download", true}, {"http://example.org", true}, {"HTTPS://Example.org/a?b=c", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"ftp://example.org", false},
        {"https://", false}, {"https:///path", false}, {"https://a.example/x y", false}, {"https://a.example/\n", false},
        {"", false}, {"market://details?id=x", false},
    };
    // Without this, addresses opened by an earlier test would add to the count of three.
    SystemLinks::ClearRecorded();
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLinks::IsWebAddress(c.address), c.web) << c.address;
        EXPECT_EQ(SystemLinks::OpenAddress(c.address), c.web) << c.address;
    }
    EXPECT_EQ(SystemLinks::OpenedAddresses().size(), 3u) << "only the web addresses reached the shell";
}

// Mode 1 shows a close button and mode 2 does not. In both, going to the store must leave the
// prompt open.
TEST_F(HomeTest, TheUpdatePromptWithNoWayOutOpensTheStoreAndStaysUp) {
    EnterHome();
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Configure(RemoteKey::ForceUpdate, mode);
        SystemLinks::ClearRecorded();
        ui->ShowPopup("ForceUpdate", 0.0f);
        // Lets the popup finish opening before it is tapped. The same wait after closing lets it
        // go away before its instance is checked.
        driver->Seconds(0.6);
        ASSERT_TRUE(ForceUpdate::instance);
        EXPECT_FALSE(ui->header->activeSelf()) << "the header hides behind the prompt";
        EXPECT_EQ(driver->IsActive(PopupPath("ForceUpdate") + "/Window/BtnClose"), mode == 1);
        ASSERT_TRUE(driver->Tap(PopupPath("ForceUpdate") + "/Window/BtnUpdate"));
        driver->Seconds(0.6);
        ASSERT_EQ(SystemLinks::OpenedAddresses().size(), 1u);
        EXPECT_TRUE(SystemLinks::OpenedAddresses()[0].starts_with("https://"));
        EXPECT_TRUE(ForceUpdate::instance) << "the update button leaves the prompt up";
        // Called directly because mode 2 has no button to tap. The prompt must be gone before the
        // next pass opens it again.
        ForceUpdate::instance->BtnCloseSub_Click();
        driver->Seconds(0.6);
        EXPECT_FALSE(ForceUpdate::instance);
        EXPECT_TRUE(ui->header->activeSelf());
    }
}

// The clipboard must receive the whole message as shown. The copy button then disappears while the
// popup stays open for its close button.
TEST_F(HomeTest, TheSystemMessageCopiesItsTextAndHidesTheCopyButton) {
    EnterHome();
    SystemLinks::ClearRecorded();
    ui->ShowSystemMessage("Player 4f2a: send this to support");
    driver->Seconds(0.6);
    ASSERT_TRUE(SystemMessage::instance);
    EXPECT_EQ(SystemMessage::instance->lbMessage->text(), "Player 4f2a: send this to support");
    ASSERT_TRUE(driver->Tap(PopupPath("SystemMessage") + "/Window/BtnCopy"));
    EXPECT_EQ(SystemLinks::ClipboardText(), "Player 4f2a: send this to support");
    EXPECT_FALSE(driver->IsActive(PopupPath("SystemMessage") + "/Window/BtnCopy"));
    ASSERT_TRUE(driver->Tap(PopupPath("SystemMessage") + "/Window/BtnClose"));
    driver->Seconds(0.6);
    EXPECT_FALSE(SystemMessage::instance);
}

TEST_F(HomeTest, TheCreditsCountTapsAndTheSixthSwitchesContentMode) {
    // A test build: a release build has no content mode to switch to.
    GSetting::IsRelease = false;
    EnterHome();
    ui->ShowPopup("Credit", 0.0f);
    driver->Seconds(1.0);
    ASSERT_TRUE(Credit::instance);
    // A plain pointer for the checks below; it is valid only while the popup is open.
    Credit* credit = Credit::instance.get();
    EXPECT_EQ(credit->lbVersion->text(), std::string("V") + HomeController::ApplicationVersion());
    // The second of waiting above covers the slide, so the page must have come to rest at 0.
    EXPECT_FLOAT_EQ(credit->container->transform().localPosition().y, 0.0f) << "the page slid up";
    const std::string mode = PopupPath("Credit") + "/Window/Container/BtnSwitchContentMode";
    // Taps one to five only raise the counter. The sixth, after the loop, sets it back to 0 and
    // starts the wait for content.
    for (int tap = 1; tap <= 5; ++tap) {
        ASSERT_TRUE(driver->Tap(mode));
        EXPECT_EQ(credit->countSwitchContentMode, tap);
        EXPECT_FALSE(credit->isContentTimerCount);
    }
    ASSERT_TRUE(driver->Tap(mode));
    EXPECT_EQ(credit->countSwitchContentMode, 0);
    EXPECT_TRUE(credit->isContentTimerCount) << "outside content mode the switch waits for content";
    // The overlay shared with the ads covers the screen during the wait.
    EXPECT_TRUE(ui->objAdsSupport->activeSelf());
    // Nothing comes: after a minute the overlay goes and the notice says so.
    driver->Seconds(61.0);
    EXPECT_FALSE(ui->objAdsSupport->activeSelf());
    ASSERT_TRUE(NoticeMessage::instance);
    // Only this part of the notice is compared, so the rest of its text may change.
    EXPECT_NE(NoticeMessage::instance->shownText().find("Out of time!"), std::string::npos);
}

// The tap goes to the window itself and not to a button, so the background has to take it.
TEST_F(HomeTest, ATapAnywhereOnTheCreditsClosesThem) {
    EnterHome();
    ui->ShowPopup("Credit", 0.0f);
    driver->Seconds(1.0);
    ASSERT_TRUE(driver->Tap(PopupPath("Credit") + "/Window"));
    driver->Seconds(1.0);
    EXPECT_FALSE(Credit::instance);
}

TEST_F(HomeTest, TheImportNoticeReturnsToTheHomeTab) {
    EnterHome();
    // Leaves the home tab first; otherwise the return to it would prove nothing.
    home->BtnShop_Click();
    driver->Frames(2);
    ui->ShowNoticeMessage(std::string("IMPORT FILE DONE!"));
    driver->Seconds(0.6);
    ASSERT_TRUE(driver->Tap(PopupPath("NoticeMessage") + "/Window/0.BtnClose"));
    driver->Seconds(0.6);
    // Closing the notice has to bring the home tab back to the centre, so the two references must
    // point to the same object.
    EXPECT_EQ(home->currentCenter.get(), home->homeTrans.get());
    EXPECT_FALSE(NoticeMessage::instance);
}

} // namespace
