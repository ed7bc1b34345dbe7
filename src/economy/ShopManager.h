#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "core/ShopItem.h"
#include "core/ShopType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class BallShopObject;
class Button;
class RoadShopObject;
class ShopObject;
class Text;

// The home screen's shop panel: three tabs that slide sideways (ball skins, road skins, the
// treasure list of currency rows). A locked skin is unlocked with a currency or a rewarded video
// (or only by an achievement); an owned one is made current. Balances, owned and current skins
// change only through PlayerData. Lives on the shop panel of the home scene.
class ShopManager : public Component {
public:
    static inline Handle<ShopManager> Instance;

    Handle<GameObject> ballShopTrans, roadShopTrans, treasureShopTrans;
    Handle<Button> btnBall, btnRoad, btnTreasure;
    Handle<GameObject> btnBallUnlock, btnBallUnlockAds, btnRoadUnlock, btnRoadUnlockAds;
    Handle<GameObject> currentCenter;
    bool isMoving = false;
    int selectedBallId = 1;
    int selectedRoadId = 1;
    ShopItem selectedBallItem, selectedRoadItem;
    std::vector<ShopItem> listBallItem, listRoadItem, listTreasureItem;
    std::vector<Handle<BallShopObject>> allBallItem;
    std::vector<Handle<RoadShopObject>> allRoadItem;
    std::vector<Handle<ShopObject>> allShopItem;
    bool isFirstLoadTreasureShop = true;

    // Set in the scene.
    Handle<GameObject> ballTemplate, roadTemplate, rowTemplate;
    Handle<GameObject> ballList, roadList, shopList;
    Handle<Text> ballDescription, roadDescription;
    Handle<GameObject> btnBallSelect, btnRoadSelect, objBallSelected, objRoadSelected;
    Handle<GameObject> demoRoadItem;
    Handle<GameObject> titleDiamond, titleGold, titleLive;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowShop(ShopType shopType);
    void ReloadCurrShop();
    void LoadBallShop();
    void LoadRoadShop();
    void LoadTreasureShop();
    void CheckShow3DBall();
    void BackupItem();
    bool Pay(const ShopItem& item, int type = 0);
    void OnBallUnlockAdsDone();
    void OnRoadUnlockAdsDone();
    void ResetValue();
    void SetBaseTransform(ShopType shopType);
    void MoveToPos(Transform& element, glm::vec3 position, float time);

    // The tab buttons, in tab order.
    void BtnBall_Click();
    void BtnRoad_Click();
    void BtnTreasure_Click();
    void BtnBallUnlock_Click();
    void BtnBallUnlockAds_Click();
    void BtnBallSelect_Click();
    void BtnRoadUnlock_Click();
    void BtnRoadUnlockAds_Click();
    void BtnRoadSelect_Click();

    // A tile's button.
    void SelectBall(int id, const ShopItem& item);
    void SelectRoad(int id, const ShopItem& item);
    // Item granting: the treasure tab again when it is on screen.
    void OnItemGranted(const ShopItem& item);
    // The treasure tab is what the player sees: home shows the shop panel, centred on that tab.
    bool IsTreasureOnScreen() const;
    // The player owns the ball or road: unlocked, or free in the table.
    static bool IsOwned(Currency kind, int id);
    // The tab now centred (BALL, ROAD or TREASURE).
    ShopType centredTab() const;

    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void Transition(GameObject& from, GameObject& to, bool forward);
    void PressTab(GameObject* panel, const char* analytics);
    void UnlockBall(int id);
    void UnlockRoad(int id);
    void ShowBallButtons();
    void ShowRoadButtons();
    Sequence _ShowShop(ShopType shopType);
    Sequence _MoveToPos(Handle<GameObject> element, glm::vec3 position, float time);
    Sequence _EndMove(float delay);

    // The skin a video unlock pays: the tile selected when the video was asked for.
    int adsBallId_ = 0;
    int adsRoadId_ = 0;
};
