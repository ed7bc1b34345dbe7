#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/LinkTable.h"
#include "core/ShopType.h"
#include "services/FlatEffectType.h"

class GameObject;
class ShopItem;
struct FileObjectItem;

// The calls the services and the run make into the rooms that stand above them: the run, the
// economy's windows and the screens. Each of those rooms fills in its entries in its registration
// function at start, and each entry tests for its window's single instance when it is called; an
// entry left empty (a room not set up, as in some tests) is a skipped call. Main thread only.
class WindowLinks : public LinkTable {
public:

    // The run (RegisterRunComponents): a run's controller exists; the run plays on after its
    // pause; the run's gold, box or note count that a fly-in shows where it lands; a new session
    // starts without the run's last ball picture.
    static inline std::function<bool()> InRun;
    static inline std::function<void()> PlayRun;
    static inline std::function<int(FlatEffectType type)> RunCount;
    static inline std::function<void()> NewSession;

    // The economy (RegisterEconomyComponents): the currency shop on a section and currency; the
    // day's challenge window and its check of a score; the mystery-box reward window of the
    // result screen, false when the scene has none; a shop row granted (the shops mark it owned);
    // the analytics names of the shops on screen ("treasure_shop", "free_shop", "currency_shop"),
    // none when no shop shows.
    static inline std::function<void(ShopType shopType, Currency currency)> OpenCurrencyShop;
    static inline std::function<void()> OpenChallenge;
    static inline std::function<void(int score, bool isResult)> CheckChallenge;
    static inline std::function<bool()> OpenMisteryBoxReward;
    static inline std::function<void(const ShopItem& item)> ItemGranted;
    static inline std::function<std::vector<std::string>()> ShopsOnScreen;

    // The screens (RegisterScreenComponents): the screenshot shared; a notice is open; the home
    // screen starts a song, marks its achievement button, and (when it exists) reads the song
    // table again and rebuilds its list, with its challenge button too when asked; the home
    // screen's centred panel is its shop.
    static inline std::function<void(const std::string& subject, const std::string& text)> ShareScreenshot;
    static inline std::function<bool()> IsNoticeShowing;
    static inline std::function<void(const std::string& songPath, bool isWasteLive)> HomePlaySong;
    static inline std::function<void()> HomeCheckAchievementClaim;
    static inline std::function<void(bool withChallenge)> HomeReloadSongs;
    static inline std::function<bool()> HomeShowsShop;
    // The music import's file browser: its rows go back to their pool; it opens; a pooled object is
    // one of its rows, and is filled in with a file; a copy of a file ended well or failed.
    static inline std::function<void()> RecycleFileRows;
    static inline std::function<void()> OpenFileSelector;
    static inline std::function<bool(GameObject& row)> IsFileRow;
    static inline std::function<void(GameObject& row, const FileObjectItem& item)> InitFileRow;
    static inline std::function<void(const std::string& path)> CopyDone;
    static inline std::function<void(const std::string& path)> CopyFailed;
};
