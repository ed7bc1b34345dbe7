/*
 * Shows the result of a finished run, stores its record, pays its gold and leads on to a replay,
 * another song or the home scene. Init reads the run controller and does the lasting work first:
 * unlock, record, payment, then the choice of offers and buttons. The achievement update and the
 * animations follow as sequences that start from CheckAchievement and read starCount, goldCount
 * and misteryCount as Init left them. Videos answer later through the payouts registered in Awake,
 * which count only between Init and Close. Close also ends the run's payment, so it belongs
 * between two runs shown by the same window.
 */
#include "run/EndGame.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "services/AdsManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/engine/JsonText.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "services/AniFade.h"
#include "services/FlatEffect.h"
#include "services/UISupport.h"
#include "services/UIParts.h"
#include "services/WindowLinks.h"

namespace {

void CanShowAchievements(bool canShow) {
    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SetCanShow(canShow);
}

// A linear search of the player's unlocked paths. Without player data every song counts as locked,
// so PlaySong then refuses to start anything.
bool IsUnlocked(const std::string& path) {
    const PlayerData* data = PlayerData::Instance.get();
    return data && std::find(data->UnlockedLevel.begin(), data->UnlockedLevel.end(), path) != data->UnlockedLevel.end();
}


// Goes through UISupport when it exists and falls back to a direct scene load, so leaving the
// result works without that service too.
void LoadLevel(const std::string& scene) {
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->LoadLevel(scene);
    } else {
        SceneManager::LoadScene(scene);
    }
}

// A video for the purpose through the advertising policy; its payout was set when the window woke.
void ShowRewardVideo(VIDEOREWARD purpose, const Handle<Button>& source) {
    // Only asks for the video. Nothing is granted here: the reward comes through the payout
    // registered for the same purpose, and without an advertising policy the click just logs a
    // warning.
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardAds(purpose, source ? &source->gameObject() : nullptr, true);
    } else {
        Debug::LogWarning("No advertising policy: no video for " + ToName(purpose));
    }
}

} // namespace

void EndGame::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    // A key missing from the prefab keeps the field's present value, since that value is passed as
    // the default.
    for (auto [key, field] : {std::pair{"starimg", &starimg}, {"goldim", &goldim}, {"diamondim", &diamondim},
                              {"liveim", &liveim}, {"watchimg", &watchimg}, {"bgEndGameWin", &bgEndGameWin},
                              {"bgEndGameLose", &bgEndGameLose}}) {
        *field = node.GetString(key, *field);
    }
    // The three helpers resolve a handle only when the prefab has the key. An absent widget leaves
    // its handle untouched, which is why the code below checks handles before using them.
    auto object = [&](Handle<GameObject>& field, const char* key) {
        if (node.Has(key)) field = resolver.GetHandle<GameObject>(node, key);
    };
    auto text = [&](Handle<Text>& field, const char* key) {
        if (node.Has(key)) field = resolver.GetHandle<Text>(node, key);
    };
    auto button = [&](Handle<Button>& field, const char* key) {
        if (node.Has(key)) field = resolver.GetHandle<Button>(node, key);
    };
    text(lbSongName, "lbSongName");
    text(lbTotalScore, "lbTotalScore");
    text(lbBestScore, "lbBestScore");
    text(lbGold, "lbGold");
    text(lbNote, "lbNote");
    object(objNewRecord, "objNewRecord");
    object(objNote, "objNote");
    button(btnHome, "btnHome");
    button(btnReplay, "btnReplay");
    button(btnReplayAds, "btnReplayAds");
    button(btnShare, "btnShare");
    text(lbDescription, "lbDescription");
    object(objNewSong, "objNewSong");
    button(btnNewSongPlay, "btnNewSongPlay");
    button(btnNewSongUnlock, "btnNewSongUnlock");
    text(lbNewSongName, "lbNewSongName");
    text(lbTryPlayTitle, "lbTryPlayTitle");
    text(lbTryPlayDescription, "lbTryPlayDescription");
    object(objUnlockedSong, "objUnlockedSong");
    object(objUnlockedSong_1, "objUnlockedSong_1");
    object(objUnlockedSong_2, "objUnlockedSong_2");
    button(btnUnlockedSong_1, "btnUnlockedSong_1");
    button(btnUnlockedSong_2, "btnUnlockedSong_2");
    // Cleared first so that a second load does not append the stars again. The order of the keys
    // matters: the index in this list is the number of the star, and _ShowStar uses it to pick the
    // bonus step, so the list must not grow past three.
    stars.clear();
    for (const char* key : {"star0", "star1", "star2"}) {
        if (node.Has(key)) stars.push_back(resolver.GetHandle<Image>(node, key));
    }
}

