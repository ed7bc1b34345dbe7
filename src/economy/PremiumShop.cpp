/*
 * Fills a reusable popup with shop rows, such as those that earn one currency or those paid by
 * video. Open finds or makes the window and hands over to Init, which picks a loader; the loader
 * filters GSetting::ListShopItem into listItem, and LoadContent turns that into cloned ShopObject
 * rows tracked in allShopItem. After a grant, OnItemGranted reruns the loader that fits the
 * current list. Closing destroys the rows but keeps the window, which fades out, goes inactive and
 * is found again through Instance.
 */
#include "economy/PremiumShop.h"

#include <algorithm>
#include <cctype>

#include <glm/geometric.hpp>

#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "economy/ShopObject.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/ContinuePlay.h"
#include "services/SceneWindow.h"
#include "services/UISupport.h"
#include "services/UIParts.h"

namespace {

// Unlocked ids are ints while a row's Earn is a float, so Earn is cut to an int first: 3.0 matches
// id 3.
bool Owns(const std::vector<int>& owned, float earn) {
    return std::find(owned.begin(), owned.end(), static_cast<int>(earn)) != owned.end();
}

std::string Upper(std::string text) {
    // std::toupper is undefined for negative char values, hence the cast to unsigned char. Bytes
    // are raised one at a time, not whole multi-byte letters.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void PremiumShop::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    shopList = resolver.Object(node, "shopList");
    viewPort = resolver.Object(node, "viewPort");
    rowTemplate = resolver.Object(node, "rowTemplate");
    sprCurrency = resolver.Get<Image>(node, "sprCurrency");
    lbCurrency = resolver.Get<Text>(node, "lbCurrency");
    title = resolver.Get<Text>(node, "title");
    popupBg = resolver.Get<Image>(node, "popupBg");
    bg_shop_other = node.GetString("bg_shop_other", bg_shop_other);
}

PremiumShop* PremiumShop::Open(ShopType shopType, Currency currency) {
    PremiumShop* shop = Instance.get();
    if (!shop) {
        GameObject* made = ShopUI::MakeWindow("Prefabs/Popup/PremiumShop");
        shop = made ? made->GetComponent<PremiumShop>() : nullptr;
        if (!shop) return nullptr;
    }
    shop->Init(shopType, currency);
    return shop;
}

void PremiumShop::Awake() {
    // Open looks here before making a window, so the first one awake is the one reused.
    if (!Instance) Instance = this;
    SettingWindow();
    backdrop = gameObject().GetComponent<Image>();
    if (Transform* close = transform().Find("Window/0.BtnClose")) {
        if (Button* b = close->gameObject().GetComponent<Button>()) b->onClick.AddListener(*this, [this] { BtnCloseSub_Click(); });
    }
    // The template stays hidden and serves only as the source of clones, which LoadContent must
    // therefore activate itself.
    if (GameObject* row = rowTemplate.get()) row->SetActive(false);
}

void PremiumShop::Init(ShopType shopType, Currency currency) {
    // _FadeOut leaves a closed window inactive, so a reused one has to be switched on before
    // anything else.
    gameObject().SetActive(true);
    isNeedActiveEffectWhenClose = SceneWindow::HideSnow();

    if (currency == Currency::GOLD || currency == Currency::DIAMOND || currency == Currency::LIVE) {
        if (Image* bg = popupBg.get()) {
            if (!bg_shop_other.empty()) bg->SetSprite(bg_shop_other);
            RectTransform::Of(bg->gameObject()).SetAnchoredPosition({0.0f, 30.0f});
        }
        if (GameObject* view = viewPort.get()) {
            RectTransform& rect = RectTransform::Of(*view);
            rect.SetAnchoredPosition({0.0f, -95.0f});
            rect.SetSizeDelta({rect.sizeDelta().x, 1100.0f});
        }
        currCurrency = currency;
        ShopUI::SetSprite(sprCurrency.get(), ShopUI::CurrencyIcon(currency));
        UpdateCurrency();
        LoadShopByCurrency(currency);
    } else if (currency == Currency::NONE && shopType != ShopType::NONE) {
        // The free list mixes currencies, so the balance on top is diamonds when the remote switch
        // allows them and gold otherwise.
        currCurrency = RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? Currency::DIAMOND : Currency::GOLD;
        ShopUI::SetSprite(sprCurrency.get(), ShopUI::CurrencyIcon(currCurrency));
        UpdateCurrency();
        LoadFreeShop();
    } else if (currency != Currency::NONE) {
        LoadShopByCurrency(currency);
    }
    // A fade-out from an earlier close may still be running and would fight over the same alphas.
    // The stop must come before the new fade starts, or it would end that one too.
    StopAllSequences();
    StartSequence(_Fade(0.0f, 1.0f, moveTime));
    UIParts::ClickSound(SoundKey::POPUP_OPEN);
    ShowUI();
}

void PremiumShop::UpdateCurrency() {
    if (currCurrency != Currency::GOLD && currCurrency != Currency::DIAMOND && currCurrency != Currency::LIVE) return;
    if (Text* t = lbCurrency.get()) t->SetText(std::to_string(ShopUI::Balance(currCurrency)));
}

void PremiumShop::LoadShopByCurrency(Currency currency) {
    isFreeShop = false;
    const char* key = currency == Currency::GOLD ? "Golds" : currency == Currency::DIAMOND ? "Diamonds" : currency == Currency::LIVE ? "Lives" : nullptr;
    if (key) {
        if (Text* t = title.get()) t->SetText(Upper(LocalizationManager::GetString(key)));
    }
    listItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.ShopType != ShopType::TREASURE) continue;
        // LIVE24H rows have no list of their own here; they are shown among the lives.
        if (row.EarnType == currency || (currency == Currency::LIVE && row.EarnType == Currency::LIVE24H)) listItem.push_back(row);
    }
    LoadContent();
}

