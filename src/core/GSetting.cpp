/*
 * Resets the shared run state, derives screen measurements and looks up the selected song. All of
 * it works on static fields, so a change made here is seen by each scene that reads them.
 */
#include "core/GSetting.h"

void GSetting::Init() {
    StartPlayTime = 0;
    IsFirstPlay = false;
    GameMode = ::GameMode::NORMAL;
    LineMode = ::LineMode::THREE;
    SongLength = 0.0f;
    ColorCount = 4;
    Colors = {
        GetRGBColor(141, 19, 250, 255),  // purple
        GetRGBColor(245, 223, 15, 255),  // yellow
        GetRGBColor(57, 219, 242, 255),  // cyan
        GetRGBColor(246, 50, 127, 255),  // pink
    };
    // A separate copy: later edits to one list do not reach the other.
    ListColor = Colors;
    RunColorTrapSpeed = 10.0f;
    IsTryPlay = false;
    TryPlayCount = 0;
    Intensity = 1.0f;
    IsNeedShowTreasureShop = false;
    ShadownAlpha = 0.5f;
    SpecialBalls.clear();
    AllFileObject.clear();
    IsShowChallengeFirstLoginDay = false;
    IsCanShowForceUpdate = true;
    EventSongUnlocking.reset();
}

void GSetting::SetScreenMetrics(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    ScreenHeight = 1920.0f;
    // Height is fixed at 1920 and width follows the aspect ratio, cut to a whole number. A 1080 x
    // 2160 screen gives width 960, WidthRatio about 0.89 and ScreenRatio 2.
    ScreenWidth = static_cast<float>(static_cast<int>(static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) *
                                                      ScreenHeight));
    WidthRatio = ScreenWidth / 1080.0f;
    ScreenRatio = static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
    LeftPos = {-2160.0f, 0.0f, 0.0f};
    RightPos = {2160.0f, 0.0f, 0.0f};
    TopPos = {0.0f, 1920.0f, 0.0f};
    BottomPos = {0.0f, -1920.0f, 0.0f};
}

glm::vec4 GSetting::GetRGBColor(float r, float g, float b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

const Song* GSetting::SelectedSong() {
    // SelectedId is an index into ListSong; the returned pointer lasts only until that list is
    // replaced or resized.
    if (SelectedId < 0 || SelectedId >= static_cast<int>(ListSong.size())) return nullptr;
    return &ListSong[static_cast<std::size_t>(SelectedId)];
}
