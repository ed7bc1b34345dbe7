/*
 * Shows how far the player's notes have come along the three steps of the music event and pays the
 * steps reached. Init compares the steps reached (currEarn) with the steps already claimed
 * (lastEarn), sets the marks, texts and button colour from that, then starts the bar and pin
 * animation. The claim button and the rewarded-video payout both end in Claim, which pays each
 * open step through Reward and stores the new count. The video payout finds the window through the
 * shared instance handle, so Init must register the window first.
 */
#include "economy/NoteEventUI.h"

#include <algorithm>
#include <optional>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/LocalizedText.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "services/AdsManager.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/FlatEffect.h"
#include "services/UIParts.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

void ShowPart(GameObject* part, bool on) {
    if (part) part->SetActive(on);
}

bool InGameScene() { return SceneManager::activeSceneName() == UISupport::SCENE_GAME; }

} // namespace

// Steps count from 0 here, although the panels are named 1 to 3 in the window. The pin hangs
// directly under the panel and the other parts under "Gift", so step 0 with "Box" looks up
// "Gift/Box" in panel "Step/1". A step out of range, a missing panel or a missing child gives
// nullptr, which ShowPart accepts.
GameObject* NoteEventUI::GiftPart(int step, const char* part) const {
    GameObject* panel = step >= 0 && step < 3 ? rewards[step].get() : nullptr;
    if (!panel) return nullptr;
    const std::string path = std::string(part) == "Pin" ? std::string("Pin") : "Gift/" + std::string(part);
    Transform* found = panel->transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

void NoteEventUI::Init() {
    SettingWindow();
    // A window on its way out gives way to the new one.
    if (!instance || instance->isClosing() || instance->gameObject().isDestroying()) instance = this;
    isEarn = false;
    deactiveColor.a = 0.5f;
    // Init and Claim index this with 0 to 2, so it has to hold three steps.
    data = MusicEvent::Steps();

    sprFill = UIParts::Find<Image>(*this, "Window/Progress/Fill");
    btnClaim = UIParts::Find<Button>(*this, "Window/BtnClaim");
    btnDoubleRewards = UIParts::Find<Button>(*this, "Window/BtnDoubleRewards");
    lbStatus = UIParts::Find<Text>(*this, "Window/Status");
    txtRemainTime = UIParts::Find<Text>(*this, "Window/RemainTime/Time");
    objCongratulation = UIParts::Find<GameObject>(*this, "Window/Congratulations");
    objDescription = UIParts::Find<LocalizedText>(*this, "Window/Description");
    btnCloseSub = UIParts::Find<Button>(*this, "Window/0.BtnClose");
    txtSongName = UIParts::Find<Text>(*this, "Window/Progress/SongName");
    txtSongName1 = UIParts::Find<Text>(*this, "Window/Progress/SongName1");
    txtSongAuthor = UIParts::Find<Text>(*this, "Window/Progress/SongAuthor");
    for (int i = 0; i < 3; ++i) rewards[i] = UIParts::Find<GameObject>(*this, "Window/Progress/Step/" + std::to_string(i + 1));
    UIParts::OnClick(btnClaim, *this, &NoteEventUI::BtnClaim_Click);
    UIParts::OnClick(btnDoubleRewards, *this, &NoteEventUI::BtnDoubleRewards_Click);
    UIParts::OnClick(btnCloseSub, *this, &NoteEventUI::BtnCloseSub_Click);
    UIParts::Show(btnDoubleRewards, false);
    for (const auto& t : {txtSongName, txtSongName1, txtSongAuthor}) UIParts::SetText(t, "");
    // The claim button's colour says whether there is something to claim; the fade leaves it alone.
    if (Button* claim = btnClaim.get(); claim && aniFade) aniFade->Keep(claim->gameObject().GetComponent<Image>());
    // The callback looks up the instance when it runs instead of capturing this window, so a video
    // that ends after the window was destroyed does not touch a dead object.
    AdsManager::SetPayout(VIDEOREWARD::X2_NOTE_EVENT, [](const AdsManager::Request&) {
        if (NoteEventUI* events = instance.get()) events->OnAdsDone();
    });

    for (int i = 0; i < 3; ++i) {
        notes[i] = data[i].count;
        if (GameObject* panel = rewards[i].get()) ShopUI::SetText(panel->transform(), "Notes", std::to_string(notes[i]));
        for (const char* part : {"Border", "Highlight", "Finish"}) ShowPart(GiftPart(i, part), false);
        ShowPart(GiftPart(i, "Pin"), false);
    }

    currNote = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    // Number of steps already claimed, counted from 1, so 0 means none. It shares its scale with
    // currEarn, which is why the two can be compared directly.
    lastEarn = AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN);
    UIParts::SetText(lbStatus, LocalizationManager::GetString("YouHave") + " " + std::to_string(currNote) + "/" +
                          std::to_string(notes[2]) + " " + LocalizationManager::GetString("notes"));

    const MusicEvent::Progress progress = MusicEvent::ProgressOf(currNote, notes);
    earnPercent = progress.percent;
    currEarn = progress.earn;

    // A claimed step shows as claimed also when the notes stand exactly on its threshold (the bar
    // then reads 0.33 or 0.66, not more): the steps reached say it, not the bar.
    for (int i = 0; i < 3; ++i) {
        // With lastEarn 1 and currEarn 2 only the first panel passes: the second step is reached
        // but unclaimed and keeps its box.
        if (lastEarn <= i || currEarn <= i) continue;
        ShowPart(GiftPart(i, "Finish"), true);
        ShowPart(GiftPart(i, "Box"), false);
    }

    // The button only changes colour and stays clickable; a click with nothing to claim ends at
    // the first check in Claim.
    const bool something = lastEarn < currEarn;
    SetClaimColor(something ? activeColor : deactiveColor);
    UIParts::Show(objCongratulation, something);
    if (LocalizedText* description = objDescription.get()) {
        description->ChangeKey(something ? "NoteEventEarn" : "NoteEventNothingEarn");
    }

    UIParts::SetText(txtRemainTime, MusicEvent::RemainTimeText(MusicEvent::SecondsLeft()));

    const MusicEvent::SongTexts texts = MusicEvent::SongTextsOf(MusicEvent::SongPath());
    UIParts::SetText(txtSongName, texts.name);
    UIParts::SetText(txtSongName1, texts.name1);
    UIParts::SetText(txtSongAuthor, texts.author);

    if (Image* fill = sprFill.get()) fill->SetFillAmount(0.0f);
    ShowPopup();
    RunAnimation();
}