void EndGame::Awake() {
    // The first window to wake becomes the shared instance; a later one leaves it alone and,
    // further down, registers no payouts.
    if (!Instance) Instance = this;
    SettingWindow();
    // The window's fade leaves the stars and the buttons' icons to their own animations.
    if (AniFade* fader = aniFade.get()) {
        for (const auto& star : stars) fader->Keep(star.get());
        for (const Handle<Button>& button : {btnHome, btnShare}) {
            if (Button* b = button.get()) {
                if (Transform* icon = b->transform().Find("Icon")) fader->Keep(icon->gameObject().GetComponent<Image>());
            }
        }
    }
    // Binds a member function to a button and skips buttons the prefab does not have.
    auto hook = [this](const Handle<Button>& button, void (EndGame::*handler)()) {
        if (Button* b = button.get()) b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
    };
    hook(btnHome, &EndGame::BtnHome_Click);
    hook(btnReplay, &EndGame::BtnReplay_Click);
    hook(btnReplayAds, &EndGame::BtnReplayAds_Click);
    hook(btnShare, &EndGame::BtnShare_Click);
    hook(btnNewSongUnlock, &EndGame::BtnNewSongUnlock_Click);
    hook(btnNewSongPlay, &EndGame::BtnNewSongPlay_Click);
    hook(btnUnlockedSong_1, &EndGame::BtnPlayUnlockedSong1_Click);
    hook(btnUnlockedSong_2, &EndGame::BtnPlayUnlockedSong2_Click);
    // The window stays hidden until Init activates it.
    UIParts::Show(window, false);
    if (Instance.get() == this) {
        // A video pays while this window shows its result, and each request once.
        const auto payout = [self = Handle<EndGame>(this)](void (EndGame::*done)()) {
            // The closure holds a handle, not a bare pointer, so a video that ends after the
            // window is gone finds null and pays nothing.
            return [self, done](const AdsManager::Request& request) {
                EndGame* end = self.get();
                if (!end || !end->showing_ || request.claimKey == end->paidClaim_) return;
                // The claim is noted before the reward runs, so a second report with the same key
                // is dropped even if it arrives during the reward. Only the latest key is
                // remembered: a report with key A pays, a repeat of A does not, a following B
                // does.
                end->paidClaim_ = request.claimKey;
                (end->*done)();
            };
        };
        AdsManager::SetPayout(VIDEOREWARD::TRYPLAY_REPLAY, payout(&EndGame::OnTryPlayReplayAdsDone));
        AdsManager::SetPayout(VIDEOREWARD::NEW_SONG_UNLOCK, payout(&EndGame::OnNewSongUnlockAdsDone));
    }
}

void EndGame::OnDestroy() {
    // Only the registered instance clears the payouts. Without this check a duplicate window being
    // destroyed would take away those of the one still in use.
    if (Instance.get() == this) {
        Instance = nullptr;
        AdsManager::ClearPayout(VIDEOREWARD::TRYPLAY_REPLAY);
        AdsManager::ClearPayout(VIDEOREWARD::NEW_SONG_UNLOCK);
    }
}

