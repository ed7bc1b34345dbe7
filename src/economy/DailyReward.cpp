/*
 * Runs the gift window from two stored slot indexes, the last slot opened and the last one
 * claimed, the latter -1 before a first claim. Init brings the day up to date and calls LoadData,
 * which redraws everything from those indexes; Update repeats both steps when its countdown runs
 * out. Both claim buttons lead to Claim, the doubled one by way of a video payout that Awake
 * registers. Claim pays the slots between the two indexes and then has LoadData lay the window out
 * again. The payout and close callbacks find the window through the static Instance.
 */
#include "economy/DailyReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/SaveText.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "services/AdsManager.h"
#include "economy/ReceiveCurrency.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

constexpr double kDay = 86400.0;
constexpr float kLockedAlpha = 0.3f;

void SetAlpha(Image* image, float alpha) {
    // Sets the whole colour, so any tint the picture had becomes plain white at this alpha.
    if (image) image->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

} // namespace

double DailyReward::Now() { return WallClock::Default().LocalSeconds(); }

Currency DailyReward::GiftCurrency() {
    return RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? Currency::DIAMOND : Currency::GOLD;
}

// Start plus slot times step: a start of 10 and a step of 5 give slot 3 the amount 25. The sum is
// made in 64 bits so large settings cannot overflow, and the clamp turns a negative result into 0.
int DailyReward::SlotAmount(int slot) {
    const long long amount = static_cast<long long>(RemoteCfg::GetInt(RemoteKey::DiamondDailyStart)) +
                             static_cast<long long>(slot) * RemoteCfg::GetInt(RemoteKey::DiamondDailyStep);
    return static_cast<int>(std::clamp<long long>(amount, 0, std::numeric_limits<int>::max()));
}

// 3725 seconds give "01 : 02 : 05". Negative input counts as 0, and the buffer holds even the
// six-digit hours of the largest int.
std::string DailyReward::CountDownText(int seconds) {
    seconds = std::max(0, seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

std::string DailyReward::ClaimKey(double dayStart, int slot) {
    // Numbers the day, so a dayStart of 1728000000 is day 20000 and slot 2 gets
    // "daily_gift_20000_2". The text identifies payments already made, so changing its form would
    // make an old payment look new.
    const long long day = static_cast<long long>(std::floor(dayStart / kDay));
    return "daily_gift_" + std::to_string(day) + "_" + std::to_string(slot);
}

void DailyReward::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    // Each part is optional; a missing one leaves its handle empty, which the layout code tests
    // for before using it.
    if (node.Has("lbCountDown")) lbCountDown = resolver.GetHandle<Text>(node, "lbCountDown");
    if (node.Has("giftParent")) giftParent = resolver.GetHandle<GameObject>(node, "giftParent");
    if (node.Has("btnClaim")) btnClaim = resolver.GetHandle<Button>(node, "btnClaim");
    if (node.Has("btnDoubleReward")) btnDoubleReward = resolver.GetHandle<Button>(node, "btnDoubleReward");
}

void DailyReward::Awake() {
    // The first window to wake keeps the static handle; a later one leaves it alone and, by the
    // check further down, registers no payout.
    if (!Instance) Instance = this;
    SettingWindow();
    UIParts::OnClick(btnClaim, *this, &DailyReward::BtnReward_Click);
    UIParts::OnClick(btnDoubleReward, *this, &DailyReward::BtnDoubleReward_Click);
    UIParts::Bind(*this, "Window/Panel/0.BtnClose", [this] { BtnCloseSub_Click(); });
    iconTrans.clear();
    std::vector<const Image*> own;
    if (GameObject* gifts = giftParent.get()) {
        for (int i = 0; i < gifts->transform().childCount() && i < SlotCount; ++i) {
            Transform& slot = gifts->transform().GetChild(i);
            GameObject* icon = ShopUI::Child(slot, i < SlotCount - 1 ? "icon" : "chest");
            // One entry per child, in order, keeps the index equal to the slot number, which Fly
            // relies on.
            iconTrans.emplace_back(icon);
            // The slots' pictures keep the alpha that marks them locked or claimed.
            if (i < SlotCount - 1) {
                own.push_back(slot.gameObject().GetComponent<Image>());
            } else {
                own.push_back(ShopUI::ImageAt(slot, "image"));
                own.push_back(ShopUI::ImageAt(slot, "chest"));
            }
        }
    }
    if (AniFade* fader = aniFade.get()) {
        for (const Image* image : own) fader->Keep(image);
    }
    if (Instance.get() == this) {
        // The callback goes through Instance instead of capturing this, so a payout arriving
        // without a window does nothing.
        AdsManager::SetPayout(VIDEOREWARD::X2_DIAMOND, [](const AdsManager::Request&) {
            if (DailyReward* gift = Instance.get()) gift->OnRewardAdsDone();
        });
    }
}

void DailyReward::OnDestroy() {
    // Another window's payout must survive this one's end, so only the registered window clears
    // it.
    if (Instance.get() != this) return;
    Instance = nullptr;
    AdsManager::ClearPayout(VIDEOREWARD::X2_DIAMOND);
}

void DailyReward::Init() {
    gameObject().SetActive(true);
    // A close still pending from the last claim would otherwise hide the window just after it
    // opens again.
    StopSequence(autoClose_);
    isDoubleReward = false;
    // A window opened after the midnight it last counted to starts from today's slots.
    if (PlayerData* data = PlayerData::Instance.get(); data && WallClock::DayStart(Now()) > data->CheckDailyGiftTime) {
        data->CheckDailyGift();
    }
    // On false there is nothing to show: either the player data is missing or LoadData has already
    // hidden the window for the restart.
    if (LoadData()) ShowUI();
}

bool DailyReward::LoadData() {
    PlayerData* data = PlayerData::Instance.get();
    if (!data) {
        Debug::LogError("DailyReward: no player data");
        return false;
    }
    // Slots count from 0, so a stored 4 means the chest is claimed; -1 stands for no claim yet.
    if (PlayerPrefs::GetInt("DailyGiftReceived", -1) > 3) {
        // All five claimed: the series starts again tomorrow.
        data->SetIntValue("DailyGiftReceived", -1);
        data->SetIntValue("DailyGiftUnlocked", 0);
        data->SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(WallClock::DayStart(Now()) + kDay));
        isShowClock = false;
        HideUI();
        return false;
    }
    // With unlocked 2 and received 1, slots 0 and 1 are claimed, slot 2 waits and slots 3 and 4
    // are locked; as the two differ, both claim buttons show.
    const int unlocked = data->DailyGiftUnlocked;
    const int received = data->DailyGiftReceived;
    for (int i = 0; i < SlotCount; ++i) LayOutSlot(i, unlocked, received);
    const bool waiting = received != unlocked;
    if (Button* b = btnClaim.get()) b->gameObject().SetActive(waiting);
    if (Button* b = btnDoubleReward.get()) b->gameObject().SetActive(waiting);

    // Before the first claim of a series (-1) no countdown is shown; it runs from the first
    // claimed slot to the fourth.
    isShowClock = received >= 0 && received <= 3;
    if (isShowClock) {
        targetClock = WallClock::DayStart(Now()) + kDay;
        countDown = std::max(0, static_cast<int>(targetClock - Now()));
        // Written now, so a window shown again never shows the last opening's figure.
        timer = 0.0f;
        ShowCountDown();
    }
    if (Text* label = lbCountDown.get()) {
        if (Transform* row = label->transform().parent()) row->gameObject().SetActive(isShowClock);
    }
    return true;
}

