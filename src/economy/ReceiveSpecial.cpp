/*
 * Presents an earned road, ball or song and lets the player use it at once. Init hides the screen
 * header, picks the picture and button label by type, and starts _Load to grow the picture into
 * view. BtnSelect_Click equips the item or plays the song, while BtnCloseSub_Click leaves it
 * unused; both bring the header back before closing. For a ball they can also restore the shop's
 * 3D preview through RestoreBallPreview.
 */
#include "economy/ReceiveSpecial.h"

#include <algorithm>

#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "services/AdsManager.h"
#include "economy/PremiumShop.h"
#include "economy/ShopManager.h"
#include "economy/ShopUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/View3DBall.h"
#include "services/UISupport.h"

void ReceiveSpecial::Init(Currency earnType, int earnId) {
    if (!instance) instance = this;
    SettingWindow();
    if (UISupport* ui = UISupport::Instance.get()) {
        if (GameObject* header = ui->header.get()) header->SetActive(false);
    }
    EarnType = earnType;
    EarnId = earnId;
    ShopUI::KeepOutOfFade(*this);
    const Transform& root = window ? window->transform() : transform();
    transEffect = ShopUI::Child(root, "Effect");
    sprEarnType = ShopUI::ImageAt(root, "Effect/EarnType");
    if (GameObject* e = transEffect.get()) e->transform().SetLocalScale(glm::vec3(0.0f));
    if (GameObject* select = ShopUI::Child(root, "BtnSelect")) {
        btnSelect = select->GetComponent<Button>();
        if (Button* b = btnSelect.get()) b->onClick.AddListener(*this, [this] { BtnSelect_Click(); });
    }
    if (GameObject* close = ShopUI::Child(root, "0.BtnClose")) {
        btnCloseSub = close->GetComponent<Button>();
        if (Button* b = btnCloseSub.get()) {
            // Closing here also brings the header back, so the base's own close is replaced.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(*this, [this] { BtnCloseSub_Click(); });
        }
    }
    StartSequence(_Load());
    const char* label = "SELECT";
    switch (earnType) {
    // Road sprites are numbered one below the road id, ball sprites by the id itself: id 3 gives
    // "road_buy_2" but "ball_3".
    case Currency::ROAD: ShopUI::SetSprite(sprEarnType.get(), "road_buy_" + std::to_string(earnId - 1)); break;
    case Currency::BALL: ShopUI::SetSprite(sprEarnType.get(), "ball_" + std::to_string(earnId)); break;
    case Currency::SONG:
        label = "PLAY";
        ShopUI::SetSprite(sprEarnType.get(), "icon_earn_song");
        break;
    default: break;
    }
    if (Button* b = btnSelect.get()) ShopUI::SetText(b->transform(), "Lb", LocalizationManager::GetString(label));
    ShowPopup();
}

Sequence ReceiveSpecial::_Load() {
    // Waits for moveTime, then grows the picture from nothing to full size in 0.3 s.
    co_await WaitForSeconds(moveTime);
    for (float t = 0.0f;;) {
        t = std::min(1.0f, t + Time::deltaTime() / 0.3f);
        if (GameObject* e = transEffect.get()) e->transform().SetLocalScale(glm::vec3(t));
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

void ReceiveSpecial::ShowHeader() {
    if (UISupport* ui = UISupport::Instance.get()) {
        if (GameObject* header = ui->header.get()) header->SetActive(true);
    }
}

void ReceiveSpecial::BtnSelect_Click() {
    // Hiding the button keeps a second tap from applying the choice again while the popup closes.
    if (Button* b = btnSelect.get()) b->gameObject().SetActive(false);
    PlayerData* data = PlayerData::Instance.get();
    ShopManager* shop = ShopManager::Instance.get();
    switch (EarnType) {
    case Currency::ROAD:
        if (data) data->SetCurrRoad(EarnId);
        // The shop's button and selected mark describe the item it has in focus, so they are
        // switched only when the road tab is centred on this same road. Otherwise only the player
        // data changes.
        if (shop && shop->centredTab() == ShopType::ROAD && shop->selectedRoadId == EarnId) {
            if (GameObject* o = shop->btnRoadSelect.get()) o->SetActive(false);
            if (GameObject* o = shop->objRoadSelected.get()) o->SetActive(true);
        }
        break;
    case Currency::BALL:
        if (data) data->SetCurrBall(EarnId);
        if (shop && shop->centredTab() == ShopType::BALL && shop->selectedBallId == EarnId) {
            if (GameObject* o = shop->btnBallSelect.get()) o->SetActive(false);
            if (GameObject* o = shop->objBallSelected.get()) o->SetActive(true);
            // Selecting restores the preview only when the shop is on this ball; closing without
            // selecting does so for any ball.
            RestoreBallPreview();
        }
        break;
    case Currency::SONG:
        for (const Song& song : GSetting::ListSong) {
            // For a song, EarnId is matched against Level, and the song is started by its Path
            // through a hook that may be unset.
            if (song.Level == EarnId && AdsManager::playUnlockedSong) AdsManager::playUnlockedSong(song.Path);
        }
        break;
    default: break;
    }
    ShowHeader();
    Close();
}

void ReceiveSpecial::RestoreBallPreview() {
    View3DBall* preview = View3DBall::Instance.get();
    if (!preview) return;
    // Puts the preview camera back at depth 0 and restarts the circle effect.
    if (Camera* camera = preview->camera.get()) camera->SetDepth(0.0f);
    if (ParticleSystem* circle = preview->circleAnimation.get()) {
        circle->gameObject().SetActive(true);
        circle->Play();
    }
    // Under the currency popup the preview stays out of sight.
    if (const PremiumShop* currencies = PremiumShop::Instance.get(); currencies && currencies->isShowing()) preview->Hide3DBall();
}

void ReceiveSpecial::BtnCloseSub_Click() {
    if (EarnType == Currency::BALL) RestoreBallPreview();
    ShowHeader();
    Close();
}
