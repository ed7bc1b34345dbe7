#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/Currency.h"

class AniFade;
class GameObject;
class Image;
class ShopItem;
class PopupUI;
class Text;
class Transform;

// Small lookups the shop's windows share: parts found by name under an object, texts and
// sprites set on them when they exist (a missing part is skipped, as a template may leave it out).
namespace ShopUI {

GameObject* Child(const Transform& root, std::string_view path);
Text* TextAt(const Transform& root, std::string_view path);
Image* ImageAt(const Transform& root, std::string_view path);
void SetText(const Transform& root, std::string_view path, const std::string& text);
void SetActive(const Transform& root, std::string_view path, bool on);
// A sprite by its name in the interface atlases ("icon_gold"), looked for in "ui", "home", "shop"
// and "rewards" in turn; none found leaves the image's sprite as it was.
void SetSprite(Image* image, const std::string& name);
// "icon_gold", "icon_diamond", "icon_live" for the three balances; empty for any other currency.
std::string CurrencyIcon(Currency currency);
// A reward slot's picture: the balance's icon, or "icon_note" for event notes.
std::string RewardIcon(Currency currency);
// A balance by its currency (gold, diamonds, lives); 0 for any other.
int Balance(Currency currency);
// Gold, diamonds and lives: the currencies that are a balance of the player.
bool IsBalance(Currency currency);
// The price of a table row in whole units; nullopt (logged) for a damaged row whose price is negative
// or not a number, which is never charged.
std::optional<int> PriceOf(const ShopItem& item);
// A window made from its template (a resource path) under the screen service's popup layer and
// stretched over it; nullptr (logged) when the template is missing.
GameObject* MakeWindow(std::string_view templatePath);
// Takes a popup's window image out of its fade, so the window itself stays opaque.
void KeepOutOfFade(PopupUI& popup);

} // namespace ShopUI
