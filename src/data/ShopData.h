#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The shop table's keeper: loads "shopconfig.csv" (or the packaged default) into
// GSetting::ListShopItem, names the first free ball as the default ball, and gives the rows paid
// with a rewarded video their configured amounts. Created at start-up and kept; the player data's
// start-up load and the downloader call it.
class ShopData : public Component {
public:
    static inline Handle<ShopData> Instance;

    void Awake() override;
    void OnDestroy() override;

    void LoadData();
    // Replaces the file with the catalogue (after UpdateFreeItemRemoteConfig); nothing while it is empty.
    void SaveData();
    // Rows priced ADS take their amount from the configuration: gold AdsGold (" Golds"), lives
    // AdsLive (" Lives"), diamonds AdsDiamond (" Diamons").
    static void UpdateFreeItemRemoteConfig();
};
