/*
 * Builds one pooled row of the song list and answers its buttons. Init finds the parts and
 * captures the template look on first use, restores that look on later uses, then takes the
 * banner, invitation, song or empty-row path by objectType and by whether songPath still names a
 * catalogue song. InitSong divides songs into unlocked and locked, and ShowLocked picks buttons
 * and texts by price type. The click handlers look the song up again, check CanAct where they
 * start or pay, and hand over through paths and selections kept in PlayerData, GSetting, UISupport
 * and HomeController. SetSong must therefore come before Init.
 */
#include "screens/SongObject.h"

#include <algorithm>
#include <cmath>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "core/Ultilities.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/LocalizedText.h"
#include "data/MusicEvent.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "services/AdsManager.h"
#include "economy/LeaderboardUI.h"
#include "economy/PremiumShop.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HomeController.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

// Accepts a handle to a GameObject or to a component and reads the object's own active flag, not
// its parents'. An empty handle counts as hidden, so a template without the part does not block a
// label in InitSong.
template <class T>
bool Shown(const Handle<T>& part) {
    const T* p = part.get();
    if (!p) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
        return p->activeSelf();
    } else {
        return p->gameObject().activeSelf();
    }
}

void SetColor(const Handle<Text>& text, glm::vec4 color) {
    if (Text* t = text.get()) t->SetColor(color);
}

// A sprite of the home screen's atlas by its name.
std::string AtlasSprite(const std::string& name) {
    // Without a home screen, or with its atlas name unset, the atlas is "songlist", so "label_hot"
    // becomes "songlist/label_hot".
    const HomeController* home = HomeController::Instance.get();
    const std::string atlas = home && !home->uiAtlas.empty() ? home->uiAtlas : std::string("songlist");
    return atlas + "/" + name;
}

// An empty name leaves the present sprite alone, so a sprite field not set in the template does
// not blank the image.
void SetSprite(const Handle<Image>& image, const std::string& sprite) {
    if (Image* i = image.get(); i && !sprite.empty()) i->SetSprite(sprite);
}

// Returns nullptr for a null parent, a missing child or a child without Text, so callers can pass
// an unchecked handle's object and test only the result.
Text* ChildText(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    Transform* found = parent->transform().Find(path);
    return found ? found->gameObject().GetComponent<Text>() : nullptr;
}

// Event songs are looked up in their own list, apart from the check made by IsUnlocked. Without
// player data the answer is locked.
bool IsEventSongUnlocked(const std::string& path) {
    const PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    return std::any_of(data->UnlockedEventSong.begin(), data->UnlockedEventSong.end(),
                       [&](const Song& s) { return s.Path == path; });
}

} // namespace

// Each string is read with its present value as the default, so a key absent from the node keeps
// what the field held.
void SongObject::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    starimag = node.GetString("starimag", starimag);
    songunable = node.GetString("songunable", songunable);
    sonddesable = node.GetString("sonddesable", sonddesable);
    songunlock = node.GetString("songunlock", songunlock);
    songlock = node.GetString("songlock", songlock);
    diamod = node.GetString("diamod", diamod);
    gold = node.GetString("gold", gold);
    live = node.GetString("live", live);
    coin = resolver.GetHandle<Image>(node, "coin");
    cointxt = resolver.GetHandle<Text>(node, "cointxt");
    const std::vector<float> c = node.GetFloats("col");
    // The tint is taken only when exactly four numbers are given; with a shorter or longer list
    // col keeps its earlier value, white unless changed.
    if (c.size() == 4) col = {c[0], c[1], c[2], c[3]};
}

// Stores only the path and redraws nothing. A null song clears the path, and the next Init of a
// type 0 row then builds the empty row.
void SongObject::SetSong(const Song* song) {
    songPath = song ? song->Path : std::string();
}

// The result points into the catalogue and is not owned by the row. Look it up again for each use
// instead of keeping it, since the catalogue may change between taps.
Song* SongObject::songInfor() const { return songPath.empty() ? nullptr : SongItemData::GetSongByPath(songPath); }

