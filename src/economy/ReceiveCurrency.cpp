/*
 * Shows one or two earned amounts beside the balances and, on claim, sends icons flying to the
 * header bars. Init fills the popup and starts _Load, which grows the slots into view.
 * BtnClaim_Click starts one _LoadItem per icon and then _DelayClose, which runs the shared
 * closeRewardWindow callback before closing this popup. No balance is changed here.
 */
#include "economy/ReceiveCurrency.h"

#include <algorithm>

#include "data/RemoteCfg.h"
#include "economy/ShopUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/FlatEffect.h"
#include "services/UISupport.h"
#include "services/UIParts.h"

void ReceiveCurrency::Init(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2) {
    if (!instance) instance = this;
    SettingWindow();
    itemCount1 = count1;
    itemCount2 = count2;
    ShopUI::KeepOutOfFade(*this);
    const Transform& root = window ? window->transform() : transform();
    liveBar = ShopUI::Child(root, "Live");
    goldBar = ShopUI::Child(root, "Gold");
    diamondBar = ShopUI::Child(root, "Diamond");
    transEarn1 = ShopUI::Child(root, "Earn1");
    transEarn2 = ShopUI::Child(root, "Earn2");
    transEffect = ShopUI::Child(root, "Effect");
    const std::pair<Handle<GameObject>*, Currency> bars[] = {{&liveBar, Currency::LIVE}, {&goldBar, Currency::GOLD}, {&diamondBar, Currency::DIAMOND}};
    for (auto [bar, currency] : bars) {
        // All three bars get the current balance first; ShowSlot then overwrites those of the
        // currencies just earned, so it has to run after this loop.
        if (GameObject* b = bar->get()) ShopUI::SetText(b->transform(), "Value", std::to_string(ShopUI::Balance(currency)));
    }
    // Slots and effect start at zero size, ready for _Load to grow them.
    for (GameObject* o : {transEarn1.get(), transEarn2.get(), transEffect.get()}) {
        if (o) o->transform().SetLocalScale(glm::vec3(0.0f));
    }
    const bool two = earnType2 != Currency::NONE;
    // Two rewards sit side by side at -100 and 100; a single one is centred.
    if (GameObject* slot = transEarn1.get()) slot->transform().SetLocalPosition(two ? glm::vec3(-100.0f, -100.0f, 0.0f) : glm::vec3(0.0f, -100.0f, 0.0f));
    if (GameObject* slot = transEarn2.get()) {
        slot->SetActive(two);
        slot->transform().SetLocalPosition({100.0f, -100.0f, 0.0f});
    }
    ShowSlot(transEarn1.get(), earnType1, earn1);
    if (two) ShowSlot(transEarn2.get(), earnType2, earn2);

    if (GameObject* claim = ShopUI::Child(root, "BtnClaim")) {
        btnClaim = claim->GetComponent<Button>();
        if (Button* b = btnClaim.get()) b->onClick.AddListener(*this, [this] { BtnClaim_Click(); });
    }
    earnType_1 = earnType1;
    earn_1 = earn1;
    earnType_2 = earnType2;
    earn_2 = earn2;
    StartSequence(_Load());
    ShowPopup();
}

void ReceiveCurrency::ShowSlot(GameObject* slot, Currency currency, int amount) {
    if (!slot) return;
    Image* icon = ShopUI::ImageAt(slot->transform(), "Icon");
    const std::string sprite = ShopUI::RewardIcon(currency);
    if (icon && !sprite.empty()) {
        ShopUI::SetSprite(icon, sprite);
        RectTransform::Of(icon->gameObject()).SetSizeDelta(currency == Currency::NOTE ? glm::vec2(150.0f) : glm::vec2(80.0f));
    }
    ShopUI::SetText(slot->transform(), "Value", std::to_string(amount));
    // The popup's own bar shows the balance before the gain; the claim flies the difference in.
    const int before = ShopUI::Balance(currency) - amount;
    GameObject* bar = currency == Currency::GOLD ? goldBar.get() : currency == Currency::DIAMOND ? diamondBar.get() : currency == Currency::LIVE ? liveBar.get() : nullptr;
    if (!bar) return;
    // With a balance of 320 after earning 50, the bar reads 270. Lives add the maximum: a balance
    // of 4 after earning 1, with a maximum of 5, reads "3/5".
    const std::string text = currency == Currency::LIVE ? std::to_string(before) + "/" + std::to_string(RemoteCfg::GetInt(RemoteKey::MaxLive)) : std::to_string(before);
    ShopUI::SetText(bar->transform(), "Value", text);
}

Sequence ReceiveCurrency::_Load() {
    // The growth waits for moveTime, then takes 0.3 s.
    co_await WaitForSeconds(moveTime);
    for (float t = 0.0f;;) {
        t = std::min(1.0f, t + Time::deltaTime() / 0.3f);
        for (GameObject* o : {transEarn1.get(), transEarn2.get(), transEffect.get()}) {
            if (o) o->transform().SetLocalScale(glm::vec3(t));
        }
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

void ReceiveCurrency::BtnClaim_Click() {
    // A second tap during the 0.75 s before closing would launch the icons and the close again.
    if (claimed_) return;
    claimed_ = true;
    UIParts::ClickSound(SoundKey::BUY);
    Fly(transEarn1.get(), earnType_1, itemCount1);
    if (earnType_2 != Currency::NONE) Fly(transEarn2.get(), earnType_2, itemCount2);
    StartSequence(_DelayClose(0.75f));
}

void ReceiveCurrency::Fly(GameObject* slot, Currency currency, int count) {
    if (!slot) return;
    GameObject* icon = ShopUI::Child(slot->transform(), "Icon");
    // Icons leave 0.1 s apart, so a count of 3 starts them at 0, 0.1 and 0.2 s. A slot without an
    // icon flies from its own position.
    for (int i = 0; i < count; ++i) StartSequence(_LoadItem(0.1f * static_cast<float>(i), Handle<GameObject>(icon ? icon : slot), currency));
}

Sequence ReceiveCurrency::_LoadItem(float delay, Handle<GameObject> source, Currency currency) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    UISupport* ui = UISupport::Instance.get();
    FlatEffect* effect = FlatEffect::Instance.get();
    // The handle is resolved only after the delay, because the icon may have been destroyed by
    // then. With no effect, source or bar for the currency, the flight is skipped.
    GameObject* from = source.get();
    GameObject* bar = ui ? ui->BarOf(currency) : nullptr;
    if (!effect || !from || !bar) co_return;
    Transform* barIcon = bar->transform().Find("Icon");
    // Aims at the bar's icon, or at the bar itself when it has none.
    const glm::vec3 target = UISupport::EffectPosOf(barIcon ? *barIcon : bar->transform());
    effect->ReceiveCurrency(target, UISupport::EffectPosOf(from->transform()), bar, currency);
}

Sequence ReceiveCurrency::_DelayClose(float delay) {
    co_await WaitForSeconds(delay);
    if (closeRewardWindow) {
        // The callback is static and shared by successive popups, so it is taken out and cleared
        // before the call. It then runs once, and one that it sets itself is not wiped. The
        // explicit null is needed because a moved-from std::function has an unspecified state.
        const auto close = std::move(closeRewardWindow);
        closeRewardWindow = nullptr;
        close();
    }
    Close();
}
