/*
 * Draws one row of the treasure list and handles its two pay buttons. The owner sets itemInfor
 * first and then calls Init, which picks the button from PriceType and the icon and texts from
 * EarnType. Rows are pooled, so Init runs repeatedly on the same object and must undo what an
 * earlier item left behind. Both buttons call CheckFlatEffect to give UISupport the effect's
 * start, target and count before the payment or video goes on.
 */
#include "economy/ShopObject.h"

#include <glm/vec2.hpp>

#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "services/AdsManager.h"
#include "economy/PremiumShop.h"
#include "economy/ShopUI.h"
#include "platform/engine/GameObject.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "services/UISupport.h"
#include "services/UIParts.h"

namespace {

// Local clock time in seconds. The stored end of the infinite lives and the free reset times are
// compared with it, so they have to be written on the same clock.
double Now() { return WallClock::Default().LocalSeconds(); }

} // namespace

// Gives the item's place, counted from 1, among the treasure rows with the same EarnType, in table
// order. For gold rows with ids 5, 6 and 7, item 6 gets tier 2. An Id missing from the table runs
// to the end and yields the count of matching rows, which is 0 if there are none.
int ShopObject::TierOf(const ShopItem& item) {
    int tier = 0;
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.EarnType == item.EarnType && row.ShopType == ShopType::TREASURE) ++tier;
        if (row.Id == item.Id) break;
    }
    return tier;
}

void ShopObject::Init(bool isFreeShop) {
    IsFreeShop = isFreeShop;
    const Transform& root = transform();
    icon = ShopUI::ImageAt(root, "Icon");
    earn = ShopUI::TextAt(root, "Value");
    earnType = ShopUI::TextAt(root, "Type");
    GameObject* pay = ShopUI::Child(root, "BtnPay");
    GameObject* payAds = ShopUI::Child(root, "BtnPayADS");
    btnPay = pay ? pay->GetComponent<Button>() : nullptr;
    btnPayADS = payAds ? payAds->GetComponent<Button>() : nullptr;
    payADSValue = payAds ? ShopUI::TextAt(payAds->transform(), "Value/Lb") : nullptr;
    lbReceived = ShopUI::Child(root, "LbReceived");
    // Hidden first because the row may have shown it for its previous item; the checks further
    // down turn it on again where it applies.
    if (GameObject* r = lbReceived.get()) r->SetActive(false);
    // Listeners are added once per object. Without this flag, each reuse of a pooled row would add
    // another one, and a single press would then pay several times.
    if (!isLoaded) {
        isLoaded = true;
        if (Button* b = btnPay.get()) b->onClick.AddListener(*this, [this] { BtnPay_Click(); });
        if (Button* b = btnPayADS.get()) b->onClick.AddListener(*this, [this] { BtnPayADS_Click(); });
    }

    const ShopItem& item = itemInfor;
    const int price = ShopUI::PriceOf(item).value_or(0);
    switch (item.PriceType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        if (pay) {
            pay->SetActive(true);
            ShopUI::SetSprite(ShopUI::ImageAt(pay->transform(), "Icon"), ShopUI::CurrencyIcon(item.PriceType));
            ShopUI::SetText(pay->transform(), "Value", std::to_string(price));
        }
        if (payAds) payAds->SetActive(false);
        break;
    case Currency::ADS:
        if (pay) pay->SetActive(false);
        if (payAds) {
            payAds->SetActive(true);
            // The number is shown only for prices above 1: a price of 3 displays "3", while a
            // price of 1 shows the button without a count.
            ShopUI::SetActive(payAds->transform(), "Value", item.Price > 1.0f);
            if (Text* t = payADSValue.get()) t->SetText(std::to_string(price));
        }
        break;
    // Other price types cannot be paid from this row, so both buttons are hidden.
    default:
        if (pay) pay->SetActive(false);
        if (payAds) payAds->SetActive(false);
        break;
    }

    Image* img = icon.get();
    if (img) {
        RectTransform& rect = RectTransform::Of(img->gameObject());
        rect.SetAnchoredPosition({-350.0f, rect.anchoredPosition().y});
        const bool big = item.EarnType == Currency::LIVE24H || item.EarnType == Currency::ROAD ||
                         item.EarnType == Currency::SONG || item.EarnType == Currency::BALL;
        // A starting size only; for gold, diamonds and lives the tier below replaces it.
        rect.SetSizeDelta(big ? glm::vec2(120.0f) : glm::vec2(100.0f));
    }
    auto setTexts = [this](const std::string& amount, const std::string& kind) {
        if (Text* t = earn.get()) t->SetText(amount);
        if (Text* t = earnType.get()) t->SetText(kind);
    };
    switch (item.EarnType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE: {
        const int t = TierOf(item);
        const std::string base = ShopUI::CurrencyIcon(item.EarnType);
        std::string sprite = base;
        // The tier picks a sprite and size that grow with the offer. Gold at tier 3 gets "_x3" at
        // 175 by 90, and diamonds at tier 4 get "_x4" at 175 by 120. A tier of 0 falls into the
        // largest group for either kind.
        float height = (t == 1 || t == 2) ? 100.0f : 90.0f;
        if (item.EarnType == Currency::DIAMOND) {
            if (t == 2) sprite = base + "_x2";
            else if (t == 3) sprite = base + "_x3";
            else if (t != 1) sprite = base + "_x4";
            if (t == 0 || t > 3) height = 120.0f;
        } else {
            if (t == 2) sprite = base + "_x2";
            else if (t != 1) sprite = base + "_x3";
        }
        const float width = t == 1 ? 100.0f : t == 2 ? 135.0f : 175.0f;
        if (img) {
            ShopUI::SetSprite(img, sprite);
            RectTransform::Of(img->gameObject()).SetSizeDelta({width, height});
        }
        // At least 1 even for tier 0. CheckFlatEffect later passes this on to UISupport.
        flatEffectCount = std::max(1, t);
        const char* kind = item.EarnType == Currency::GOLD ? "Golds" : item.EarnType == Currency::DIAMOND ? "Diamonds" : "Lives";
        setTexts(std::to_string(static_cast<int>(item.Earn)), LocalizationManager::GetString(kind));
        break;
    }
    case Currency::LIVE24H: {
        ShopUI::SetSprite(img, "icon_infinity");
        setTexts(LocalizationManager::GetString("LIVE24H"), LocalizationManager::GetString("InfiniteDes"));
        const PlayerData* data = PlayerData::Instance.get();
        // While the infinite lives are still running the row is marked as received.
        if (data && Now() < data->Infinite24hLive) {
            if (GameObject* r = lbReceived.get()) r->SetActive(true);
        }
        break;
    }
    case Currency::ROAD:
        ShopUI::SetSprite(img, "achi_8");
        setTexts(item.Name, LocalizationManager::GetString("Road"));
        break;
    case Currency::BALL:
        ShopUI::SetSprite(img, "achi_7");
        setTexts(item.Name, LocalizationManager::GetString("Ball"));
        break;
    default: break;
    }

    // A free gold or diamond amount, once taken, comes back at its reset time.
    if (item.PriceType == Currency::ADS && (item.EarnType == Currency::GOLD || item.EarnType == Currency::DIAMOND)) {
        const PlayerData* data = PlayerData::Instance.get();
        // Without player data the reset time is 0, so the comparison fails and the video button
        // stays visible.
        const double reset = !data ? 0.0 : item.EarnType == Currency::GOLD ? data->TimeResetFreeGold : data->TimeResetFreeDiamon;
        if (Now() < reset) {
            if (payAds) payAds->SetActive(false);
            if (GameObject* r = lbReceived.get()) r->SetActive(true);
        }
    }
}