void PremiumShop::LoadFreeShop() {
    isFreeShop = true;
    if (Text* t = title.get()) t->SetText(LocalizationManager::GetString("FREE_ITEMS"));
    const PlayerData* data = PlayerData::Instance.get();
    const bool diamonds = RemoteCfg::GetBool(RemoteKey::ActiveDiamond);
    listItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.PriceType != Currency::ADS) continue;
        // A ball or road already unlocked is left out, so reloading after a grant makes its row
        // disappear. Without player data no ownership is known and these rows stay in.
        if (data && row.EarnType == Currency::BALL && Owns(data->UnlockedBall, row.Earn)) continue;
        if (data && row.EarnType == Currency::ROAD && Owns(data->UnlockedRoad, row.Earn)) continue;
        if (!diamonds && row.EarnType == Currency::DIAMOND) continue;
        listItem.push_back(row);
    }
    LoadContent();
}

void PremiumShop::LoadShopByType(ShopType shopType) {
    isFreeShop = shopType == ShopType::FREE;
    if (shopType == ShopType::FREE) {
        if (Text* t = title.get()) t->SetText(LocalizationManager::GetString("FREE_ITEMS"));
    }
    listItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.ShopType == shopType) listItem.push_back(row);
    }
    LoadContent();
}

void PremiumShop::ClearRows() {
    for (const Handle<ShopObject>& row : allShopItem) {
        if (ShopObject* r = row.get()) Destroy(r->gameObject());
    }
    allShopItem.clear();
}

