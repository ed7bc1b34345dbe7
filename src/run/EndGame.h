#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Song.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "services/SettingUI.h"

class Button;
class Image;
class PrefabNode;
class Resolver;
class Text;

// The result window of the game scene, opened by the run controller after a death or at the end of
// the song. It keeps the song's record, ends or continues a try-play, unlocks the songs this run's
// stars open, offers the next locked song the player can pay for, credits the run's gold with the
// song's star bonus, and then shows it all: the score counting up, the stars one by one, the gold
// line growing. Its buttons replay in place, start the offered or an unlocked song, share a
// screenshot or go home. The window is reused for every run of the scene.
class EndGame : public SettingUI {
public:
    // What one opening showed and credited, for the status line and tests.
    struct Result {
        std::string song;
        bool won = false;
        float playTime = 0.0f;
        float progress = 0.0f;
        int score = 0;
        int comboMax = 0;
        int gold = 0;
        int stars = 0;
        int mistery = 0;
        int notes = 0;
        // Gold added to the balance by this opening (run gold + star bonus, once per run).
        int goldCredited = 0;
    };

    static inline Handle<EndGame> Instance;
    // The result as one line of JSON; bytes that are not UTF-8 are written as replacements.
    static std::string ToJson(const Result& result);
    // Told at each opening (the status line of a headless run, tests).
    static inline std::function<void(const Result&)> OnResult;

    // Scene settings.
    std::string starimg;
    std::string goldim;
    std::string diamondim;
    std::string liveim;
    std::string watchimg;
    std::string bgEndGameWin;
    std::string bgEndGameLose;
    Handle<Text> lbSongName;
    Handle<Text> lbTotalScore;
    Handle<Text> lbBestScore;
    Handle<Text> lbGold;
    Handle<Text> lbNote;
    Handle<GameObject> objNewRecord;
    Handle<GameObject> objNote;
    std::vector<Handle<Image>> stars;
    Handle<Button> btnHome;
    Handle<Button> btnReplay;
    Handle<Button> btnReplayAds;
    Handle<Button> btnShare;
    Handle<Text> lbDescription;
    Handle<GameObject> objNewSong;
    Handle<Button> btnNewSongPlay;
    Handle<Button> btnNewSongUnlock;
    Handle<Text> lbNewSongName;
    Handle<Text> lbTryPlayTitle;
    Handle<Text> lbTryPlayDescription;
    Handle<GameObject> objUnlockedSong;
    Handle<GameObject> objUnlockedSong_1;
    Handle<GameObject> objUnlockedSong_2;
    Handle<Button> btnUnlockedSong_1;
    Handle<Button> btnUnlockedSong_2;

    // Run time.
    std::optional<Song> newSong;
    bool isPlayClick = false;
    bool isNewSong = false;
    bool isCheckAchievement = true;
    bool isNewRecord = false;
    int showAdsCount = 0;
    int misteryCount = 0;
    int starCount = 0;
    int goldCount = 0;
    std::vector<std::string> unlockedSong;
    // The last opening's result, and how often the window opened in this scene.
    std::optional<Result> lastResult;
    int openCount = 0;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void OnDestroy() override;

    void Init();
    // Once per opening: the achievement counters, the score count-up and the stars.
    void CheckAchievement();
    void SetAdsCount(int count) { showAdsCount = count; }
    int GetAdsCount() const { return showAdsCount; }
    bool IsShowing() const { return showing_; }
    // The run starts again (the run controller's replay): the window goes, the next run pays anew.
    void Close();

    void OnTryPlayReplayAdsDone();
    void OnNewSongUnlockAdsDone();
    void BtnHome_Click();
    void BtnReplay_Click();
    void BtnReplayAds_Click();
    void BtnShare_Click();
    void BtnNewSongUnlock_Click();
    void BtnNewSongPlay_Click();
    void BtnPlayUnlockedSong1_Click();
    void BtnPlayUnlockedSong2_Click();

    static bool isCanPay(const Song& song);
    bool IsUnlockSong();
    void ShowUnlockSong();
    // StarBonus1..3 of the song for starCount stars; 0 for none.
    int GetGoldBonus() const;
    void CheckShowChallege();
    void PlaySong(const std::string& path) { PlaySong(path, true); }
    // Whether the star animation has shown every star of this opening.
    bool AnimationDone() const { return starsShown_ >= starCount && scoreShown_; }

private:
    Sequence _CheckAchievement();
    Sequence RunAnimation();
    Sequence _ShowStar(int k, float time, float delay);
    Sequence _ShowScore(int score, float time);
    Sequence _ShowGold(int startGold, int endGold);
    Sequence _ShowButton(float time);
    void ShowHeader(bool shown);
    void ShowSnow(bool shown);
    // The offered song's price on the unlock button.
    void ShowPrice(const Song& song);
    void SwapToPlayButton();
    static std::string NameBeforeDash(const std::string& name);
    void PlaySong(const std::string& path, bool withSound);

    bool showing_ = false;
    int starsShown_ = 0;
    bool scoreShown_ = false;
    // What this run has been paid so far: a second opening of the same run (after a revive) pays
    // only what is new; a replay starts from nothing.
    int creditedThisRun_ = 0;
    // The claim key of the last video this window was paid for.
    std::string paidClaim_;
};