void DailyReward::LayOutSlot(int slot, int unlocked, int received) {
    GameObject* gifts = giftParent.get();
    if (!gifts || slot >= gifts->transform().childCount()) return;
    Transform& t = gifts->transform().GetChild(slot);
    const bool diamond = GiftCurrency() == Currency::DIAMOND;
    const bool open = slot <= unlocked;
    const bool claimed = open && slot <= received;
    ShopUI::SetText(t, "day", LocalizationManager::GetString("Day" + std::to_string(slot + 1)));
    if (slot < SlotCount - 1) {
        ShopUI::SetText(t, "value", "+" + std::to_string(SlotAmount(slot)));
        ShopUI::SetSprite(ShopUI::ImageAt(t, "icon"), (diamond ? "icon_diamond_x" : "gold_daily_x") + std::to_string(slot + 1));
        SetAlpha(t.gameObject().GetComponent<Image>(), open ? 1.0f : kLockedAlpha);
        ShopUI::SetActive(t, "check", claimed);
        return;
    }
    ShopUI::SetText(t, "Name", LocalizationManager::GetString(diamond ? "SUPER_BOX_DIAMOND" : "SUPER_BOX_GOLD"));
    ShopUI::SetSprite(ShopUI::ImageAt(t, "chest"), diamond ? "diamond_chest" : "gold_chest");
    // Unlike the other slots, which stay bright under their check mark, the chest dims again once
    // it is claimed.
    const float alpha = open && !claimed ? 1.0f : kLockedAlpha;
    SetAlpha(ShopUI::ImageAt(t, "image"), alpha);
    SetAlpha(ShopUI::ImageAt(t, "chest"), alpha);
    ShopUI::SetActive(t, "check", claimed);
}

void DailyReward::Update() {
    // Nothing ticks while the window is hidden; Init goes through LoadData, which works the
    // remaining time out afresh from the clock.
    if (!isShowClock || !window || !window->activeInHierarchy()) return;
    timer += Time::deltaTime();
    if (timer < 1.0f) return;
    timer = 0.0f;
    // LoadData cuts the remaining time to whole seconds, so 10.7 seconds start at 10. Ten ticks
    // reach 0 and the eleventh, at 11 seconds or later, falls through to the day check, by then
    // past midnight.
    if (countDown > 0) {
        --countDown;
        ShowCountDown();
        return;
    }
    // Midnight: the day's slot opens before the window lays itself out again.
    if (PlayerData* data = PlayerData::Instance.get(); data && WallClock::DayStart(Now()) > data->CheckDailyGiftTime) {
        data->CheckDailyGift();
    }
    LoadData();
}