// Cuts at the first dash and keeps any space before it: "Silent Night - Easy" gives "Silent Night
// " and a name without a dash comes back whole. A leading dash gives an empty string.
std::string EndGame::NameBeforeDash(const std::string& name) {
    const std::size_t dash = name.find('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

void EndGame::ShowHeader(bool shown) {
    UISupport* ui = UISupport::Instance.get();
    if (!ui) return;
    UIParts::Show(ui->header, shown);
    if (shown) ui->ShowCurrency();
}

void EndGame::ShowSnow(bool shown) {
    if (FlatEffect* effects = FlatEffect::Instance.get()) UIParts::Show(effects->snowDrop, shown);
}

void EndGame::Close() {
    // Forgets what was paid, so the next Init pays its run in full. Lowering showing_ below makes
    // a video that finishes after this point pay nothing.
    creditedThisRun_ = 0;
    showing_ = false;
    HideUI();
}

void EndGame::Init() {
    GameController* game = GameController::Instance.get();
    if (!game) {
        Debug::LogError("EndGame.Init without a run controller");
        return;
    }
    ++openCount;
    // Sequences of an earlier opening would go on writing to the same labels and stars, so they
    // are stopped before the new values are set.
    StopAllSequences();
    starsShown_ = 0;
    scoreShown_ = false;
    misteryCount = game->misteryCount;
    showing_ = true;
    if (GameObject* w = window.get()) w->SetActive(true);
    UIParts::Show(btnNewSongPlay, false);
    UIParts::Show(btnNewSongUnlock, true);
    ShowHeader(true);
    CanShowAchievements(false);

    const int score = game->totalScore;
    starCount = game->GetStar();
    const float progress = game->GetProgress();
    const Song* song = GSetting::SelectedSong();
    // The selected path stands in when the selected song is not in the list. Such a run can still
    // store its record under that path, but it has no star bonus and its title is the path itself.
    const std::string path = song ? song->Path : GSetting::SelectedPath;

    // The note counter shows only while the note event is on and its achievement value is below 3.
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3) {
        UIParts::Show(objNote, true);
        UIParts::SetText(lbNote, std::to_string(game->noteCount));
    } else {
        UIParts::Show(objNote, false);
    }

    // A try run is kept apart from normal play: it sends no song result and adds nothing to
    // SONG_END. Three stars unlock the song, and this must come before the button choice below,
    // which asks whether the song is unlocked.
    if (GSetting::IsTryPlay) {
        if (starCount == 3) {
            if (PlayerData* data = PlayerData::Instance.get()) data->UnlockLevel(path);
        }
    } else {
        if (song) AnalyticHelper::Song_Result(*song, game->comboMax, misteryCount, progress, score, starCount, game->totalGold);
        if (starCount == 3) AchievementData::Add(AchievementType::SONG_END);
    }

    if (GameObject* w = window.get()) {
        Image* background = nullptr;
        if (Transform* child = w->transform().Find("Background")) background = child->gameObject().GetComponent<Image>();
        if (background && starCount == 3 && !bgEndGameWin.empty()) background->SetSprite(bgEndGameWin);
        if (background && starCount == 0 && !bgEndGameLose.empty()) background->SetSprite(bgEndGameLose);
    }
    // Only the earned stars get the filled sprite. RunAnimation later makes all of them
    // transparent and fades in just the earned ones.
    for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
        if (Image* star = stars[k].get(); star && k < starCount && !starimg.empty()) star->SetSprite(starimg);
    }

    UIParts::SetText(lbSongName, song ? song->Name : path);
    // The old values are read before SetSongScore overwrites them; read later, the comparison
    // below would never find a new record.
    PlayerData* data = PlayerData::Instance.get();
    const int oldBest = data ? data->GetSongBestScore(path) : -1;
    const int oldStars = data ? data->GetSongStar(path) : 0;
    const float oldPercent = data ? data->GetSongPercent(path) : 0.0f;
    // A best score of -1 means no record yet, and it is also used without player data. Since -1 is
    // below 0, even a first run with score 0 counts as a new record, while equalling an old best
    // does not.
    isNewSong = oldBest == -1;
    if (oldBest < score) {
        isNewRecord = true;
        UIParts::Show(objNewRecord, true);
        UIParts::Show(lbBestScore, false);
    } else {
        isNewRecord = false;
        UIParts::Show(objNewRecord, false);
        UIParts::Show(lbBestScore, true);
        UIParts::SetText(lbBestScore, LocalizationManager::GetString("Best Score") + ":" + std::to_string(oldBest));
    }
    goldCount = game->totalGold;
    UIParts::SetText(lbGold, std::to_string(goldCount));
    // The run's record and its gold are one commit: a kill never keeps the one without the other.
    std::optional<PlayerPrefs::Batch> record(std::in_place);
    if (data && !path.empty()) {
        // Each value keeps its own best, so the stored record can mix runs: an old 3 stars with
        // score 900 and a new 2 stars with score 1200 become 3 stars with 1200.
        data->SetSongScore(path, std::max(progress, oldPercent), std::max(starCount, oldStars), std::max(score, oldBest));
    }

    // The run's gold and the star bonus are paid here, once per run, so that leaving before the
    // stars have shown loses nothing; the animation only shows what was paid. A run without a
    // star pays nothing, although its gold line shows the gold picked up.
    const int earned = starCount > 0 ? goldCount + GetGoldBonus() : 0;
    // Pays only what exceeds the amount already counted for this run, so a repeated Init does not
    // pay twice. With 90 credited and 90 earned it pays 0; if the run has gone on and now earns
    // 130, it pays 40. A lower amount is cut to 0 and takes nothing back.
    const int pay = std::max(0, earned - creditedThisRun_);
    creditedThisRun_ = std::max(creditedThisRun_, earned);
    if (data && pay > 0 && data->Credit(Currency::GOLD, pay, "ingame")) {
        AnalyticHelper::Currency_Income(Currency::GOLD, "ingame", pay);
    }
    // Ends the batch here instead of at the end of the function, so the record and the gold are
    // committed before the offers, the callbacks and the sequences.
    record.reset();

    // The next song to offer: the first locked one whose price can be paid now.
    newSong.reset();
    // Runs after the credit, so gold just earned counts towards the offer. List order decides, not
    // price. A locked song paid by video always qualifies, and one priced in stars never does,
    // because isCanPay rejects that type.
    for (const Song& candidate : GSetting::ListSong) {
        if (IsUnlocked(candidate.Path) || !isCanPay(candidate)) continue;
        newSong = candidate;
        break;
    }
    if (newSong) {
        UIParts::Show(lbDescription, true);
        UIParts::SetText(lbDescription, LocalizationManager::GetString("EndGameUnlockNewSong"));
        UIParts::Show(objNewSong, true);
        UIParts::Show(btnNewSongUnlock, true);
        UIParts::SetText(lbNewSongName, NameBeforeDash(newSong->Name));
        ShowPrice(*newSong);
    } else {
        UIParts::Show(lbDescription, false);
        UIParts::Show(objNewSong, false);
    }

    if (GSetting::IsTryPlay) {
        // The video replay replaces the free one only when all three hold: no tries left, fewer
        // than three stars, and the song still locked.
        const bool noTriesLeft = GSetting::TryPlayCount <= 0 && starCount != 3 && !IsUnlocked(path);
        UIParts::Show(btnReplay, !noTriesLeft);
        UIParts::Show(btnReplayAds, noTriesLeft);
        UIParts::Show(lbTryPlayTitle, true);
        UIParts::Show(lbTryPlayDescription, true);
        // A try run shows its own two texts, so the offer of another song set up just above is
        // hidden again.
        UIParts::Show(lbDescription, false);
        UIParts::Show(objNewSong, false);
        UIParts::SetText(lbTryPlayTitle, LocalizationManager::GetString(starCount == 3 ? "TryPlay_3" : "TryPlay_1"));
        UIParts::SetText(lbTryPlayDescription, LocalizationManager::GetString(starCount == 3 ? "TryPlay_4" : "TryPlay_2"));
    } else {
        UIParts::Show(btnReplay, true);
        UIParts::Show(btnReplayAds, false);
        UIParts::Show(lbTryPlayTitle, false);
        UIParts::Show(lbTryPlayDescription, false);
    }

    UIParts::Show(objUnlockedSong, false);
    // Three stars end the try, so the flag is lowered before anything else reads it. IsUnlockSong
    // unlocks songs as it runs and would find nothing new on a second call, so the branches are
    // arranged to call it at most once per Init.
    if (GSetting::IsTryPlay && starCount == 3) {
        GSetting::IsTryPlay = false;
        if (IsUnlockSong()) {
            UIParts::Show(btnReplay, true);
            UIParts::Show(btnReplayAds, false);
            UIParts::Show(lbTryPlayTitle, false);
            UIParts::Show(lbTryPlayDescription, false);
            ShowUnlockSong();
        }
    } else if (!GSetting::IsTryPlay && IsUnlockSong()) {
        ShowUnlockSong();
    }

    // The result is gathered after the payment because it carries the credited amount. lastResult
    // is stored before OnResult runs, so a listener can already read it.
    Result result;
    result.song = path;
    result.won = game->isWin;
    if (const InfiniteRun* run = InfiniteRun::Instance.get()) result.playTime = run->positionTimer;
    result.progress = progress;
    result.score = score;
    result.comboMax = game->comboMax;
    result.gold = goldCount;
    result.stars = starCount;
    result.mistery = misteryCount;
    result.notes = game->noteCount;
    result.goldCredited = pay;
    lastResult = result;
    Debug::Log("EndGame " + path + ": " + std::to_string(starCount) + " star(s), score " + std::to_string(score) +
               ", gold " + std::to_string(goldCount) + " (" + std::to_string(pay) + " credited)");
    if (OnResult) OnResult(result);

    // Raised before either path below. With no mistery the achievement update starts now;
    // otherwise the run controller goes first, and the score and star animations wait until
    // CheckAchievement is called.
    isCheckAchievement = true;
    if (misteryCount < 1) {
        CheckAchievement();
    } else {
        game->CheckMisteryReward(0.0f);
    }
    // The challenge is a side matter: an exception from it is logged, and the window still opens
    // through ShowUI below.
    try {
        WindowLinks::Call(WindowLinks::CheckChallenge, score, true);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The day's challenge could not record the run: ") + e.what());
    }
    ShowUI();
}

