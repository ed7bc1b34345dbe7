/*
 * Answers the ball tile's ownership, picture and selection hooks for roads; pictures count one
 * below the id, so road 1 shows road_0.
 */
#include "economy/RoadShopObject.h"

#include "economy/ShopManager.h"

bool RoadShopObject::Owned() const { return ShopManager::IsOwned(Currency::ROAD, itemId); }
std::string RoadShopObject::Picture() const { return "road_" + std::to_string(itemId - 1); }
void RoadShopObject::OnSelected() {
    if (ShopManager* shop = ShopManager::Instance.get()) shop->SelectRoad(itemId, itemInfor);
}