// Must run before the look is captured and before AttachHandlers, as both the drawing and the
// click wiring use the handles filled here.
void SongObject::FindParts() {
    songImg = GetComponent<Image>();
    border = UIParts::Find<Image>(*this, "Border");
    songName = UIParts::Find<Text>(*this, "SongName");
    level = UIParts::Find<Text>(*this, "Level");
    stars = UIParts::Find<GameObject>(*this, "Stars");
    starImages_.clear();
    if (GameObject* s = stars.get()) {
        // Takes at most three stars, in child order, so index 0 is the first star ShowStars
        // lights.
        for (int i = 0; i < s->transform().childCount() && i < 3; ++i) {
            starImages_.emplace_back(s->transform().GetChild(i).gameObject().GetComponent<Image>());
        }
    }
    btnPlay = UIParts::Find<Button>(*this, "BtnPlay");
    btnTry = UIParts::Find<Button>(*this, "BtnTry");
    btnUnlock = UIParts::Find<Button>(*this, "BtnUnlock");
    btnUnlockAds = UIParts::Find<Button>(*this, "BtnUnlockAds");
    btnRanking = UIParts::Find<Button>(*this, "BtnRanking");
    btnFacebookLogin = UIParts::Find<Button>(*this, "BtnFacebookLogin");
    id = UIParts::Find<Text>(*this, "Id");
    comingSoon = UIParts::Find<GameObject>(*this, "ComingSoon");
    challenge = UIParts::Find<GameObject>(*this, "Challenge");
    objEventSong = UIParts::Find<GameObject>(*this, "NoteEvent");
    objUnlockBySong = UIParts::Find<GameObject>(*this, "ObjUnlockBySong");
    objNoteEvent = UIParts::Find<GameObject>(*this, "ObjNoteEvent");
    // The banner object is held twice: objNoteEvent shows and hides it, btnNoteEvent receives its
    // taps.
    btnNoteEvent = UIParts::Find<Button>(*this, "ObjNoteEvent");
    btnUnlockNote = UIParts::Find<GameObject>(*this, "BtnUnlockNote");
    objNoteEventId = UIParts::Find<GameObject>(*this, "ObjNoteEventId");
    objLabel = UIParts::Find<GameObject>(*this, "ObjLabel");
    unlockBySongRequire_ = UIParts::Find<Text>(*this, "ObjUnlockBySong/Require");
    unlockBySongName_ = UIParts::Find<Text>(*this, "ObjUnlockBySong/SongName");
    rewards.clear();
    // The order matters: rewards[0] to rewards[2] are matched by index with the three thresholds
    // in LoadNoteEvent.
    for (const char* step : {"ObjNoteEvent/Step/1", "ObjNoteEvent/Step/2", "ObjNoteEvent/Step/3"}) {
        rewards.push_back(UIParts::Find<GameObject>(*this, step));
    }
    sprFill = UIParts::Find<Image>(*this, "ObjNoteEvent/Fill");
    txtSongName = UIParts::Find<Text>(*this, "ObjNoteEvent/SongName");
    txtSongName1 = UIParts::Find<Text>(*this, "ObjNoteEvent/SongName1");
    txtSongAuthor = UIParts::Find<Text>(*this, "ObjNoteEvent/SongAuthor");
    txtRemainTime = UIParts::Find<Text>(*this, "ObjNoteEvent/Time");
}

// Init calls this once for the row's lifetime, guarded by isLoaded. The handlers are bound to the
// row and read songPath at the tap, so they need no new wiring when the row is given another song.
void SongObject::AttachHandlers() {
    UIParts::OnClick(btnPlay, *this, &SongObject::BtnPlay_Click);
    UIParts::OnClick(btnTry, *this, &SongObject::BtnTry_Click);
    UIParts::OnClick(btnUnlock, *this, &SongObject::BtnUnlock_Click);
    UIParts::OnClick(btnUnlockAds, *this, &SongObject::BtnUnlockAds_Click);
    UIParts::OnClick(btnRanking, *this, &SongObject::BtnRanking_Click);
    UIParts::OnClick(btnFacebookLogin, *this, &SongObject::BtnFacebookLogin_Click);
    UIParts::OnClick(btnNoteEvent, *this, &SongObject::BtnNoteEvent_Click);
    UIParts::OnClick(UIParts::Find<Button>(*this, "BtnUnlockNote"), *this, &SongObject::BtnUnlockNote_Click);
}

