#pragma once
#include "core/ShopItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class Image;

// One ball skin tile of the shop's ball tab: its picture, lock badge and border (normal or
// selected). Its button selects it in the shop.
class BallShopObject : public Component {
public:
    ShopItem itemInfor;
    int itemId = 1;
    bool isLock = true;
    Handle<Image> imgItem;
    Handle<Image> imgBorder;
    Handle<GameObject> lockObj;
    Handle<Button> btnSelect;
    std::string border = "rounded_rect";
    std::string border1 = "btn_green";

    void Init(const ShopItem& item);
    void RefreshLock();
    void RefreshBorder(int selectedId);

    // "border", "border1": sprite names.
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    // Where the tile's owned list is read (balls or roads) and its picture's name.
    virtual bool Owned() const;
    virtual std::string Picture() const;
    virtual void OnSelected();
    bool bound_ = false;
};
