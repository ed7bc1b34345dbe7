/*
 * Shows one ball in the shop, with its picture, lock and selection border. Init ties the object to
 * a shop item and binds the button, a tap passes the ball to ShopManager, and the two refresh
 * methods redraw ownership and selection.
 */
#include "economy/BallShopObject.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "economy/ShopManager.h"
#include "economy/ShopUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void BallShopObject::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // A key absent from the prefab keeps the member's present value.
    border = node.GetString("border", border);
    border1 = node.GetString("border1", border1);
}

bool BallShopObject::Owned() const { return ShopManager::IsOwned(Currency::BALL, itemId); }
std::string BallShopObject::Picture() const { return "ball_" + std::to_string(itemId); }
void BallShopObject::OnSelected() {
    if (ShopManager* shop = ShopManager::Instance.get()) shop->SelectBall(itemId, itemInfor);
}

void BallShopObject::Init(const ShopItem& item) {
    itemInfor = item;
    // For a ball, Earn carries its id, not an amount: 4 gives the picture "ball_4".
    itemId = static_cast<int>(item.Earn);
    const Transform& root = transform();
    imgItem = ShopUI::ImageAt(root, "Item");
    imgBorder = ShopUI::ImageAt(root, "Border");
    lockObj = ShopUI::Child(root, "Lock");
    btnSelect = gameObject().GetComponent<Button>();
    // A repeated Init must not add a second listener, or one tap would select twice.
    if (!bound_) {
        bound_ = true;
        if (Button* b = btnSelect.get()) b->onClick.AddListener(*this, [this] { OnSelected(); });
    }
    ShopUI::SetSprite(imgItem.get(), Picture());
    RefreshLock();
}

void BallShopObject::RefreshLock() {
    isLock = !Owned();
    if (Image* img = imgItem.get()) img->SetColor({1.0f, 1.0f, 1.0f, isLock ? 0.5f : 1.0f});
    if (GameObject* lock = lockObj.get()) lock->SetActive(isLock);
}

void BallShopObject::RefreshBorder(int selectedId) {
    const bool selected = selectedId == itemId;
    // Ownership is read again on selection, so a ball just unlocked loses its lock and half
    // transparency.
    if (selected) RefreshLock();
    ShopUI::SetSprite(imgBorder.get(), selected ? border1 : border);
}
