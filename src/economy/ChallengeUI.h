#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Currency.h"
#include "core/Song.h"
#include "platform/engine/Handle.h"
#include "services/SettingUI.h"

class Button;
class Challenge;
class Image;
class Text;

// The day's challenge window: the challenge song, its three score caps with their rewards, the
// progress bar, and the buttons to start the song, to claim the reached caps, and to claim them
// doubled after a video. The home screen's challenge button and its third visit of the day open it
// (Open), and so does the result screen after a run of the challenge song with a reached cap
// unclaimed; the result screen also reports every run's score to CheckChallenge. The window stands
// in the scene's canvas from its first opening there until the scene goes.
//
// Reached caps are credited the moment they are claimed, each once under its claim key (the
// challenge's day and the cap's number); only the flying icons are spread out in time, so closing
// the window mid-way loses nothing.
class ChallengeUI : public SettingUI {
public:
    static inline Handle<ChallengeUI> Instance;
    static constexpr const char* PrefabPath = "Prefabs/Popup/ChallengeUI";

    struct Caps {
        int cap1 = 0, cap2 = 0, cap3 = 0;
    };
    using Reward = std::pair<Currency, int>;

    Handle<Text> lbDescription, lbSongName;
    std::array<Handle<Text>, 3> lbScores;
    std::array<Handle<Text>, 2> lbEarnValues;
    std::array<Handle<Image>, 3> sprPoints, sprEarnStatus;
    std::array<Handle<GameObject>, 3> aniEarnStatus, objEarn, objDone;
    Handle<Image> sprFill;
    Handle<Button> btnStartNow, btnClaim, btnDoubleRewards, btnCloseSub;
    Handle<GameObject> objAds, objNoAds;

    Song currSong;
    int cap1 = 0, cap2 = 0, cap3 = 0;
    bool isWaitAdsUnlock = false;
    Currency earnType1 = Currency::NONE;
    int earnValue1 = 0;
    Currency earnType2 = Currency::NONE;
    int earnValue2 = 0;
    bool isNeedActiveEffectWhenClose = false;

    // The window of the current scene (made from its template on the first call), opened for the
    // day's challenge; nullptr when there is none or its song is not in the catalogue.
    static ChallengeUI* Open();
    // Records the caps a run of the day's challenge song reached (the result screen, every run).
    static void CheckChallenge(int score, bool isResult);

    static Caps CapsOf(const Song& song, const Challenge& challenge);
    // 0..3: how many caps the score reaches.
    static int Reached(const Caps& caps, int score);
    // The third cap's reward: one or two currencies from ChallengeReward3 (the default when the
    // configured text is unreadable).
    static std::vector<Reward> ThirdReward();
    // The key under which the cap (1..3) of the day's challenge is paid.
    static std::string ClaimKey(int cap);

    void Awake() override;
    void OnDestroy() override;

    // False when the window cannot open (no challenge, or its song is missing).
    bool Init();
    void LoadData();
    void OnUnlockLevelDone();
    void OnDoubleRewardsAdsDone();

    void BtnStartNow_Click();
    void BtnClaim_Click();
    void BtnDoubleRewards_Click();
    void BtnCloseSub_Click();

private:
    void FindParts();
    bool AtHome() const;
    // Credits one reward of a cap (entry: its place in the cap's reward list); false when it was
    // refused (paid before, not a balance).
    bool SetEarn(Currency currency, int value, int cap, int entry = 0);
    void StartSong();
    Sequence AnimationCap(int cap, float delay);
    Sequence AnimationCanEarn(int cap);
    Sequence _EarnRewards(int cap, float delay);
    Sequence _CloseAfter(float delay);

    bool partsFound_ = false;
    std::vector<SequenceHandle> capAnimations_;
};