// Dresses the unlock button through its children "Icon" and "Value", either of which may be
// missing. A song paid by video shows the word for free instead of a number, and an unset sprite
// leaves the icon as it is.
void EndGame::ShowPrice(const Song& song) {
    Button* unlock = btnNewSongUnlock.get();
    if (!unlock) return;
    Transform& t = unlock->gameObject().transform();
    Image* icon = nullptr;
    if (Transform* child = t.Find("Icon")) icon = child->gameObject().GetComponent<Image>();
    Text* value = nullptr;
    if (Transform* child = t.Find("Value")) value = child->gameObject().GetComponent<Text>();
    std::string sprite;
    switch (song.PriceType) {
    case Currency::GOLD: sprite = goldim; break;
    case Currency::DIAMOND: sprite = diamondim; break;
    case Currency::LIVE: sprite = liveim; break;
    case Currency::ADS: sprite = watchimg; break;
    default: break;
    }
    if (icon && !sprite.empty()) icon->SetSprite(sprite);
    if (value) value->SetText(song.PriceType == Currency::ADS ? LocalizationManager::GetString("Free") : std::to_string(song.Price));
}

// Tells whether the price could be met now and takes nothing. Without player data the balance
// counts as 0, so only songs priced at 0 or paid by video pass; types not listed here fail.
bool EndGame::isCanPay(const Song& song) {
    switch (song.PriceType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE: return (PlayerData::Instance ? PlayerData::Instance->Balance(song.PriceType) : 0) >= song.Price;
    case Currency::ADS: return true;
    default: return false;
    }
}

