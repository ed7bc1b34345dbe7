#pragma once
// What tests put in the place of the game's outside services: configuration values as an override
// would give them, a music event running, and a scripted advertising network.
#include <memory>
#include <string>

#include "core/EnumNames.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/RemoteKey.h"
#include "services/FrameworkAdsManager.h"
#include "platform/services/ScriptedRewardedAdService.h"
#include "platform/store/PlayerPrefs.h"

namespace screentest {

// A configuration value as an override would give it.
inline void Configure(RemoteKey key, int value) {
    PlayerPrefs::SetInt("rc_" + std::string(ToName(key)), value);
    RemoteCfg::instance->LoadFromPrefs();
}
inline void Configure(RemoteKey key, const std::string& value) {
    PlayerPrefs::SetString("rc_" + std::string(ToName(key)), value);
    RemoteCfg::instance->LoadFromPrefs();
}

// The music event running from 1 to 20 January 2027 (the packaged steps: 50, 150, 300 notes), and
// the three unlocked songs it waits for.
inline void RunMusicEvent(PlayerData& player) {
    Configure(RemoteKey::NoteEventStartTime, "2027-01-01T00:00:00.000Z");
    Configure(RemoteKey::NoteEventEndTime, "2027-01-20T00:00:00.000Z");
    GSetting::IsActiveNoteEvent = true;
    for (int i = 0; i < 3 && i < static_cast<int>(GSetting::ListSong.size()); ++i) player.UnlockLevel(GSetting::ListSong[i].Path);
}

// Videos switched on, shown by a scripted advertising network (a video with no script completes).
inline ScriptedRewardedAdService& ScriptAds() {
    GSetting::IsActiveAds = true;
    auto scripted = std::make_unique<ScriptedRewardedAdService>();
    ScriptedRewardedAdService& network = *scripted;
    com::Norv::ZevizeZodud::AdsManager::Instance().SetService(std::move(scripted));
    return network;
}

} // namespace screentest
