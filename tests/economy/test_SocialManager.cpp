/*
 * Checks which links the social manager opens and how it carries a share from request to finish.
 * Opened links are read back from SystemLinks, which records them, and shares from the manager's
 * own lastShare and sharesFinished. A share runs over several frames, so the tests step the engine
 * between asking for it and checking the result.
 */
#include "../data/DataTestSupport.h"

#include "economy/FrameworkSocialManager.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/SystemLinks.h"

namespace {

using com::Norv::ZevizeZodud::SocialManager;

// The link record is static and outlives each test, so it is cleared on both sides; a link left
// from another test would upset the counts.
class SocialManagerTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        SystemLinks::ClearRecorded();
        social_ = &SocialManager::Instance();
    }
    void TearDown() override {
        SystemLinks::ClearRecorded();
        DataTest::TearDown();
    }
    void Frame() { engine_.Frame(1.0 / 60.0); }

    ScreenCapture capture_;
    SocialManager* social_ = nullptr;
};

TEST_F(SocialManagerTest, RatingOpensNothingAndThePolicyOpensTheDeveloperPage) {
    social_->OpenRateGame();
    EXPECT_TRUE(SystemLinks::OpenedAddresses().empty());
    social_->OpenLinkPolicy();
    EXPECT_EQ(SystemLinks::OpenedAddresses(), std::vector<std::string>{social_->settings.developerPage});
    // A setting that is not a web address is refused, not handed to the system.
    social_->settings.developerPage = "file:///etc/passwd";
    social_->OpenLinkPolicy();
    EXPECT_EQ(SystemLinks::OpenedAddresses().size(), 1u);
}

TEST_F(SocialManagerTest, ShareCapturesIntoTheCacheAndFillsInMessageAndTitle) {
    // The empty message and title call for the defaults built from the settings. The path passed
    // in is not the one used: the picture goes to the cache folder.
    social_->ShareNative("/x/screenshot.png", "", "", "", true);
    EXPECT_TRUE(social_->_isProcessingShareNative);
    // The first frame asks for the capture and the second completes the share, so the busy flag is
    // checked on either side.
    Frame();
    const std::string expected = dir_.str() + "/cache/CaptureScreen.png";
    EXPECT_EQ(capture_.TakePending().string(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.str() + "/cache"));
    EXPECT_EQ(Logged("IECaptureScreen filePath:" + expected), 1);
    Frame();
    EXPECT_FALSE(social_->_isProcessingShareNative);
    EXPECT_EQ(social_->lastShare.filePath, expected);
    EXPECT_EQ(social_->lastShare.message, "Join with me and play " + social_->settings.gameName + " at here " +
                                              social_->settings.storeAddress);
    EXPECT_EQ(social_->lastShare.title, social_->settings.gameName);
}

TEST_F(SocialManagerTest, ASecondShareWhileTheFirstRunsIsIgnored) {
    social_->ShareNative("a.png", "first", "one", "", true);
    social_->ShareNative("b.png", "second", "two", "", true);
    // Four frames are more than one share needs, so a second share that had been queued instead of
    // dropped would have begun to show.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(social_->sharesFinished, 1);
    EXPECT_EQ(social_->lastShare.message, "first");
    EXPECT_EQ(social_->lastShare.title, "one");
    // Once it is over, the next share goes ahead.
    social_->ShareNative("c.png", "third", "three", "", true);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(social_->sharesFinished, 2);
    EXPECT_EQ(social_->lastShare.message, "third");
}

} // namespace