// Unlocks the songs tied to the current one and collects them for display, so this is an action
// and not just a question. For these songs Price is the number of stars needed in this run: with
// Price 2, a run of 2 or 3 stars opens the song and a run of 1 does not.
bool EndGame::IsUnlockSong() {
    if (!RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock)) return false;
    unlockedSong.clear();
    const Song* current = GSetting::SelectedSong();
    if (!current) return false;
    PlayerData* data = PlayerData::Instance.get();
    for (const Song& song : GSetting::ListSong) {
        if (song.PriceType != Currency::STAR || song.SongUnlock != current->Path || song.Price > starCount) continue;
        if (IsUnlocked(song.Path)) continue;
        if (data) data->UnlockLevel(song.Path);
        // Packed as name, difficulty and path, in that order. ShowUnlockSong cuts from the front
        // and the play buttons take what follows the last bar, so a change of order must be made
        // in all three places.
        unlockedSong.push_back(song.Name + "|" + song.Difficulty + "|" + song.Path);
    }
    return !unlockedSong.empty();
}

void EndGame::ShowUnlockSong() {
    if (GSetting::IsTryPlay) {
        UIParts::Show(lbTryPlayTitle, false);
        UIParts::Show(lbTryPlayDescription, false);
    }
    UIParts::Show(lbDescription, true);
    UIParts::SetText(lbDescription, LocalizationManager::GetString("TryPlay_3") + " " + LocalizationManager::GetString("EndGameUnlockedSong"));
    UIParts::Show(objNewSong, false);
    UIParts::Show(objUnlockedSong, true);
    // Moves an object vertically and keeps its x. UI objects go by their anchored position, others
    // by their local position.
    auto place = [](GameObject* object, float y) {
        if (!object) return;
        if (auto* r = object->GetComponent<RectTransform>()) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        } else {
            glm::vec3 p = object->transform().localPosition();
            object->transform().SetLocalPosition({p.x, y, p.z});
        }
    };
    // For "Bells|Hard|songs/bells" the bars are at 5 and 10: the name is the first 5 characters
    // and the level the 4 between the bars. The level is a localization key, while the name is
    // shown as stored.
    auto fill = [](GameObject* row, const std::string& entry) {
        if (!row) return;
        const std::size_t a = entry.find('|');
        const std::size_t b = entry.find('|', a + 1);
        const std::string name = entry.substr(0, a);
        const std::string level = a == std::string::npos ? "" : entry.substr(a + 1, b - a - 1);
        if (Transform* t = row->transform().Find("SongName")) {
            if (Text* text = t->gameObject().GetComponent<Text>()) text->SetText(name);
        }
        if (Transform* t = row->transform().Find("Level")) {
            if (Text* text = t->gameObject().GetComponent<Text>()) text->SetText(LocalizationManager::GetString(level));
        }
    };
    GameObject* description = lbDescription ? &lbDescription->gameObject() : nullptr;
    // One row sits in the middle, two sit at 95 and -95 with the description moved up from -180 to
    // -150. With more than two songs only the first two are shown, though all of them have been
    // unlocked.
    if (unlockedSong.size() == 1) {
        place(description, -180.0f);
        place(objUnlockedSong_1.get(), 0.0f);
        UIParts::Show(objUnlockedSong_1, true);
        UIParts::Show(objUnlockedSong_2, false);
        fill(objUnlockedSong_1.get(), unlockedSong[0]);
    } else if (unlockedSong.size() >= 2) {
        place(description, -150.0f);
        place(objUnlockedSong_1.get(), 95.0f);
        place(objUnlockedSong_2.get(), -95.0f);
        UIParts::Show(objUnlockedSong_1, true);
        UIParts::Show(objUnlockedSong_2, true);
        fill(objUnlockedSong_1.get(), unlockedSong[0]);
        fill(objUnlockedSong_2.get(), unlockedSong[1]);
    }
}