void NoteEventUI::OnDestroy() {
    // If a newer window has taken over the handle, the registered payout belongs to it as well, so
    // an older window leaves both alone.
    if (instance.get() == this) {
        instance.reset();
        AdsManager::ClearPayout(VIDEOREWARD::X2_NOTE_EVENT);
    }
}

void NoteEventUI::SetClaimColor(const glm::vec4& color) {
    if (Button* claim = btnClaim.get()) {
        if (Image* image = claim->gameObject().GetComponent<Image>()) image->SetColor(color);
    }
}

void NoteEventUI::RunAnimation() {
    // Stopping the earlier run first keeps two sequences from writing the same fill amount.
    StopSequence(animation_);
    animation_ = StartSequence(_RunAnimation());
}

Sequence NoteEventUI::_RunAnimation() {
    co_await WaitForSeconds(moveTime);
    Sequence fill = fillAnimation(0.0f, earnPercent, 0.5f);
    co_await std::move(fill);
}

void NoteEventUI::ShowPins(float fill) {
    // One pin a frame, in step order, so they pop in one after another as the bar passes them.
    const bool reached[] = {fill >= 0.33f, fill >= 0.66f, fill == 1.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject* pin = GiftPart(i, "Pin");
        // Pins already showing are skipped, so each call moves on to the next one due. The return
        // after activating a pin is what limits a call to a single pin.
        if (!reached[i] || !pin || pin->activeSelf()) continue;
        pin->SetActive(true);
        return;
    }
}

