/*
 * Helpers that find, fill and price the parts of a shop window, tolerating parts that are absent.
 * Lookups by path go through Child, and the setters build on those lookups, so a missing object or
 * component becomes a null pointer and then a skipped write. Nothing is cached here: balances and
 * the popup layer are read from their live singletons on each call.
 */
#include "economy/ShopUI.h"

#include "core/ShopItem.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/PopupUI.h"
#include "services/SceneWindow.h"
#include "services/UISupport.h"

namespace ShopUI {

GameObject* Child(const Transform& root, std::string_view path) {
    Transform* t = root.Find(path);
    return t ? &t->gameObject() : nullptr;
}

Text* TextAt(const Transform& root, std::string_view path) {
    GameObject* o = Child(root, path);
    return o ? o->GetComponent<Text>() : nullptr;
}

Image* ImageAt(const Transform& root, std::string_view path) {
    GameObject* o = Child(root, path);
    return o ? o->GetComponent<Image>() : nullptr;
}

void SetText(const Transform& root, std::string_view path, const std::string& text) {
    if (Text* t = TextAt(root, path)) t->SetText(text);
}

void SetActive(const Transform& root, std::string_view path, bool on) {
    if (GameObject* o = Child(root, path)) o->SetActive(on);
}

void SetSprite(Image* image, const std::string& name) {
    if (!image) return;
    if (auto sprite = SpriteAtlas::GetFirst({"ui", "home", "shop", "rewards"}, name)) image->SetSprite(std::move(sprite));
}

std::string CurrencyIcon(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "icon_gold";
    case Currency::DIAMOND: return "icon_diamond";
    case Currency::LIVE: return "icon_live";
    default: return {};
    }
}

// NOTE is handled here and not in CurrencyIcon because notes can be a reward but are not a
// balance.
std::string RewardIcon(Currency currency) { return currency == Currency::NOTE ? "icon_note" : CurrencyIcon(currency); }

// Must name the same currencies as CurrencyIcon; a new balance needs adding to both.
bool IsBalance(Currency currency) {
    return currency == Currency::GOLD || currency == Currency::DIAMOND || currency == Currency::LIVE;
}

// Also 0 while there is no player data, so a caller cannot tell that from an empty balance.
int Balance(Currency currency) {
    const PlayerData* data = PlayerData::Instance.get();
    return data ? data->Balance(currency) : 0;
}

std::optional<int> PriceOf(const ShopItem& item) {
    // The negated comparison also catches NaN, which "Price < 0" would let through. The upper
    // bound keeps the cast below within int's range and rejects infinity.
    if (!(item.Price >= 0.0f) || item.Price > 1e9f) {
        Debug::LogError("Shop row " + item.Name + ": its price is not a number of coins");
        return std::nullopt;
    }
    // The cast drops the fraction: 99.9 gives 99, and 0.5 gives 0, a valid price and not nullopt.
    return static_cast<int>(item.Price);
}

GameObject* MakeWindow(std::string_view templatePath) {
    UISupport* ui = UISupport::Instance.get();
    GameObject* parent = ui ? ui->popupParent.get() : nullptr;
    return SceneWindow::Make(templatePath, parent ? &parent->transform() : nullptr);
}

void KeepOutOfFade(PopupUI& popup) {
    if (AniFade* fade = popup.aniFade.get()) fade->Keep(popup.background.get());
}

} // namespace ShopUI