// The bonuses are totals for a star count, not steps to be added up: with 10, 20 and 50, three
// stars give 50, not 80. _ShowStar relies on the same reading.
int EndGame::GetGoldBonus() const {
    const Song* song = GSetting::SelectedSong();
    if (!song) return 0;
    switch (starCount) {
    case 1: return song->StarBonus1;
    case 2: return song->StarBonus2;
    case 3: return song->StarBonus3;
    default: return 0;
    }
}

// Opens the challenge window only when the song just played is the challenge's song and its Earn
// is still below its Cap.
void EndGame::CheckShowChallege() {
    const Challenge* challenge = GSetting::CurrentChallenge;
    const Song* song = GSetting::SelectedSong();
    if (!challenge || !song || challenge->Path != song->Path || challenge->Earn >= challenge->Cap) return;
    WindowLinks::Call(WindowLinks::OpenChallenge);
}

// ---- The achievement update and the animations -------------------------------------------------

void EndGame::CheckAchievement() {
    // The flag lets one update through per Init. _CheckAchievement lowers it as its first step, so
    // the later call from RunAnimation does not start the chain again.
    if (!isCheckAchievement) return;
    StartSequence(_CheckAchievement());
}

Sequence EndGame::_CheckAchievement() {
    isCheckAchievement = false;
    GameController* game = GameController::Instance.get();
    const int score = game ? game->totalScore : 0;
    const int totalGold = game ? game->totalGold : 0;
    if (starCount == 3 || isNewRecord) ShowSnow(true);
    // Score and gold achievements keep the best single run, so a weaker run does not lower them.
    // The gold is what was picked up, without the star bonus.
    AchievementData::SetInt(AchievementType::GET_SCORE, std::max(AchievementData::GetInt(AchievementType::GET_SCORE), score));
    if (const PlayerData* data = PlayerData::Instance.get()) {
        int total = 0;
        int three = 0;
        // Both star totals are counted afresh over the unlocked songs, so repeating the update
        // does not inflate them. Best stars of 3, 2 and 3 give a total of 8 and two songs with
        // three stars. Init must have stored this run's record first, or its stars would be
        // missing.
        for (const std::string& path : data->UnlockedLevel) {
            const int best = data->GetSongStar(path);
            total += best;
            three += best == 3;
        }
        AchievementData::SetInt(AchievementType::TOTAL_STAR, total);
        AchievementData::SetInt(AchievementType::THREE_STAR, three);
    }
    AchievementData::SetInt(AchievementType::COLLECT_GOLD,
                            std::max(AchievementData::GetInt(AchievementType::COLLECT_GOLD), totalGold));
    if (isNewSong) AchievementData::Add(AchievementType::PLAY_SONG_COUNT);
    if (const Song* song = GSetting::SelectedSong(); song && song->Path == GSetting::BuiltInFirstSong) {
        if (starCount == 2) AchievementData::SetInt(AchievementType::TWO_STAR_JINGLE_BELL, 1);
        if (starCount == 3) AchievementData::SetInt(AchievementType::THREE_STAR_JINGLE_BELL, 1);
    }
    // The animation runs beside this sequence, which only goes on to allow the achievements again:
    // 0.5 s here and 0.25 s in _ShowButton, so about 0.75 s in all.
    StartSequence(RunAnimation());
    co_await WaitForSeconds(0.5f);
    StartSequence(_ShowButton(0.25f));
}

Sequence EndGame::_ShowButton(float time) {
    co_await WaitForSeconds(time);
    CanShowAchievements(true);
}

Sequence EndGame::RunAnimation() {
    // Waits for moveTime and a little more before touching the stars, which Awake took out of the
    // window's fade so that only these sequences change their transparency.
    co_await WaitForSeconds(moveTime + 0.2f);
    for (const auto& star : stars) {
        if (Image* s = star.get()) s->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    GameController* game = GameController::Instance.get();
    StartSequence(_ShowScore(game ? game->totalScore : 0, 0.75f));
    // Without a star there is no _ShowStar to finish the chain, so the challenge check it would
    // make after the last star is made here.
    if (starCount <= 0) {
        if (misteryCount > 0 && game) {
            game->CheckMisteryReward(0.0f);
        } else {
            CheckAchievement();
        }
        CheckShowChallege();
        co_return;
    }
    // The stars start at 0.6, 1.2 and 1.8 s and each takes 0.5 s, so one has landed before the
    // next begins. The gold steps they start share the label and also last 0.5 s, which keeps them
    // apart; a shorter gap would let them overlap.
    for (int k = 0; k < starCount && k < static_cast<int>(stars.size()); ++k) {
        StartSequence(_ShowStar(k, 0.5f, static_cast<float>(k + 1) * 0.6f));
    }
}

Sequence EndGame::_ShowScore(int score, float time) {
    UIParts::SetText(lbTotalScore, "0");
    UIParts::SetText(lbTotalScore, std::to_string(score));
    // Counts up by elapsed time, so it lasts the given seconds at any frame rate; with score 1000
    // the label reads 500 halfway. A time of zero or less skips the loop and avoids the division.
    for (float t = 0.0f; time > 0.0f && t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / time);
        UIParts::SetText(lbTotalScore, std::to_string(static_cast<int>(static_cast<float>(score) * t)));
    }
    // Writes the integer itself at the end, because a large score passed through float in the loop
    // can lose its last digits.
    UIParts::SetText(lbTotalScore, std::to_string(score));
    scoreShown_ = true;
}