void PremiumShop::LoadContent() {
    ClearRows();
    GameObject* list = shopList.get();
    GameObject* templ = rowTemplate.get();
    const float a = 215.0f * static_cast<float>(listItem.size());
    if (list) {
        RectTransform& rect = RectTransform::Of(*list);
        const float viewHeight = viewPort ? RectTransform::Of(*viewPort.get()).sizeDelta().y : 0.0f;
        rect.SetSizeDelta({rect.sizeDelta().x, a});
        // Each row takes 215 units. In a view 1100 high, 3 rows need 645 and the list sits at 0; 8
        // rows need 1720 and it moves to 550 - 860 = -310, which puts the top edges of a centred
        // list and view level, so the list opens at its first row.
        rect.SetAnchoredPosition({0.0f, a <= viewHeight ? 0.0f : viewHeight / 2.0f - a / 2.0f});
    }
    for (std::size_t i = 0; list && templ && i < listItem.size(); ++i) {
        GameObject* made = &Instantiate(*templ, &list->transform());
        made->SetActive(true);
        // Rows run downwards from the top in steps of 215: with 3 rows the positions are 225, 10
        // and -205.
        RectTransform::Of(*made).SetAnchoredPosition({0.0f, (a - 195.0f) / 2.0f - 215.0f * static_cast<float>(i)});
        if (ShopObject* row = made->GetComponent<ShopObject>()) {
            row->itemInfor = listItem[i];
            row->Init(isFreeShop);
            allShopItem.emplace_back(row);
        }
    }
    Debug::Log("Shop Count: " + std::to_string(GSetting::ListShopItem.size()));
}

Sequence PremiumShop::_Fade(float from, float to, float timer) {
    for (float t = 0.0f;;) {
        // A zero or negative timer jumps straight to the end value, avoiding a division by zero.
        // The clamp at 1 makes the last step land exactly on the target and ends the loop.
        t = timer <= 0.0f ? 1.0f : std::min(1.0f, t + Time::deltaTime() / timer);
        const float k = from + (to - from) * t;
        // The backdrop peaks at 0.9 while the window background reaches 1; halfway through an
        // opening they stand at 0.45 and 0.5.
        if (Image* b = backdrop.get()) b->SetAlpha(0.9f * k);
        if (Image* p = popupBg.get()) p->SetAlpha(k);
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

Sequence PremiumShop::_FadeOut(float timer) {
    Sequence fade = _Fade(1.0f, 0.0f, timer);
    co_await std::move(fade);
    // Closed, its full-screen backdrop must not take the taps meant for what lies under it (the
    // revive offer waits there in a run). Init shows it again.
    if (!isShowing()) gameObject().SetActive(false);
}

void PremiumShop::BtnCloseSub_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    if (isNeedActiveEffectWhenClose) SceneWindow::ShowSnow();
    ClearRows();
    StopAllSequences();
    StartSequence(_FadeOut(moveTime));
    if (ContinuePlay* revive = ContinuePlay::instance.get()) {
        revive->isShowNotice = false;
        // Runs on the screen service because this window is about to deactivate itself, and its
        // own StopAllSequences on reopening must not cancel the revive offer.
        if (UISupport* ui = UISupport::Instance.get()) ui->StartSequence(_ShowRevive(moveTime));
    }
    Close();
}

Sequence PremiumShop::_ShowRevive(float delay) {
    co_await WaitForSeconds(delay);
    // Looked up again after the wait, since the revive window may have gone in the meantime.
    if (ContinuePlay* revive = ContinuePlay::instance.get()) revive->ShowWindow(delay);
}

bool PremiumShop::IsOnScreen() const {
    const GameObject* win = window.get();
    // The open position is the local origin; anything within half a unit of it counts as arrived.
    return isShowing() && win && glm::length(win->transform().localPosition()) < 0.5f;
}

void PremiumShop::OnItemGranted(const ShopItem& item) {
    if (!isShowing()) return;
    UpdateCurrency();
    // The order of the cases matters. A free list is rebuilt as a free list whatever was earned,
    // and LIVE24H goes back to the lives list, since loading by its own type would drop the plain
    // LIVE rows. Other rows are reloaded only when paid by video; for the rest the new balance is
    // enough.
    if (isFreeShop) {
        LoadFreeShop();
    } else if (item.EarnType == Currency::LIVE24H) {
        LoadShopByCurrency(Currency::LIVE);
    } else if (item.PriceType == Currency::ADS) {
        LoadShopByCurrency(item.EarnType);
    }
}