// Can be called again and again on the same row. The order is look, picture, price change, common
// look, then the branch for the type; later steps override earlier ones, so moving one changes
// what ends up visible.
void SongObject::Init() {
    // The capture has to come before any change below, because Restore returns to whatever was
    // captured. Capturing after a song was drawn would carry its look into the following songs.
    if (!look_.captured()) {
        FindParts();
        look_.Capture(transform());
    } else {
        // A pooled row starts from its template's look: nothing stays from the song it showed.
        look_.Restore();
    }
    isPlayClick = false;
    // Stays null for the banner and the invitation, even if songPath still holds a song from an
    // earlier use of the row.
    Song* song = objectType == 0 ? songInfor() : nullptr;
    if (song) songId = song->Level;

    // 1. The row's picture.
    if (Image* img = songImg.get()) img->SetColor(glm::vec4(1.0f));
    if (objectType == 2) {
        SetSprite(songImg, AtlasSprite("song_note_event"));
        // The flag lives on the home screen, not on the row, so rebuilding the banner, or building
        // it in another pooled row, does not report it again while the flag is set.
        if (HomeController* home = HomeController::Instance.get(); home && !home->isSendShowBanner) {
            home->isSendShowBanner = true;
            AnalyticHelper::MusicEventShowBanner();
        }
    } else if (objectType == 1) {
        SetSprite(songImg, AtlasSprite("facebook_loggedin"));
    } else {
        // The starting picture of a song row; ShowLocked may replace it with the locked or the
        // event picture.
        SetSprite(songImg, songunable);
    }

    // 2. Star prices without the star unlock cost one video, in the catalogue itself.
    if (song && !RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock) && song->PriceType == Currency::STAR) {
        // This writes to the shared entry, so the change outlasts the row and other readers of the
        // catalogue see it too. It must precede InitSong: a song priced at 3 stars then reaches
        // ShowLocked as ADS with price 1 and gets the video button.
        song->PriceType = Currency::ADS;
        song->Price = 1;
    }

    // 3. The common look.
    if (LocalizedText* localized = level ? level->GetComponent<LocalizedText>() : nullptr) localized->SetEnabled(true);
    UIParts::Show(btnPlay, true);
    SetSprite(border, songunlock);
    // The optional markers all start hidden, so the branches below need to turn on only what they
    // use.
    for (const auto& part : {comingSoon, challenge, objEventSong, objUnlockBySong, objNoteEvent, btnUnlockNote,
                             objNoteEventId, objLabel}) {
        UIParts::Show(part, false);
    }
    if (!isLoaded) {
        isLoaded = true;
        AttachHandlers();
    }
    UIParts::Show(btnTry, false);

    // Neither type shows a song, so name, stars, number and song buttons go. What remains is the
    // log-in button for type 1, or the event panel filled by LoadNoteEvent for type 2.
    if (objectType == 2 || objectType == 1) {
        UIParts::Show(songName, false);
        UIParts::Show(border, false);
        UIParts::Show(level, false);
        UIParts::Show(stars, false);
        for (const auto& b : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
        UIParts::Show(btnFacebookLogin, objectType == 1);
        UIParts::SetText(id, "");
        if (objectType == 2) {
            UIParts::Show(objNoteEvent, true);
            LoadNoteEvent();
        } else {
            // The promised reward is the Earn of the first achievement in the list: 20 gives
            // "+20". While the list is empty the text is "+5".
            const std::string earn =
                GSetting::ListAchievement.empty() ? "+5" : "+" + std::to_string(GSetting::ListAchievement.front().Earn);
            if (Text* lb = ChildText(btnFacebookLogin ? &btnFacebookLogin->gameObject() : nullptr, "Achievement/Lb")) {
                lb->SetText(earn);
            }
        }
    } else if (song) {
        InitSong(*song);
    } else {
        // The song left the catalogue: an empty row that takes no payment.
        for (const auto& b : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnFacebookLogin}) UIParts::Show(b, false);
        UIParts::Show(songName, false);
        UIParts::Show(level, false);
        UIParts::Show(stars, false);
        UIParts::SetText(id, "");
    }

    // 7. Difficulty only where the configuration shows it.
    if (!RemoteCfg::GetBool(RemoteKey::ActiveSongDifficult) && !(song && song->PriceType == Currency::STAR)) {
        // Has to come last, because ShowLocked turns the difficulty text on for locked songs.
        // Star-priced songs are passed over here, as InitSong has already hidden the text for
        // them.
        UIParts::Show(level, false);
    }
}

