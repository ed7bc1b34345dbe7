#pragma once
// The shared settings tests write, put back to what a fresh process has; fixtures call it as they
// go so that no test leaves its switches to the next one in the same binary.
#include <string>

#include "core/GSetting.h"
#include "data/DataLinks.h"

namespace sharedstate {

inline void ResetSharedState() {
    GSetting::IsRelease = false;
    GSetting::IsTest = false;
    GSetting::IsUseContentTool = false;
    GSetting::IsDisableEndlessMode = false;
    GSetting::IsGodMode = false;
    GSetting::IsActiveAds = false;
    GSetting::IsTryPlay = false;
    GSetting::IsCanShowForceUpdate = true;
    GSetting::IsActiveNoteEvent = false;
    GSetting::isEventNote = false;
    GSetting::IsFirstPlay = false;
    GSetting::IsShowChallengeFirstLoginDay = false;
    GSetting::FirstSong = std::string(GSetting::BuiltInFirstSong);
    GSetting::SelectedId = 0;
    GSetting::DefaultBall = 0;
    GSetting::ListSong.clear();
    GSetting::ListSongOnline.clear();
    GSetting::ListShopItem.clear();
    GSetting::ListShopItemOnline.clear();
    GSetting::ListAchievement.clear();
    GSetting::ListAchievementOnline.clear();
    GSetting::CurrentChallenge = nullptr;
    GSetting::EventSongUnlocking.reset();
    GSetting::NoteEventUnlockSong.clear();
    DataLinks::Reset();
}

} // namespace sharedstate
