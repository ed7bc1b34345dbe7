#pragma once
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/ShopItem.h"
#include "core/ShopType.h"
#include "platform/engine/Handle.h"
#include "services/SettingUI.h"

class Image;
class Text;
class ShopObject;

// The currency popup: opened on one currency when a price cannot be paid (its treasure rows), or
// as the free-items list (every row paid by video). Its rows are the shop's currency rows. Made
// from its template under the screen service's popup layer the first time it opens, then reused.
class PremiumShop : public SettingUI {
public:
    static inline Handle<PremiumShop> Instance;

    Handle<Text> title;
    Handle<Image> popupBg;
    // The currency lists' background sprite ("atlas/sprite").
    std::string bg_shop_other;
    Handle<Image> backdrop;
    Handle<GameObject> shopList;
    Handle<GameObject> viewPort;
    Handle<GameObject> rowTemplate;
    Handle<Image> sprCurrency;
    Handle<Text> lbCurrency;
    std::vector<ShopItem> listItem;
    std::vector<Handle<ShopObject>> allShopItem;
    Currency currCurrency = Currency::DIAMOND;
    bool isFreeShop = false;
    bool isNeedActiveEffectWhenClose = false;

    // The window (made when missing) opened with Init; nullptr when its template is missing.
    static PremiumShop* Open(ShopType shopType, Currency currency);

    void Awake() override;
    void Init(ShopType shopType, Currency currency);
    void UpdateCurrency();
    void LoadFreeShop();
    void LoadShopByCurrency(Currency currency);
    void LoadShopByType(ShopType shopType);
    void BtnCloseSub_Click();
    // Item granting: the balance and, for a row of this list, the list again.
    void OnItemGranted(const ShopItem& item);
    // Showing and at its open position, not sliding in or out.
    bool IsOnScreen() const;

    // "shopList", "viewPort", "rowTemplate", "sprCurrency", "lbCurrency", "title", "popupBg",
    // "bg_shop_other".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void LoadContent();
    void ClearRows();
    Sequence _Fade(float from, float to, float timer);
    Sequence _FadeOut(float timer);
    Sequence _ShowRevive(float delay);
};
