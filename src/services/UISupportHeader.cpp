// The screen service's currency header, its fly-ins and the granting of shop rows.
#include "services/UISupport.h"

#include "core/AchievementType.h"
#include "core/ShopItem.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/REwardad.h"
#include "services/FlatEffect.h"
#include "services/WindowLinks.h"
#include "services/UIParts.h"

namespace {

// The infinity sign, shown in place of a count of lives.
constexpr const char* kInfinite = "\u221E";

// Opens one panel and closes the others; a handle with no object behind it is skipped. The hidden
// handles come as pointers, so the list refers to the members themselves and copies none.
void ShowOnly(const Handle<GameObject>& shown, std::initializer_list<const Handle<GameObject>*> hidden) {
    if (GameObject* o = shown.get()) o->SetActive(true);
    for (const Handle<GameObject>* h : hidden) {
        if (GameObject* o = h->get()) o->SetActive(false);
    }
}

} // namespace

// Lays out the bars for whether diamonds are in use. With them, gold sits at the centre of its
// parent beside the diamond bar; without them, gold moves to the right edge, 195 units in.
void UISupport::ReloadHeader() {
    GameObject* gold = goldBar.get();
    GameObject* diamond = diamondBar.get();
    if (RemoteCfg::GetBool(RemoteKey::ActiveDiamond)) {
        if (gold) {
            RectTransform& rect = RectTransform::Of(*gold);
            // The position is measured from the anchors, so the anchors are set first.
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetAnchoredPosition({0.0f, 0.0f});
        }
        if (diamond) diamond->SetActive(true);
    } else {
        if (diamond) diamond->SetActive(false);
        if (gold) {
            RectTransform& rect = RectTransform::Of(*gold);
            rect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
            rect.SetAnchoredPosition({-195.0f, 0.0f});
        }
    }
}

// Writes the balances, unless CreditHeld or Pay raised isPassShowCurrency. The flag swallows
// exactly one call and clears itself, so the call after that shows the new figures. Without player
// data the balances read 0.
void UISupport::ShowCurrency() {
    if (isPassShowCurrency) {
        isPassShowCurrency = false;
        return;
    }
    const PlayerData* data = PlayerData::Instance.get();
    if (Text* t = lbGold.get()) t->SetText(std::to_string(data ? data->Gold : 0));
    if (Text* t = lbDiamon.get()) t->SetText(std::to_string(data ? data->Diamond : 0));
    // The lives label shows the infinity sign whatever the player's Live holds. ShowLiveCountDown
    // sets another size on the same label, so the later of the two calls decides it.
    if (Text* t = lbLive.get()) {
        t->SetMaxSize(55);
        t->SetText(kInfinite);
    }
}

void UISupport::ShowLiveCountDown(const std::string& text, bool isInfinite) {
    Text* countDown = lbLiveCountDown.get();
    Text* live = lbLive.get();
    // Moves the lives label in height only, keeping its x and z: 6.5 makes room for the count-down
    // below it, 0 centres it when there is none.
    auto placeLive = [live](float y) {
        if (!live) return;
        glm::vec3 p = live->transform().localPosition();
        live->transform().SetLocalPosition({p.x, y, p.z});
    };
    if (isInfinite) {
        if (countDown) {
            countDown->gameObject().SetActive(true);
            countDown->SetText(text);
        }
        placeLive(text.empty() ? 0.0f : 6.5f);
        if (live) {
            live->SetMaxSize(75);
            live->SetText(kInfinite);
        }
        return;
    }
    const PlayerData* data = PlayerData::Instance.get();
    // With a MaxLive of 5, 4 lives show the count-down and 5 hide it. Missing player data hides it
    // too.
    if (data && data->Live < RemoteCfg::GetInt(RemoteKey::MaxLive)) {
        if (countDown) {
            // The label is raised only as the count-down appears. This has to be asked before
            // SetActive, after which activeSelf would be true.
            if (!countDown->gameObject().activeSelf()) placeLive(6.5f);
            countDown->gameObject().SetActive(true);
            countDown->SetText(text);
        }
    } else {
        if (countDown) countDown->gameObject().SetActive(false);
        placeLive(0.0f);
    }
}

// Callers treat a currency without a bar and a bar that is gone alike, since both give nullptr.
GameObject* UISupport::BarOf(Currency currency) const {
    switch (currency) {
    case Currency::GOLD: return goldBar.get();
    case Currency::DIAMOND: return diamondBar.get();
    case Currency::LIVE: return liveBar.get();
    default: return nullptr;
    }
}