// Without player data each song counts as locked, so the row offers no free play before the data
// exists.
bool SongObject::IsUnlocked(const Song& song) const {
    const PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    return data->IsLevelUnlocked(song.Path);
}

// Turns a catalogue index into the visible number by taking off songs that are not counted. Index
// 9 starts as 10; two unlocked event songs make it 8, a running event with an earn value of 2 or
// less makes it 7, and one song of level -1 under the popular-song setting makes it 6. The result
// can drop to zero or below, and InitSong then shows no number.
int SongObject::NumberOf(int catalogueIndex) {
    int n = catalogueIndex + 1;
    if (const PlayerData* data = PlayerData::Instance.get(); data && !data->UnlockedEventSong.empty()) {
        n -= static_cast<int>(data->UnlockedEventSong.size());
    }
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) <= 2) n -= 1;
    if (RemoteCfg::GetBool(RemoteKey::ActivePopularSong)) {
        n -= static_cast<int>(std::count_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                            [](const Song& s) { return s.Level == -1; }));
    }
    return n;
}

// Expects the live catalogue entry, with parts found and the common look applied by Init. The
// markers are settled before the label, because a label with an end date gives way to them.
void SongObject::InitSong(Song& song) {
    // 6.1 A free song is the player's as soon as it shows.
    if (song.PriceType == Currency::NONE && !IsUnlocked(song)) {
        Debug::Log("Unlock Path: " + song.Path);
        // Recorded before the unlocked test further down, so a free song is drawn as playable in
        // this same pass.
        if (PlayerData* data = PlayerData::Instance.get()) data->UnlockLevel(song.Path);
    }
    UIParts::Show(songName, true);
    UIParts::Show(btnFacebookLogin, false);
    const int n = NumberOf(SongItemData::GetIndexByPath(song.Path));
    // Numbers below 1 are shown as blank text.
    UIParts::SetText(id, n >= 1 ? std::to_string(n) : std::string());
    UIParts::Show(border, true);
    // Marks a song priced in notes and also one already won from an event, whatever its price type
    // is now.
    if (song.PriceType == Currency::NOTE || IsEventSongUnlocked(song.Path)) UIParts::Show(objEventSong, true);
    CheckChallenge();

    // The content tool setting draws every song as unlocked without recording anything in the
    // player's data.
    if (IsUnlocked(song) || GSetting::IsUseContentTool) {
        SetColor(songName, glm::vec4(1.0f));
        SetSprite(border, songunlock);
        UIParts::Show(level, false);
        UIParts::Show(stars, true);
        UIParts::Show(btnPlay, true);
        for (const auto& b : {btnTry, btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
        ShowStars(song);
    } else {
        ShowLocked(song);
        // Runs after ShowLocked so that a song of level -1 has the event marker whatever its price
        // case did with it.
        if (song.Level == -1) UIParts::Show(objEventSong, true);
    }

    // 9. Name and label.
    UIParts::SetText(songName, song.Name);
    Debug::Log("Song " + song.Name);
    // A label without an end date is shown at once. One with an end date needs a readable date
    // later than the local clock, and neither the challenge nor the event marker visible; a date
    // that cannot be read means no label.
    if (RemoteCfg::GetBool(RemoteKey::ActiveHotTag) && !song.Label.empty()) {
        if (song.LabelEnd.empty()) {
            ShowLabel();
        } else if (const auto end = PlayerData::IsoToUTime(song.LabelEnd);
                   end && *end > WallClock::Default().LocalSeconds() && !Shown(challenge) &&
                   !Shown(objEventSong)) {
            ShowLabel();
        }
    }
}

void SongObject::ShowStars(const Song& song) {
    const PlayerData* data = PlayerData::Instance.get();
    const int earned = data ? data->GetSongStar(song.Path) : 0;
    // Lights the stars from the left: with 2 earned, the first two get starimag and the third
    // keeps the template's sprite. The second bound protects against a star count larger than the
    // images found.
    for (int i = 0; i < earned && i < static_cast<int>(starImages_.size()); ++i) SetSprite(starImages_[i], starimag);
    Debug::Log(song.Path + " = " + std::to_string(earned));
}

// Sets the dimmed look shared by all locked songs, then lets the price type choose buttons and
// extras. The cases rely on the optional markers having been hidden by Init.
void SongObject::ShowLocked(Song& song) {
    SetColor(songName, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    SetColor(level, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
    // Themes up to and including 99 get the locked picture; from 100 on, the picture set by Init
    // stays unless the note case replaces it.
    if (song.Theme <= 99) SetSprite(songImg, sonddesable);
    SetSprite(border, songlock);
    UIParts::Show(level, true);
    if (LocalizedText* localized = level ? level->GetComponent<LocalizedText>() : nullptr) {
        localized->ChangeKey(song.Difficulty);
    }
    UIParts::Show(stars, false);
    const bool tryPlay = RemoteCfg::GetBool(RemoteKey::ActiveTryPlay);
    switch (song.PriceType) {
    case Currency::STAR: {
        UIParts::Show(btnPlay, false);
        UIParts::Show(btnTry, tryPlay && song.TryPlay);
        for (const auto& b : {btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
        if (Button* t = btnTry.get()) t->transform().SetLocalPosition({360.0f, -55.0f, 0.0f});
        UIParts::Show(level, false);
        // The localizer is switched off along with clearing the text, so that it does not put the
        // difficulty back. Init switches it on again for the next song.
        if (LocalizedText* localized = level ? level->GetComponent<LocalizedText>() : nullptr) localized->SetEnabled(false);
        UIParts::SetText(level, "");
        UIParts::Show(objUnlockBySong, true);
        // Only prices 1 to 3 have a text: price 2 reads "REQUIRE_2_STAR". For another price the
        // field keeps its present text.
        if (song.Price >= 1 && song.Price <= 3) {
            UIParts::SetText(unlockBySongRequire_, LocalizationManager::GetString("REQUIRE_" + std::to_string(song.Price) + "_STAR"));
        }
        // A star song can name another song as its condition. With none named, or one the
        // catalogue does not hold, the name is left blank instead of keeping an old one.
        const Song* required = song.SongUnlock.empty() ? nullptr : SongItemData::GetSongByPath(song.SongUnlock);
        UIParts::SetText(unlockBySongName_, required ? required->Name : std::string());
        Debug::Log("PRICE: " + std::to_string(song.Price));
        break;
    }
    case Currency::NOTE:
        // Replaces the picture chosen above, for won and unwon event songs alike.
        SetEventSongPicture(song);
        UIParts::Show(objNoteEventId, true);
        // An event song may be in the event list while IsUnlocked still says no, which is how a
        // won song gets here. This branch undoes the dimmed look and gives it the play button,
        // stars and its own border.
        if (IsEventSongUnlocked(song.Path)) {
            UIParts::Show(btnPlay, true);
            for (const auto& b : {btnTry, btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
            UIParts::Show(btnUnlockNote, false);
            UIParts::Show(objEventSong, false);
            UIParts::Show(objNoteEvent, false);
            SetColor(songName, glm::vec4(1.0f));
            SetSprite(border, AtlasSprite("song_unlock_event"));
            UIParts::Show(level, false);
            UIParts::Show(stars, true);
            ShowStars(song);
        } else {
            const bool themePicture = song.Theme > 99;
            // Trying an event song depends on its own setting, not on ActiveTryPlay or the song's
            // TryPlay, and is not offered for themes above 99.
            UIParts::Show(btnTry, RemoteCfg::GetBool(RemoteKey::ActiveTryPlayEventSong) && !themePicture);
            for (const auto& b : {btnPlay, btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
            UIParts::Show(objNoteEvent, false);
            UIParts::Show(objEventSong, true);
            UIParts::Show(btnUnlockNote, true);
            if (Text* value = ChildText(btnUnlockNote.get(), "value")) value->SetText(std::to_string(song.Price));
        }
        break;
    case Currency::COMING_SOON:
        for (const auto& b : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking}) UIParts::Show(b, false);
        UIParts::Show(comingSoon, true);
        break;
    case Currency::ADS:
        UIParts::Show(btnPlay, false);
        UIParts::Show(btnTry, false);
        UIParts::Show(btnUnlockAds, true);
        // The currency button is not hidden in this case, only stopped from taking taps, while
        // coin and cointxt take the tint loaded from the template.
        if (Button* u = btnUnlock.get()) u->SetInteractable(false);
        if (Image* c = coin.get()) c->SetColor(col);
        if (Text* t = cointxt.get()) t->SetColor(col);
        UIParts::Show(btnRanking, false);
        break;
    // Serves gold, diamonds and lives. A free song also lands here when there is no player data to
    // record its unlock; its icon is then left as it is.
    default:
        UIParts::Show(btnPlay, false);
        UIParts::Show(btnTry, tryPlay && song.TryPlay);
        UIParts::Show(btnUnlock, true);
        if (Text* value = ChildText(btnUnlock ? &btnUnlock->gameObject() : nullptr, "value")) {
            value->SetText(std::to_string(song.Price));
        }
        // The counterpart of the video case: here the video button is the one that stops taking
        // taps.
        if (Button* a = btnUnlockAds.get()) a->SetInteractable(false);
        UIParts::Show(btnRanking, false);
        if (Transform* icon = btnUnlock ? btnUnlock->transform().Find("icon") : nullptr) {
            Handle<Image> image(icon->gameObject().GetComponent<Image>());
            if (song.PriceType == Currency::GOLD) SetSprite(image, gold);
            if (song.PriceType == Currency::DIAMOND) SetSprite(image, diamod);
            if (song.PriceType == Currency::LIVE) SetSprite(image, live);
        }
        break;
    }
}

// Without an event entry the name is "song_event_song_0". A background of "night" gives
// "song_event_night". A background containing "theme_" drops the prefix and uses the number in the
// entry's "theme" field, not the one in the text: theme 7 gives "song_7", and no such field gives
// "song_0".
void SongObject::SetEventSongPicture(const Song& song) {
    std::string prefix = "song_event_";
    std::string key = "song_0";
    if (const nlohmann::json entry = MusicEvent::SongEntry(song.Path); entry.is_object()) {
        const std::string background = MusicEvent::TextOf(entry, "background");
        if (background.find("theme_") != std::string::npos) {
            key = "song_" + std::to_string(entry.contains("theme") ? MusicEvent::WholeNumber(entry["theme"]) : 0);
            prefix.clear();
        } else {
            key = background;
        }
    }
    Debug::Log("bgName " + key);
    SetSprite(songImg, AtlasSprite(prefix + key));
}

void SongObject::CheckChallenge() {
    // The banner and the invitation can still hold an old songPath, which must not earn them a
    // challenge marker.
    if (objectType != 0) return;
    const PlayerData* data = PlayerData::Instance.get();
    // All four conditions are needed: the achievement value must be exactly 1, and the last one
    // also guards the use of CurrentChallenge below.
    if (AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE) != 1 || !data || data->CurrChallenge.empty() ||
        !GSetting::CurrentChallenge) {
        return;
    }
    if (songPath == data->CurrChallenge) {
        UIParts::Show(challenge, true);
        if (GameObject* marker = challenge.get()) {
            if (Image* image = marker->GetComponent<Image>()) image->SetSprite(AtlasSprite("song_challenge"));
            if (Transform* title = marker->transform().Find("Challenge")) {
                if (Image* image = title->gameObject().GetComponent<Image>()) image->SetSprite(AtlasSprite("song_challenge_title"));
            }
        }
    }
    // Comes after the marker is shown, so a challenge with both Cap and Earn at 3 ends up without
    // it, even on its own song.
    if (GSetting::CurrentChallenge->Cap == 3 && GSetting::CurrentChallenge->Earn == 3) UIParts::Show(challenge, false);
}

void SongObject::ShowLabel() {
    const Song* song = songInfor();
    if (!song) return;
    UIParts::Show(objLabel, true);
    GameObject* label = objLabel.get();
    if (!label) return;
    Text* text = ChildText(label, "Lb");
    if (text) text->SetText(LocalizationManager::GetString(song->Label));
    // Only the exact text "HOT" gets the hot sprite and white text. Every other label uses the
    // new-song sprite and the blue text, though its wording still comes from its own localization
    // key.
    const bool hot = song->Label == "HOT";
    if (Image* image = label->GetComponent<Image>()) image->SetSprite(AtlasSprite(hot ? "label_hot" : "label_new"));
    if (text) text->SetColor(hot ? glm::vec4(1.0f) : GSetting::GetRGBColor(7, 127, 155, 255));
}

// Fills the banner in three steps: thresholds on the panels, then gifts, fill and pins from the
// player's notes, then the event song's texts. A panel missing from the template is skipped at
// each step.
void SongObject::LoadNoteEvent() {
    notes = MusicEvent::Thresholds();
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = i < static_cast<int>(rewards.size()) ? rewards[i].get() : nullptr;
        if (Text* count = ChildText(panel, "Notes")) count->SetText(std::to_string(notes[i]));
        for (const char* part : {"Gift/Border", "Gift/Highlight", "Gift/Finish"}) {
            if (Transform* found = panel ? panel->transform().Find(part) : nullptr) found->gameObject().SetActive(false);
        }
    }
    currNote = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    lastEarn = AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN);
    const MusicEvent::Progress progress = MusicEvent::ProgressOf(currNote, notes);
    earnPercent = progress.percent;
    currEarn = progress.earn;

    // Returns nullptr when the step, its "Gift" child or the image is missing, so the colouring
    // below can be written without further checks.
    auto giftOf = [this](int step) -> Image* {
        GameObject* panel = step < static_cast<int>(rewards.size()) ? rewards[step].get() : nullptr;
        Transform* gift = panel ? panel->transform().Find("Gift") : nullptr;
        return gift ? gift->gameObject().GetComponent<Image>() : nullptr;
    };
    auto pinOf = [this](int step) -> GameObject* {
        GameObject* panel = step < static_cast<int>(rewards.size()) ? rewards[step].get() : nullptr;
        Transform* pin = panel ? panel->transform().Find("Pin") : nullptr;
        return pin ? &pin->gameObject() : nullptr;
    };
    // A gift is coloured only once its part of the bar is passed: full colour while lastEarn is
    // below its step, half transparent after that. At 0.7 with lastEarn 1, the first gift is
    // dimmed, the second is bright and the third keeps the template's colour.
    if (earnPercent > 0.33f) {
        if (Image* g = giftOf(0)) g->SetColor(lastEarn < 1 ? activeColor : deactiveColor);
    }
    if (earnPercent > 0.66f) {
        if (Image* g = giftOf(1)) g->SetColor(lastEarn < 2 ? activeColor : deactiveColor);
    }
    if (earnPercent >= 1.0f) {
        if (Image* g = giftOf(2)) g->SetColor(lastEarn < 3 ? activeColor : deactiveColor);
    }
    if (Image* fill = sprFill.get()) fill->SetFillAmount(earnPercent);
    // Counts the pins to show: 0.7 gives 2, so the first two are on and the third is off. Below
    // 0.33 the value is -1 and the pins are left as the template has them.
    const int pins = earnPercent >= 1.0f ? 3 : earnPercent >= 0.66f ? 2 : earnPercent >= 0.33f ? 1 : -1;
    if (pins > 0) {
        for (int i = 0; i < 3; ++i) {
            if (GameObject* pin = pinOf(i)) pin->SetActive(i < pins);
        }
    }

    // These texts describe the event's own song, found through MusicEvent; the row's songPath
    // plays no part in the banner.
    const MusicEvent::SongTexts texts = MusicEvent::SongTextsOf(MusicEvent::SongPath());
    UIParts::SetText(txtSongName, texts.name);
    UIParts::SetText(txtSongName1, texts.name1);
    UIParts::SetText(txtSongAuthor, texts.author);
    UIParts::SetText(txtRemainTime, MusicEvent::RemainTimeText(MusicEvent::SecondsLeft()));
}

// Refuses while a song is starting, while the interface is switching, or when the row's song has
// left the catalogue. A missing home screen or UISupport does not refuse by itself.
bool SongObject::CanAct() const {
    const HomeController* home = HomeController::Instance.get();
    if (home && home->isStartingSong) return false;
    if (const UISupport* ui = UISupport::Instance.get(); ui && ui->isSwitching()) return false;
    return songInfor() != nullptr;
}

// The sound and the click report come before the checks, so a refused tap is still heard and
// counted.
void SongObject::BtnPlay_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_play");
    if (isPlayClick || !CanAct()) return;
    // Set only while PlaySong runs, to stop the row from starting the song again from within that
    // call. Afterwards, CanAct's isStartingSong test is what holds back further taps.
    isPlayClick = true;
    if (HomeController* home = HomeController::Instance.get()) home->PlaySong(songPath, true);
    isPlayClick = false;
}

void SongObject::BtnTry_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_try");
    Song* song = songInfor();
    if (!song || !CanAct()) return;
    AnalyticHelper::Song_Try(*song);
    // The selection is stored before the video is requested, so it is already in place whenever
    // the reward arrives.
    GSetting::SelectedId = SongItemData::GetIndexByPath(song->Path);
    GSetting::SelectedPath = song->Path;
    // Read before the video call, so the catalogue pointer is not used after it.
    const bool eventSong = song->PriceType == Currency::NOTE;
    if (UISupport* ui = UISupport::Instance.get()) ui->videoReward = VIDEOREWARD::TRYPLAY;
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::TRYPLAY, nullptr, true);
    if (eventSong) AnalyticHelper::MusicEventClickTry();
}

// Checks, pays, then plays. Each failed check or payment returns early, so the purchase report and
// the start happen only after a successful unlock.
void SongObject::BtnUnlock_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("song_unlock");
    Song* song = songInfor();
    PlayerData* data = PlayerData::Instance.get();
    if (!song || !data || isPlayClick || !CanAct()) return;
    // Already the player's (a second tap after the payment): it plays, it is not paid again.
    if (IsUnlocked(*song)) {
        BtnPlay_Click();
        return;
    }
    // A copy, so the price, name and currency that are checked, charged and reported stay the same
    // even if the catalogue changes during the calls below.
    const Song paid = *song;
    switch (paid.PriceType) {
    case Currency::LIVE:
        // Holding exactly the price is enough: at price 5, 4 lives open the shop and 5 go on. The
        // tap ends at the shop, and the player has to tap again after buying.
        if (data->Live < paid.Price) {
            PremiumShop::Open(ShopType::NONE, Currency::LIVE);
            return;
        }
        data->UnlockLevel(paid.Path);
        break;
    case Currency::DIAMOND:
    case Currency::GOLD:
        // One test serves both currencies by choosing the matching balance, and the shop opens for
        // the currency that is short.
        if ((paid.PriceType == Currency::GOLD ? data->Gold : data->Diamond) < paid.Price) {
            PremiumShop::Open(ShopType::NONE, paid.PriceType);
            return;
        }
        // A refused purchase ends here, before it could be reported or the song started.
        if (!data->BuyLevel(paid, "song")) return;
        break;
    // Star, note, video and coming-soon songs are not paid for with this button, so a tap changes
    // nothing for them.
    default: return;
    }
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowCurrency();
    AnalyticHelper::Item_Buy(paid.Name, "SONG", static_cast<float>(paid.Price), paid.PriceType);
    // Goes through the normal play path with its own checks. isPlayClick is still false at this
    // point, so the start is not blocked by it.
    BtnPlay_Click();
}

void SongObject::BtnUnlockAds_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("song_unlock_ads");
    if (!CanAct()) return;
    Debug::Log("unlock");
    // The path is stored before the video is requested because the request itself names only the
    // reward kind, not the song. A path also stays valid if the catalogue is rebuilt while the
    // video runs.
    if (UISupport* ui = UISupport::Instance.get()) ui->videoUnlockLevel = songPath;
    // The video's reward unlocks the song and starts it.
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::UNLOCK_SONG, nullptr, true);
}

void SongObject::BtnRanking_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_ranking");
    // Needs only the path, so it does not ask CanAct or look up the catalogue entry.
    LeaderboardUI::Open(Ultilities::SongToBoardId(songPath));
}

void SongObject::BtnFacebookLogin_Click() {
    AnalyticHelper::Button_Click("song_facebook_login");
    // No online user service is connected: the log-in does nothing.
    Debug::Log("FacebookLogin");
}

void SongObject::BtnNoteEvent_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("music_event");
    AnalyticHelper::MusicEventClickBanner();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_NOTE_EVENT_UI), 0.0f);
}

// Takes no notes from the player here: it opens the same event popup as the banner and differs
// only in what it reports.
void SongObject::BtnUnlockNote_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("buy_event_song");
    AnalyticHelper::MusicEventClickSong();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_NOTE_EVENT_UI), 0.0f);
}

void SongObject::BtnDeleteSong_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    if (const Song* song = songInfor()) {
        // The song to delete is passed on through the shared selection, so it is written before
        // the popup opens.
        GSetting::SelectedId = SongItemData::GetIndexByPath(song->Path);
        GSetting::SelectedPath = song->Path;
    }
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_DELETE_SONG), 0.0f);
}
