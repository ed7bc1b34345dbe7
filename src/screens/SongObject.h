#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Currency.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screens/TemplateLook.h"

class Button;
class Image;
class Song;
class Text;

// One row of the home screen's song list: a catalogue song with its lock and price, stars,
// difficulty, number, label and markers, and the buttons that play, try, unlock or rank it; or the
// music event's banner at the top of the list. Rows are pooled: the home screen sets the song and
// the type and calls Init, which first gives the row back its template look and then builds it
// for that song. The row keeps the song's path, not the catalogue entry, so a row whose song left
// the catalogue (an online merge) shows nothing and takes no payment.
class SongObject : public Component {
public:
    // 0 a song, 1 a log-in invitation, 2 the music-event banner.
    int objectType = 0;

    // Sprites of the template ("atlas/sprite").
    std::string starimag, songunable, sonddesable, songunlock, songlock, diamod, gold, live;
    Handle<Image> coin;
    Handle<Text> cointxt;
    glm::vec4 col{1.0f};
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 deactiveColor{1.0f, 1.0f, 1.0f, 0.5f};

    // Found under the row by name.
    Handle<Image> songImg;
    Handle<Image> border;
    Handle<Text> songName;
    Handle<Text> level;
    Handle<GameObject> stars;
    Handle<Button> btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnFacebookLogin;
    Handle<Text> id;
    Handle<GameObject> comingSoon, challenge, objEventSong, objUnlockBySong, objNoteEvent, btnUnlockNote,
        objNoteEventId, objLabel;
    Handle<Button> btnNoteEvent;

    // The song shown (the catalogue entry of songPath, looked up again whenever it is used).
    std::string songPath;
    int songId = 0;
    bool isLoaded = false;
    bool isPlayClick = false;

    // Banner state.
    std::array<int, 3> notes{};
    std::vector<Handle<GameObject>> rewards;
    Handle<Image> sprFill;
    int currNote = 0;
    int lastEarn = 0;
    int currEarn = 0;
    float earnPercent = 0.0f;
    Handle<Text> txtSongName, txtSongName1, txtSongAuthor, txtRemainTime;

    // Sets the song (by its catalogue entry) the next Init shows.
    void SetSong(const Song* song);
    // The catalogue entry of songPath, or nullptr when the catalogue no longer holds it.
    Song* songInfor() const;

    void Init();
    void CheckChallenge();
    void LoadNoteEvent();
    void ShowLabel();

    void BtnPlay_Click();
    void BtnTry_Click();
    void BtnUnlock_Click();
    void BtnUnlockAds_Click();
    void BtnRanking_Click();
    void BtnFacebookLogin_Click();
    void BtnNoteEvent_Click();
    void BtnUnlockNote_Click();
    void BtnDeleteSong_Click();

    // The row's number: its place among the regular songs, or 0 for none.
    static int NumberOf(int catalogueIndex);

    // The template's sprite names and the video-unlock look.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void FindParts();
    void AttachHandlers();
    void InitSong(Song& song);
    void ShowLocked(Song& song);
    void ShowStars(const Song& song);
    void SetEventSongPicture(const Song& song);
    bool IsUnlocked(const Song& song) const;
    // A payment or a start may begin: the row still shows a catalogue song and no song is starting.
    bool CanAct() const;

    TemplateLook look_;
    std::vector<Handle<Image>> starImages_;
    Handle<Text> unlockBySongRequire_, unlockBySongName_;
};
