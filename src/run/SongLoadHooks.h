#pragma once
#include <functional>
#include <string>
#include <vector>

#include "run/NoteData.h"

// What the song loader hands on and shows, reached through these until the run controller, the
// screen service and localization are there to be called directly: the run controller fills
// PrepareGamePlay (GameController.PrepareGamePlay), the screen service ShowNoticeMessage
// (UISupport.ShowNoticeMessage with a text) and localization GetString
// (LocalizationManager.GetString). An empty hook is logged instead (GetString gives the key).
struct SongLoadHooks {
    using Notes = std::vector<com::Norv::Data::NoteData>;

    std::function<void(const Notes& easy, const Notes& normal, const Notes& advance)> PrepareGamePlay;
    std::function<void(const std::string& text)> ShowNoticeMessage;
    std::function<std::string(const std::string& key)> GetString;
};