// Counts the gold label up while it swells to 1.3, then lets it shrink back. From 40 to 50,
// halfway up shows 45 at scale 1.15. It only displays: the gold was credited in Init.
Sequence EndGame::_ShowGold(int startGold, int endGold) {
    co_await WaitForSeconds(0.1f);
    Text* label = lbGold.get();
    auto scale = [&](float s) {
        if (label) label->transform().SetLocalScale({s, s, 1.0f});
    };
    for (float t = 0.0f; t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / 0.2f);
        UIParts::SetText(lbGold, std::to_string(static_cast<int>(std::lround(startGold + (endGold - startGold) * t))));
        scale(1.0f + 0.3f * t);
    }
    for (float t = 0.0f; t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / 0.2f);
        scale(1.3f - 0.3f * t);
    }
    scale(1.0f);
}

Sequence EndGame::_ShowStar(int k, float time, float delay) {
    co_await WaitForSeconds(delay);
    Image* star = k < static_cast<int>(stars.size()) ? stars[k].get() : nullptr;
    // The star starts three times its size and fully transparent, then shrinks and appears
    // together: halfway it has scale 2 and alpha 0.5. A missing image skips this, but the gold
    // step and the sound still come.
    if (star) {
        star->transform().SetLocalScale({3.0f, 3.0f, 1.0f});
        star->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    const Song* song = GSetting::SelectedSong();
    // The leading 0 lets star k count from the total before it to its own. With 40 gold and
    // bonuses 10, 20 and 50 the label goes 40 to 50, 50 to 60 and 60 to 90, ending on the amount
    // Init credited.
    const int bonus[4] = {0, song ? song->StarBonus1 : 0, song ? song->StarBonus2 : 0, song ? song->StarBonus3 : 0};
    StartSequence(_ShowGold(goldCount + bonus[k], goldCount + bonus[k + 1]));
    for (float t = 0.0f; time > 0.0f && t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / time);
        if (star) {
            const float s = 3.0f - 2.0f * t;
            star->transform().SetLocalScale({s, s, 1.0f});
            star->SetColor({1.0f, 1.0f, 1.0f, t});
        }
    }
    UIParts::ClickSound(SoundKey::STAR_COLLECT);
    if (star) {
        star->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        star->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    starsShown_ = k + 1;
    if (k + 1 == starCount) CheckShowChallege();
}

// ---- Buttons -----------------------------------------------------------------------------------

void EndGame::BtnHome_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_home");
    ShowSnow(false);
    ShowHeader(false);
    // Going home ends the try. Left set, the flag would make the next result be treated as a try
    // run.
    GSetting::IsTryPlay = false;
    GSetting::IsFirstPlay = false;
    if (InfiniteRun* run = InfiniteRun::Instance.get()) run->Clear(true);
    LoadLevel("1.Home");
}

void EndGame::BtnReplay_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_replay");
    if (GSetting::IsTryPlay) {
        // A replay in try mode uses up one try at the click, before the run starts. When the count
        // has reached 0, Init offers the video replay after that run unless the song was won.
        --GSetting::TryPlayCount;
        if (const Song* song = GSetting::SelectedSong()) AnalyticHelper::Song_Try_Replay(*song);
    }
    ShowHeader(false);
    AchievementData::Add(AchievementType::SONG_START);
    if (GameController* game = GameController::Instance.get()) game->Replay();
    ShowSnow(false);
    // Closing resets the credited amount; without it the replayed run would be paid only for what
    // it earns beyond this one.
    Close();
}

void EndGame::BtnReplayAds_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    if (const Song* song = GSetting::SelectedSong()) AnalyticHelper::Song_Try_Replay(*song);
    AnalyticHelper::Button_Click("song_try_replay");
    ShowRewardVideo(VIDEOREWARD::TRYPLAY_REPLAY, btnReplayAds);
}