glm::vec3 UISupport::EffectPosOf(const Transform& object) {
    const glm::vec2 screen = Canvas::ScreenPointOf(object);
    return FlatEffect::WorldToAnimationPos({screen.x, screen.y, 0.0f});
}

// Each icon is its own sequence: a count of 3 starts them after 0, 0.1 and 0.2 seconds, all on the
// same path. A count of 0 or less starts none.
void UISupport::FlyIcons(int count, glm::vec3 target, glm::vec3 source, Currency currency) {
    GameObject* bar = BarOf(currency);
    for (int i = 0; i < count; ++i) StartSequence(_ShowReceiveCurrency(0.1f * static_cast<float>(i), target, source, bar, currency));
}

// Works out its own target and leaves the targetPos and sourcePos members untouched, unlike the
// fly-ins below that read them.
std::optional<glm::vec3> UISupport::FlyToBar(Currency currency, glm::vec3 source, int count) {
    GameObject* bar = BarOf(currency);
    if (!bar) return std::nullopt;
    Transform* icon = bar->transform().Find("Icon");
    const glm::vec3 target = EffectPosOf(icon ? *icon : bar->transform());
    FlyIcons(count, target, source, currency);
    return target;
}

Sequence UISupport::_ShowReceiveCurrency(float delay, glm::vec3 target, glm::vec3 source, GameObject* bar, Currency currency) {
    // The bar is held by handle across the wait and asked for again afterwards, because it may be
    // destroyed before a delayed icon starts.
    Handle<GameObject> barHandle(bar);
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    if (FlatEffect* effect = FlatEffect::Instance.get()) effect->ReceiveCurrency(target, source, barHandle.get(), currency);
}

// The caller sets sourcePos and flatEffectCount beforehand. targetPos is refreshed from the bar's
// icon; a bar without one leaves the previous targetPos in use.
void UISupport::PayShowReceiveCurrency(const ShopItem& item) {
    const Currency currency = item.EarnType;
    GameObject* bar = BarOf(currency);
    if (!bar) return;
    if (Transform* icon = bar->transform().Find("Icon")) targetPos = EffectPosOf(*icon);
    FlyIcons(flatEffectCount, targetPos, sourcePos, currency);
}

// Computes no positions: sourcePos, targetPos and flatEffectCount must all be set before the call.
void UISupport::DailyShowReceiveCurrency() {
    FlyIcons(flatEffectCount, targetPos, sourcePos, RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? Currency::DIAMOND : Currency::GOLD);
}

// Takes its own count instead of flatEffectCount, but still flies between the stored sourcePos and
// targetPos.
void UISupport::AchievementShowReceiveCurrency(Currency currency, int count) {
    if (!BarOf(currency)) return;
    FlyIcons(count, targetPos, sourcePos, currency);
}

bool UISupport::CreditHeld(Currency currency, int amount, std::string_view source, std::string_view claimKey) {
    PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    UISupport* ui = Instance.get();
    // Raised before the credit, so that a header refresh set off by the credit itself is already
    // held back.
    if (ui) ui->isPassShowCurrency = true;
    if (!data->Credit(currency, amount, source, claimKey)) {
        // Left raised, the flag would swallow the next unrelated refresh.
        if (ui) ui->isPassShowCurrency = false;
        return false;
    }
    AnalyticHelper::Currency_Income(currency, std::string(source), amount);
    return true;
}

void UISupport::AnnounceShopIncome(const ShopItem& item, int amount) {
    // Lives are unlimited: their grants are not income. Gold and diamonds name the shop the
    // player sees the grant in; seen in none, the grant sends nothing.
    if (item.EarnType != Currency::GOLD && item.EarnType != Currency::DIAMOND) return;
    if (!WindowLinks::ShopsOnScreen) return;
    // Each shop gets the full amount, not a share: a grant of 50 with two shops on screen sends
    // two events of 50.
    for (const std::string& shop : WindowLinks::ShopsOnScreen()) AnalyticHelper::Currency_Income(item.EarnType, shop, amount);
}