Sequence NoteEventUI::fillAnimation(float start, float end, float timer) {
    if (timer <= 0.0f) {
        if (Image* fill = sprFill.get()) fill->SetFillAmount(end);
        ShowPins(end);
        co_return;
    }
    for (float t = 0.0f;;) {
        t = std::min(1.0f, t + Time::deltaTime() / timer);
        // The last frame uses end itself rather than the interpolated value, because ShowPins
        // tests the third pin with an exact comparison to 1. From 0 to 0.8 over 0.5 s, the bar
        // stands at 0.4 after 0.25 s, past the first pin only.
        const float value = t >= 1.0f ? end : start + (end - start) * t;
        if (Image* fill = sprFill.get()) fill->SetFillAmount(value);
        ShowPins(value);
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    // The pins the last frame did not reach yet follow, one a frame.
    for (int i = 0; i < 3; ++i) {
        // Three extra rounds are enough for three pins, even if one long frame carried the bar
        // from start to end.
        co_await NextFrame();
        ShowPins(end);
    }
}

void NoteEventUI::BtnClaim_Click() {
    UIParts::ClickSound();
    Claim(true);
}

void NoteEventUI::Claim(bool announce) {
    // Nothing new to claim, or already claimed in this window. Only Init clears isEarn, so
    // whichever of the button and the video comes first pays and the other finds nothing left.
    if (currEarn == lastEarn || isEarn) return;
    isEarn = true;
    // Every step's rewards and the steps-taken counter are one commit.
    std::optional<PlayerPrefs::Batch> batch(std::in_place);
    // Steps count from 1 while data and rewards count from 0. With lastEarn 1 and currEarn 3,
    // steps 2 and 3 are paid from entries 1 and 2.
    for (int step = lastEarn + 1; step <= currEarn && step <= 3; ++step) {
        const int i = step - 1;
        GameObject* panel = rewards[i].get();
        // A missing panel only moves the start of the icon flight to the origin; the rewards are
        // still paid.
        const glm::vec3 source = panel ? UISupport::EffectPosOf(panel->transform()) : glm::vec3(0.0f);
        for (std::size_t k = 0; k < data[i].earn.size(); ++k) {
            const MusicEvent::Reward& reward = data[i].earn[k];
            // One string carries both kinds of reward: the path for a song, the decimal amount for
            // anything else, which Reward parses back.
            const std::string value = reward.earnType == Currency::SONG ? reward.song : std::to_string(reward.amount);
            // The key names the entry, so two entries of one currency are both paid; the first
            // keeps the key it always had.
            Reward(reward.earnType, value, source,
                   MusicEvent::ClaimKey(step) + "_" + ToName(reward.earnType) + (k > 0 ? "_" + std::to_string(k) : ""));
        }
        for (const char* part : {"Border", "Highlight", "Box"}) ShowPart(GiftPart(i, part), false);
        ShowPart(GiftPart(i, "Finish"), true);
        if (announce) AnalyticHelper::ClaimMusicEvent(step);
    }
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, currEarn);
    // Ends the batch only after the counter has been written, so the rewards and the record of the
    // claim belong to the same commit.
    batch.reset();
    lastEarn = currEarn;
    SetClaimColor(deactiveColor);
    // Paid: the window no longer asks for a claim.
    UIParts::Show(objCongratulation, false);
    if (LocalizedText* description = objDescription.get()) description->ChangeKey("NoteEventNothingEarn");
    if (announce) Debug::Log("currEarn " + std::to_string(currEarn));
    // All three paid: the event is over for this run of the game, and for good from the next start.
    if (currEarn == 3) GSetting::isEventNote = false;
    WindowLinks::Call(WindowLinks::HomeReloadSongs, true);
}

// Gold, diamonds and lives are credited under the claim key and then flown to their bar; a song is
// unlocked by its path and does not use the key. Any other currency is ignored.
void NoteEventUI::Reward(Currency currency, const std::string& value, glm::vec3 source, const std::string& claimKey) {
    switch (currency) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE: {
        PlayerData* player = PlayerData::Instance.get();
        UISupport* ui = UISupport::Instance.get();
        int amount = 0;
        // std::stoi throws both for text without a leading number and for a number too large for
        // int; either way the entry is logged and skipped while Claim goes on with the next.
        try {
            amount = std::stoi(value);
        } catch (...) {
            Debug::LogWarning("Music event reward of no amount: " + value);
            return;
        }
        if (!player || amount <= 0) return;
        // A refused credit ends here, so no icons fly for an amount that was not added.
        if (!UISupport::CreditHeld(currency, amount, "music_event", claimKey)) return;
        // Checked after the credit on purpose of order: without the UI or the effect layer only
        // the flight is lost, not the reward.
        if (!ui || !FlatEffect::Instance) return;
        if (const std::optional<glm::vec3> target = ui->FlyToBar(currency, source)) targetPos = *target;
        return;
    }
    case Currency::SONG: {
        if (!MusicEvent::SongEntry(value).is_object() || !GSetting::EventSongUnlocking) {
            Debug::LogWarning("Music event song not among the event songs: " + value);
            return;
        }
        GSetting::NoteEventUnlockSong = value;
        PlayerData* player = PlayerData::Instance.get();
        if (!player) return;
        // Ownership is judged by path alone. An owned song is neither unlocked again nor announced
        // again, though NoteEventUnlockSong already points to it by then.
        const bool owned = std::any_of(player->UnlockedEventSong.begin(), player->UnlockedEventSong.end(),
                                       [&](const Song& s) { return s.Path == value; });
        if (owned) return;
        player->UnlockEventSong(MusicEvent::TextOf(MusicEvent::SongEntry(value), "name"), value);
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_UNLOCK_EVENT_SONG));
        return;
    }
    default: return;
    }
}

void NoteEventUI::BtnCloseSub_Click() {
    Close();
    if (InGameScene()) {
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
    }
}

void NoteEventUI::BtnDoubleRewards_Click() {
    UIParts::ClickSound();
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::X2_NOTE_EVENT, nullptr, true);
}

// Claims without announcing: the same rewards and the same stored count, but no analytics event
// and no log line.
void NoteEventUI::OnAdsDone() { Claim(false); }

Sequence NoteEventUI::AutoClose() {
    WindowLinks::Call(WindowLinks::HomeReloadSongs, false);
    co_await WaitForSeconds(1.0f);
}