void DailyReward::ShowCountDown() {
    if (Text* label = lbCountDown.get()) label->SetText(CountDownText(countDown));
}

// ---- Claiming -----------------------------------------------------------------------------------

void DailyReward::BtnReward_Click() {
    // A doubled click whose video brought no payout leaves the flag set; without this reset the
    // plain claim would pay twice the amount.
    isDoubleReward = false;
    Claim();
}

void DailyReward::BtnDoubleReward_Click() {
    PlayerData* data = PlayerData::Instance.get();
    if (!data || data->DailyGiftReceived >= data->DailyGiftUnlocked) return;
    // Set before the video starts, because the payout calls Claim with no arguments and Claim
    // reads the flag.
    isDoubleReward = true;
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardAds(VIDEOREWARD::X2_DIAMOND, &gameObject(), true);
    } else {
        Debug::LogWarning("DailyReward: no video policy, nothing doubled");
    }
}

void DailyReward::OnRewardAdsDone() { Claim(); }

void DailyReward::Claim() {
    UIParts::ClickSound(SoundKey::BUY);
    PlayerData* data = PlayerData::Instance.get();
    // Checked again here because slots can be claimed between the click and the video's payout;
    // with none waiting, nothing is paid.
    if (!data || data->DailyGiftReceived >= data->DailyGiftUnlocked) return;
    const bool twice = isDoubleReward;
    const Currency currency = GiftCurrency();
    // Taken once before the loop, so the keys of one claim share a day even if midnight passes
    // meanwhile.
    const double day = WallClock::DayStart(Now());
    UISupport* ui = UISupport::Instance.get();
    try {
        for (int i = data->DailyGiftReceived + 1; i <= data->DailyGiftUnlocked; ++i) {
            // Indexes past the chest have no slot to pay; they are marked so that received still
            // catches up with unlocked.
            if (i >= SlotCount) {
                data->SetIntValue("DailyGiftReceived", i);
                continue;
            }
            int amount = SlotAmount(i);
            if (i == SlotCount - 1) {
                const int low = RemoteCfg::GetInt(RemoteKey::DiamondDailyFiveStart);
                const int high = RemoteCfg::GetInt(RemoteKey::DiamondDailyFiveEnd);
                // The chest replaces the stepped amount with a random draw, or with the low bound
                // when the high one is not above it.
                amount = high > low ? Random::Range(low, high) : low;
            }
            // Doubled in 64 bits and capped: 1500000000 would become 3000000000 and is paid as
            // 2147483647.
            const int paid = twice ? static_cast<int>(std::min<long long>(2LL * amount, std::numeric_limits<int>::max())) : amount;
            bool credited = false;
            {
                // The credit and the slot's claimed mark reach the store together.
                PlayerPrefs::Batch batch;
                credited = UISupport::CreditHeld(currency, paid, "daily_reward", ClaimKey(day, i));
                data->SetIntValue("DailyGiftReceived", i);
            }
            // A refused credit still leaves the slot marked; only its effect is skipped.
            if (!credited) continue;
            if (!ui) continue;
            if (twice) {
                ui->ShowReceiveCurrency(static_cast<int>(currency), paid, i + 1, static_cast<int>(Currency::NONE), 0, 0);
            } else {
                Fly(i, i + 1);
            }
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("DailyReward claim: ") + e.what());
    }
    if (twice) {
        isDoubleReward = false;
        // The doubled claim shows its rewards in another window, so this one closes through that
        // window's callback instead of the one-second timer.
        ReceiveCurrency::closeRewardWindow = [] {
            if (DailyReward* gift = Instance.get()) gift->HideUI();
        };
        LoadData();
        return;
    }
    // When the chest was just claimed, LoadData has already hidden the window and returns false,
    // so no timer is needed.
    if (LoadData()) autoClose_ = StartSequence(AutoClose());
}

// Purely visual: the credit is made before this runs, so returning early for a missing icon or
// target costs the player nothing.
void DailyReward::Fly(int slot, int count) {
    UISupport* ui = UISupport::Instance.get();
    GameObject* icon = slot < static_cast<int>(iconTrans.size()) ? iconTrans[static_cast<std::size_t>(slot)].get() : nullptr;
    if (!ui || !icon) return;
    const glm::vec3 source = UISupport::EffectPosOf(icon->transform());
    const std::optional<glm::vec3> target = ui->FlyToBar(GiftCurrency(), source, count);
    if (!target) return;
    ui->sourcePos = source;
    ui->targetPos = *target;
    ui->flatEffectCount = count;
}

Sequence DailyReward::AutoClose() {
    // Leaves a second to see the new check marks; Init stops the sequence if the window is opened
    // again before then.
    co_await WaitForSeconds(1.0f);
    HideUI();
}

void DailyReward::BtnCloseSub_Click() { BtnClose_Click(); }