void UISupport::Pay(const ShopItem& item, const std::string& claimKey) {
    PlayerData* data = PlayerData::Instance.get();
    if (!data) {
        Debug::LogError("Pay " + item.Name + ": no player data");
        return;
    }
    // A damaged table row (a negative or unreadable amount) grants nothing.
    if (!(item.Earn >= 0.0f) || item.Earn > 1e9f) {
        // The test is written as a negated comparison so that NaN, which fails every comparison,
        // lands here too. The upper limit also stops infinity.
        Debug::LogError("Pay " + item.Name + ": the row's amount is not a number of items");
        return;
    }
    // The checks above keep the value within int range, so the cast is well defined; it drops any
    // fraction, 2.9 becoming 2.
    const int amount = static_cast<int>(item.Earn);
    const std::string source = item.PriceType == Currency::ADS ? "free_shop" : "shop";
    // The grant, its claim and a free row's cool-down are one commit.
    PlayerPrefs::Batch batch;
    // The batch stays open until Pay returns, so the ItemGranted call at the end runs inside it as
    // well.
    switch (item.EarnType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        // Credit is called directly, not through CreditHeld, which would log the income under
        // source; here AnnounceShopIncome logs it under the shops on screen.
        if (UISupport* ui = Instance.get()) ui->isPassShowCurrency = true;
        if (!data->Credit(item.EarnType, amount, source, claimKey)) {
            if (UISupport* ui = Instance.get()) ui->isPassShowCurrency = false;
            // A refused credit ends the whole grant: no income event, no icons, no cool-down and
            // no ItemGranted call.
            return;
        }
        AnnounceShopIncome(item, amount);
        PayShowReceiveCurrency(item);
        // Only rows paid for by watching an ad start a cool-down, gold and diamonds each having
        // their own; lives start none here.
        if (item.PriceType == Currency::ADS && item.EarnType == Currency::GOLD) data->SetTimeResetFreeGold();
        if (item.PriceType == Currency::ADS && item.EarnType == Currency::DIAMOND) data->SetTimeResetFreeDiamon();
        break;
    // The row's amount plays no part here.
    case Currency::LIVE24H: data->SetInfinite24hLive(); break;
    case Currency::ROAD:
        data->UnlockRoad(amount);
        AchievementData::Add(AchievementType::BUY_ROAD);
        break;
    case Currency::BALL:
        data->UnlockBall(amount);
        AchievementData::Add(AchievementType::BUY_BALL);
        break;
    default: break;
    }
    // The lists that show the row again: the shop's treasure tab and the currency popup.
    WindowLinks::Call(WindowLinks::ItemGranted, item);
}

void UISupport::OnPayFinish(const ShopItem& item, const std::string& claimKey) {
    Pay(item, claimKey);
    AnalyticHelper::Item_Buy(item.Name, ToName(item.EarnType), item.Price, item.PriceType);
}

// The three panels exclude one another. Pressing the bar of an open panel leaves it open.
void UISupport::livebtn() { ShowOnly(livepanel, {&coinpanel, &diamondpanel}); }
void UISupport::coinbtn() { ShowOnly(coinpanel, {&livepanel, &diamondpanel}); }
void UISupport::diamondbtn() { ShowOnly(diamondpanel, {&livepanel, &coinpanel}); }

// The numbers given to rewardadshow tie each watch button to its panel: 1 for lives, 2 for coins,
// 3 for diamonds. The handlers capture this, so they must not run after the service is gone.
void UISupport::BindFreePanels() {
    UIParts::Bind(*this, "Header/LiveBar", [this] { livebtn(); });
    UIParts::Bind(*this, "Header/GoldBar", [this] { coinbtn(); });
    UIParts::Bind(*this, "Header/DiamondBar", [this] { diamondbtn(); });
    UIParts::Bind(*this, "Header/LivePanel/BtnWatch", [this] { rewardadshow(1); });
    UIParts::Bind(*this, "Header/CoinPanel/BtnWatch", [this] { rewardadshow(2); });
    UIParts::Bind(*this, "Header/DiamondPanel/BtnWatch", [this] { rewardadshow(3); });
}

// The ad object is looked up on every press and no handle to it is kept. With no ad loaded, the
// press only leaves a log line.
void UISupport::rewardadshow(int no) {
    REwardad* ad = GameObject::FindObjectOfType<REwardad>(true);
    if (ad && ad->isLoaded()) {
        ad->Reward(no);
        return;
    }
    // The second network's adapter never loads a video.
    Debug::Log("rewardadshow " + std::to_string(no) + ": no rewarded ad is loaded");
}