void ShopObject::BtnPay_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_pay");
    const Currency currency = itemInfor.PriceType;
    // Only currencies with a balance are paid here; rows paid by video go through BtnPayADS_Click.
    if (currency != Currency::LIVE && currency != Currency::DIAMOND && currency != Currency::GOLD) return;
    PlayerData* data = PlayerData::Instance.get();
    const std::optional<int> price = ShopUI::PriceOf(itemInfor);
    if (!data || !price) return;
    // Too low a balance opens the premium shop for that currency and ends the purchase before
    // anything is taken. A balance equal to the price is enough.
    if (itemInfor.Price > static_cast<float>(ShopUI::Balance(currency))) {
        PremiumShop::Open(ShopType::NONE, currency);
        return;
    }
    // The price and what it buys are one commit.
    PlayerPrefs::Batch batch;
    // Lives are never used up: a row priced in lives is granted without lowering them.
    if (currency != Currency::LIVE && !data->Credit(currency, -*price, "shop_pay")) return;
    // Comes after the debit, so a refused payment leaves the effect data alone, and before
    // OnPayFinish, so that UISupport already holds this row's positions when it handles the item.
    CheckFlatEffect();
    if (UISupport* ui = UISupport::Instance.get()) ui->OnPayFinish(itemInfor);
}

void ShopObject::BtnPayADS_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_pay_ads");
    // Set before the video is requested, while this row still shows the item that was pressed.
    CheckFlatEffect();
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &itemInfor);
}

// Applies to gold, diamonds and lives only; for other items UISupport keeps its earlier values. A
// missing icon or currency bar likewise leaves the matching position unchanged, while the count is
// still written.
void ShopObject::CheckFlatEffect() {
    const Currency currency = itemInfor.EarnType;
    if (currency != Currency::GOLD && currency != Currency::DIAMOND && currency != Currency::LIVE) return;
    UISupport* ui = UISupport::Instance.get();
    if (!ui) return;
    if (Image* img = icon.get()) ui->sourcePos = UISupport::EffectPosOf(img->transform());
    if (GameObject* bar = ui->BarOf(currency)) {
        if (Transform* barIcon = bar->transform().Find("Icon")) ui->targetPos = UISupport::EffectPosOf(*barIcon);
    }
    ui->flatEffectCount = flatEffectCount;
}