void EndGame::OnTryPlayReplayAdsDone() {
    ShowHeader(false);
    GSetting::IsTryPlay = true;
    // The replay started below is the first of the tries, hence the minus one. With 3 per video
    // the count becomes 2: this run, then two more by the replay button, and at 0 the video is
    // offered again.
    GSetting::TryPlayCount = RemoteCfg::GetInt(RemoteKey::TryPlayPerAds) - 1;
    if (GameController* game = GameController::Instance.get()) game->Replay();
    ShowSnow(false);
    Close();
}

void EndGame::BtnShare_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_share");
    WindowLinks::Call(WindowLinks::ShareScreenshot, LocalizationManager::GetString("ScreenShotSubject"), LocalizationManager::GetString("ScreenShotText"));
}

// Swaps the buttons and also starts the song at once. The song must be unlocked before this call,
// since PlaySong turns away a locked one.
void EndGame::SwapToPlayButton() {
    UIParts::Show(btnNewSongPlay, true);
    UIParts::Show(btnNewSongUnlock, false);
    BtnNewSongPlay_Click();
}

void EndGame::BtnNewSongUnlock_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("game_end_unlock_new_song");
    if (!newSong) return;
    PlayerData* data = PlayerData::Instance.get();
    switch (newSong->PriceType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        // Checked again at the click because the balance may have changed since Init chose the
        // offer. Too little opens the currency shop for that currency and leaves the offer in
        // place.
        if ((data ? data->Balance(newSong->PriceType) : 0) < newSong->Price) {
            WindowLinks::Call(WindowLinks::OpenCurrencyShop, ShopType::NONE, newSong->PriceType);
            return;
        }
        if (data) {
            // Lives are never spent: a lives price only has to be met.
            if (newSong->PriceType == Currency::LIVE) {
                data->UnlockLevel(newSong->Path);
            } else if (!data->BuyLevel(*newSong, "new_song")) {
                return;
            }
        }
        SwapToPlayButton();
        break;
    case Currency::ADS:
        // No unlock yet: the song opens in OnNewSongUnlockAdsDone, once the video has paid.
        ShowRewardVideo(VIDEOREWARD::NEW_SONG_UNLOCK, btnNewSongUnlock);
        break;
    default: break;
    }
}

void EndGame::OnNewSongUnlockAdsDone() {
    if (!newSong) return;
    if (PlayerData* data = PlayerData::Instance.get()) data->UnlockLevel(newSong->Path);
    SwapToPlayButton();
}

void EndGame::BtnNewSongPlay_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    GSetting::IsFirstPlay = false;
    AnalyticHelper::Button_Click("game_end_play_new_song");
    // The click has already sounded above, so PlaySong is told to stay silent.
    if (newSong) PlaySong(newSong->Path, false);
}

void EndGame::BtnPlayUnlockedSong1_Click() {
    // Takes the path after the last bar of the packed entry. With a single unlocked song the
    // second button's handler finds no entry and does nothing.
    if (!unlockedSong.empty()) PlaySong(unlockedSong[0].substr(unlockedSong[0].rfind('|') + 1));
}

void EndGame::BtnPlayUnlockedSong2_Click() {
    if (unlockedSong.size() > 1) PlaySong(unlockedSong[1].substr(unlockedSong[1].rfind('|') + 1));
}

void EndGame::PlaySong(const std::string& path, bool withSound) {
    if (withSound) UIParts::ClickSound(SoundKey::CLICK);
    GSetting::IsFirstPlay = false;
    // A locked song is refused, and isPlayClick blocks a second start while this one is still
    // being carried out.
    if (!IsUnlocked(path) || isPlayClick) return;
    isPlayClick = true;
    ShowHeader(false);
    if (InfiniteRun* run = InfiniteRun::Instance.get()) run->Clear(true);
    // Index and path are a pair and must both name the new song before the game scene is loaded;
    // otherwise the run could start with the old selection.
    GSetting::SelectedId = SongItemData::GetIndexByPath(path);
    GSetting::SelectedPath = path;
    if (PlayerData* data = PlayerData::Instance.get()) data->SetLastSongId(path);
    CanShowAchievements(false);
    AchievementData::Add(AchievementType::SONG_START);
    ShowSnow(false);
    LoadLevel("2.Game");
    isPlayClick = false;
}

// Writes the result as JSON for a reader outside this class. goldCredited is not part of it:
// "gold" is the gold picked up in the run, without the star bonus.
std::string EndGame::ToJson(const Result& r) {
    const nlohmann::json j = {{"song", r.song},   {"won", r.won},         {"playTime", r.playTime},
                              {"progress", r.progress}, {"score", r.score}, {"comboMax", r.comboMax},
                              {"gold", r.gold},   {"stars", r.stars},     {"mistery", r.mistery},
                              {"notes", r.notes}};
    return JsonText(j);
}
