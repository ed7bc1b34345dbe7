/*
 * Checks the static game settings at three moments: as the program starts, after Init, and after
 * SetScreenMetrics. All of it is state shared by the whole process, and the tests change it
 * without putting it back. The first test reads starting values, so it has to run before the other
 * two.
 */
#include "core/GSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(GSetting, ClassStartsWithThemeSevenTheBuiltInFirstSongAndNoPalette) {
    EXPECT_EQ(GSetting::MaxThemeId, 7);
    EXPECT_EQ(GSetting::FirstSong, GSetting::BuiltInFirstSong);
    EXPECT_TRUE(GSetting::FirstSong.ends_with(".mp3"));
    EXPECT_TRUE(GSetting::Colors.empty());
    EXPECT_TRUE(GSetting::ListColor.empty());
    EXPECT_EQ(GSetting::GameMode, GameMode::NORMAL);
    EXPECT_EQ(GSetting::LineMode, LineMode::THREE);
    EXPECT_TRUE(GSetting::IsCanShowForceUpdate);
}

TEST(GSetting, InitResetsTheRunStateAndBuildsThePaletteButKeepsSwitchesAndMetrics) {
    // Each field Init must reset is first given a value other than its reset value, so a field
    // Init forgets shows up below. The switches, selection and metrics are set too, to show they
    // survive.
    GSetting::IsRelease = true;
    GSetting::IsGodMode = true;
    GSetting::SetScreenMetrics(1080, 2340);
    GSetting::SelectedPath = "b.mp3";
    GSetting::SelectedId = 3;
    GSetting::GameMode = GameMode::MY_SONG;
    GSetting::LineMode = LineMode::FOUR;
    GSetting::StartPlayTime = 9;
    GSetting::IsFirstPlay = true;
    GSetting::SongLength = 120.0f;
    GSetting::IsTryPlay = true;
    GSetting::TryPlayCount = 2;
    GSetting::SpecialBalls = {4, 5};
    GSetting::IsShowChallengeFirstLoginDay = true;
    GSetting::IsCanShowForceUpdate = false;
    GSetting::IsNeedShowTreasureShop = true;
    GSetting::Intensity = 3.0f;

    GSetting::Init();

    EXPECT_EQ(GSetting::StartPlayTime, 0);
    EXPECT_FALSE(GSetting::IsFirstPlay);
    EXPECT_EQ(GSetting::GameMode, GameMode::NORMAL);
    EXPECT_EQ(GSetting::LineMode, LineMode::THREE);
    EXPECT_EQ(GSetting::SongLength, 0.0f);
    EXPECT_FALSE(GSetting::IsTryPlay);
    EXPECT_EQ(GSetting::TryPlayCount, 0);
    EXPECT_TRUE(GSetting::SpecialBalls.empty());
    EXPECT_FALSE(GSetting::IsShowChallengeFirstLoginDay);
    EXPECT_TRUE(GSetting::IsCanShowForceUpdate);
    EXPECT_FALSE(GSetting::IsNeedShowTreasureShop);
    EXPECT_EQ(GSetting::Intensity, 1.0f);
    // This and RunColorTrapSpeed are not changed above, so only their value after Init is checked.
    EXPECT_EQ(GSetting::ShadownAlpha, 0.5f);
    EXPECT_EQ(GSetting::RunColorTrapSpeed, 10.0f);
    // The selection, the switches and the metrics are not Init's.
    EXPECT_EQ(GSetting::SelectedPath, "b.mp3");
    EXPECT_EQ(GSetting::SelectedId, 3);
    EXPECT_TRUE(GSetting::IsRelease);
    EXPECT_TRUE(GSetting::IsGodMode);
    // Left from SetScreenMetrics(1080, 2340) before Init: 1920 * 1080 / 2340 is 886.15, kept as
    // 886.
    EXPECT_EQ(GSetting::ScreenWidth, 886.0f);

    ASSERT_EQ(GSetting::ColorCount, 4);
    const glm::vec4 expected[] = {{141 / 255.0f, 19 / 255.0f, 250 / 255.0f, 1.0f},
                                  {245 / 255.0f, 223 / 255.0f, 15 / 255.0f, 1.0f},
                                  {57 / 255.0f, 219 / 255.0f, 242 / 255.0f, 1.0f},
                                  {246 / 255.0f, 50 / 255.0f, 127 / 255.0f, 1.0f}};
    // Both sizes are asserted before the loop indexes the lists.
    ASSERT_EQ(GSetting::Colors.size(), 4u);
    ASSERT_EQ(GSetting::ListColor.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(GSetting::Colors[i], expected[i]) << i;
        EXPECT_EQ(GSetting::ListColor[i], expected[i]) << i;
    }
}

TEST(GSetting, ScreenMetricsFollowTheReferenceHeight) {
    struct Case { int w, h; float width, ratio; };
    // The height is fixed at 1920 and the width follows the aspect: 1920 * 1536 / 2048 is 1440,
    // and 1920 * 720 / 1600 is 864.
    const Case cases[] = {{1080, 2340, 886.0f, 2340.0f / 1080.0f},
                          {1080, 1920, 1080.0f, 1920.0f / 1080.0f},
                          {1536, 2048, 1440.0f, 2048.0f / 1536.0f},
                          {720, 1600, 864.0f, 1600.0f / 720.0f}};
    for (const auto& c : cases) {
        GSetting::SetScreenMetrics(c.w, c.h);
        EXPECT_EQ(GSetting::ScreenHeight, 1920.0f);
        EXPECT_EQ(GSetting::ScreenWidth, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(GSetting::WidthRatio, c.width / 1080.0f);
        // The ratio comes from the real pixels, not the rounded width: 2340 / 1080 rather than
        // 1920 / 886.
        EXPECT_EQ(GSetting::ScreenRatio, c.ratio);
    }
    // The side positions do not follow the screen width: the last case above is 864 wide, yet they
    // stay at 2160, twice the 1080 reference.
    EXPECT_EQ(GSetting::LeftPos, glm::vec3(-2160, 0, 0));
    EXPECT_EQ(GSetting::RightPos, glm::vec3(2160, 0, 0));
    EXPECT_EQ(GSetting::TopPos, glm::vec3(0, 1920, 0));
    EXPECT_EQ(GSetting::BottomPos, glm::vec3(0, -1920, 0));
}

} // namespace
