#pragma once
#include "economy/BallShopObject.h"

// One road skin tile of the shop's road tab: as a ball tile, with the road's picture and the
// road border sprites; selecting it also shows the road's large picture.
class RoadShopObject : public BallShopObject {
public:
    RoadShopObject() {
        border = "transparent";
        border1 = "road_border";
    }

protected:
    bool Owned() const override;
    std::string Picture() const override;
    void OnSelected() override;
};
