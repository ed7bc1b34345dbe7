/*
 * Runs the settings page: it takes its widgets from the scene node, binds the clicks and keeps
 * texts and icons in step with the stored settings. A switch changes the stored value first and
 * then calls LoadData, which redraws the switches, the language name and the language list from
 * PlayerData, GSetting and the saved language. Load has to fill the handles before Start binds and
 * draws them. A language change reaches the same redraw through a handler that is registered in
 * Start and removed in OnDestroy.
 */
#include "screens/SettingManager.h"

#include "core/AchievementType.h"
#include "core/EnumNames.h"
#include "core/GSetting.h"
#include "core/Language.h"
#include "data/AchievementData.h"
#include "data/LanguageChoice.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "economy/FrameworkSocialManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ContentMode.h"
#include "screens/HomeController.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

constexpr glm::vec4 kChosen{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNotChosen{0.6f, 0.6f, 0.6f, 1.0f};

// The object holding a button: its row.
GameObject* RowOf(const Handle<Button>& button) {
    // The result is null when the handle is empty or the button has no parent, so callers that use
    // the row directly test it first.
    Button* b = button.get();
    Transform* parent = b ? b->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

std::string OnOff(bool on) { return LocalizationManager::GetString(on ? "On" : "Off"); }

} // namespace

void SettingManager::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // Only the first entry spells out std::pair: the list's element type is deduced from it, and
    // the bare braces after it convert to that type. A new button needs its key and member added
    // here.
    for (auto [key, slot] : {std::pair{"btnSound", &btnSound}, {"btnMusic", &btnMusic}, {"btnVibrate", &btnVibrate},
                             {"btnLanguage", &btnLanguage}, {"btnCloseLanguage", &btnCloseLanguage}, {"btnRate", &btnRate},
                             {"btnPolicy", &btnPolicy}, {"btnCredit", &btnCredit}, {"btnSelect", &btnSelect},
                             {"btnGodMode", &btnGodMode}, {"btnRemoveNoteEvent", &btnRemoveNoteEvent},
                             {"btnShowFirebaseId", &btnShowFirebaseId}, {"btnSwitchContentMode", &btnSwitchContentMode}}) {
        *slot = resolver.GetHandle<Button>(node, key);
    }
    for (auto [key, slot] : {std::pair{"lbSound", &lbSound}, {"lbMusic", &lbMusic}, {"lbVibrate", &lbVibrate},
                             {"lbLanguage", &lbLanguage}, {"lbVersion", &lbVersion}, {"lbRate", &lbRate}, {"lbGodMode", &lbGodMode}}) {
        *slot = resolver.GetHandle<Text>(node, key);
    }
    // Cleared so that a second Load does not append. Each reference adds one handle, even an empty
    // one, because the position in the list is the Language value and must not shift.
    btnChooseLanguage.clear();
    for (const std::string& ref : node.GetStrings("btnChooseLanguage")) btnChooseLanguage.emplace_back(resolver.Get<Button>(ref));
    // The current value is passed as the fallback for a node without the key.
    SoundOn = node.GetString("SoundOn", SoundOn);
    MusicOn = node.GetString("MusicOn", MusicOn);
    uiAtlas = node.GetString("uiAtlas", uiAtlas);
}

void SettingManager::Awake() {
    if (!Instance) Instance = this;
}

void SettingManager::OnDestroy() {
    // Zero means that Start registered no handler. The manager is looked up again because it may
    // be gone before this page.
    if (languageHandler_ != 0) {
        if (LocalizationManager* manager = LocalizationManager::instance.get()) manager->OnLanguageChange.Remove(languageHandler_);
    }
    if (Instance.get() == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up and refresh

void SettingManager::Start() {
    AttachHandlers();
    // What only test builds have; a release build can neither see nor use it.
    if (GSetting::IsRelease) {
        // Hiding is only the first barrier: the handlers for the file selector, god mode and the
        // event reset test IsRelease again themselves.
        UIParts::Show(btnSelect, false);
        UIParts::Show(btnRemoveNoteEvent, false);
        if (GameObject* row = RowOf(btnGodMode)) row->SetActive(false);
        UIParts::Show(btnSwitchContentMode, false);
    }
    UIParts::SetText(lbVersion, std::string("V") + HomeController::ApplicationVersion());
    PlaceRows();
    SetRateWording();
    // The texts set here follow every language change, as the bound ones do.
    if (LocalizationManager* manager = LocalizationManager::instance.get()) {
        // The handler captures a Handle and not a bare this, so a call after the page is gone
        // finds an empty handle and does nothing.
        languageHandler_ = manager->OnLanguageChange.Add([self = Handle<SettingManager>(this)] {
            if (SettingManager* page = self.get()) page->LoadData();
        });
    }
    // Draws the page for the first time. LoadData does not touch the version, the row places or
    // the rate wording, which are set once above.
    LoadData();
}

void SettingManager::AttachHandlers() {
    auto bind = [this](const Handle<Button>& button, void (SettingManager::*click)()) { UIParts::OnClick(button, *this, click); };
    bind(btnSound, &SettingManager::BtnSound_Click);
    bind(btnMusic, &SettingManager::BtnMusic_Click);
    bind(btnVibrate, &SettingManager::BtnVibrate_Click);
    bind(btnLanguage, &SettingManager::BtnLanguage_Click);
    bind(btnCloseLanguage, &SettingManager::BtnLanguage_Click);
    bind(btnRate, &SettingManager::BtnRate_Click);
    bind(btnPolicy, &SettingManager::BtnPolicy_Click);
    bind(btnCredit, &SettingManager::BtnCredit_Click);
    bind(btnSelect, &SettingManager::BtnSelect_Click);
    bind(btnGodMode, &SettingManager::BtnGodMode_Click);
    bind(btnRemoveNoteEvent, &SettingManager::BtnRemoveNoteEvent_Click);
    bind(btnShowFirebaseId, &SettingManager::BtnShowFirebaseId_Click);
    bind(btnSwitchContentMode, &SettingManager::BtnSwitchContentMode_Click);
    for (std::size_t i = 0; i < btnChooseLanguage.size(); ++i) {
        if (Button* b = btnChooseLanguage[i].get()) {
            // The index is captured by value, so each button keeps its own number. Empty slots are
            // skipped without renumbering the buttons after them.
            b->onClick.AddListener(*this, [this, i] { BtnChooseLanguage_Click(static_cast<int>(i)); });
        }
    }
}

bool SettingManager::HasVibrateRow() {
    return RemoteCfg::GetBool(RemoteKey::ActiveVibrateEarn) || RemoteCfg::GetBool(RemoteKey::ActiveVibrateDie) ||
           RemoteCfg::GetBool(RemoteKey::ActiveVibrateJump);
}

void SettingManager::PlaceRows() {
    const bool vibrate = HasVibrateRow();
    if (GameObject* row = RowOf(btnVibrate)) row->SetActive(vibrate);
    // Both tables list rate, policy and credit in that order. With the vibration row showing, the
    // three rows move down to make room: rate goes from -50 to -160, policy from -240 to -330 and
    // credit from -620 to -670.
    const float* places = vibrate ? RowPlacesWithVibrate : RowPlaces;
    UIParts::SetLocalY(RowOf(btnRate), places[0]);
    UIParts::SetLocalY(RowOf(btnPolicy), places[1]);
    UIParts::SetLocalY(RowOf(btnCredit), places[2]);
}

void SettingManager::SetRateWording() {
    Text* title = nullptr;
    if (Button* rate = btnRate.get()) {
        title = UIParts::Find<Text>(*rate, "Title").get();
    }
    // A newer version turns the rate row into an update prompt, and the return keeps the usual
    // wording below from overwriting it.
    if (HomeController::IsNewVersion()) {
        UIParts::SetKey(lbRate.get(), "UpdateNow");
        UIParts::SetKey(title, "NewVersion");
        return;
    }
    // The label gets its key only while it is active in the hierarchy; the title is set either
    // way.
    if (Text* rate = lbRate.get(); rate && rate->gameObject().activeInHierarchy()) UIParts::SetKey(rate, "RateNow");
    UIParts::SetKey(title, "SupportUs");
}

void SettingManager::ShowSwitch(const Handle<Button>& button, const Handle<Text>& label, bool on, const std::string& onSprite,
                                const std::string& offSprite) {
    // The text is set before the icon is looked up, so a button without an "Icon" child still
    // shows the right word.
    UIParts::SetText(label, OnOff(on));
    Button* b = button.get();
    Image* image = b ? UIParts::Find<Image>(*b, "Icon").get() : nullptr;
    if (!image) return;
    // onSprite is already a full "atlas/sprite" name, while offSprite is a bare name and gets the
    // atlas in front: with uiAtlas "ui", "icon_sound_off" becomes "ui/icon_sound_off".
    const std::string sprite = on ? onSprite : uiAtlas + "/" + offSprite;
    // An empty name, as when the scene sets no "on" picture, leaves the present picture in place.
    if (!sprite.empty()) image->SetSprite(sprite);
}

void SettingManager::LoadData() {
    const PlayerData* data = PlayerData::Instance.get();
    // Without player data the three switches are drawn as on.
    const bool sound = data ? data->IsSoundOn : true;
    const bool music = data ? data->IsMusicOn : true;
    const bool vibrate = data ? data->IsVibrate : true;
    ShowSwitch(btnSound, lbSound, sound, SoundOn, "icon_sound_off");
    ShowSwitch(btnMusic, lbMusic, music, MusicOn, "icon_music_off");
    // Vibration has no scene field for its "on" picture, so the full name is built here from
    // uiAtlas.
    ShowSwitch(btnVibrate, lbVibrate, vibrate, uiAtlas + "/icon_vibrate", "icon_vibrate_off");
    UIParts::SetText(lbGodMode, OnOff(GSetting::IsGodMode));
    const Language language = LanguageChoice::SavedLanguage();
    UIParts::SetText(lbLanguage, LanguageChoice::LanguageName(static_cast<int>(language)));
    for (std::size_t i = 0; i < btnChooseLanguage.size(); ++i) {
        Button* b = btnChooseLanguage[i].get();
        // The text must be the button's first child; an empty slot or a button without children is
        // passed over.
        if (!b || b->transform().childCount() == 0) continue;
        if (Text* text = b->transform().GetChild(0).gameObject().GetComponent<Text>()) {
            // The list index is compared with the language's value: when the saved language has
            // value 2, button 2 turns white and the others grey (0.6).
            text->SetColor(static_cast<int>(i) == static_cast<int>(language) ? kChosen : kNotChosen);
        }
    }
}

// Hands the frame time to the content-mode wait, on the same timer and flag that SwitchContentMode
// passes to ContentMode::Switch.
void SettingManager::Update() { ContentMode::Wait(contentTimer, isContentTimerCount, Time::deltaTime()); }

// ---------------------------------------------------------------------------------------------
// The switches

void SettingManager::BtnSound_Click() {
    // The click sound is requested before the flip, so it is played under the old setting.
    UIParts::ClickSound();
    if (PlayerData* data = PlayerData::Instance.get()) {
        // The flag is changed before the sound configuration is loaded, which is the step that
        // applies it. Without player data the click only redraws the page.
        data->SetSoundOn(!data->IsSoundOn);
        data->LoadSoundConfig();
    }
    LoadData();
}

void SettingManager::BtnMusic_Click() {
    UIParts::ClickSound();
    if (PlayerData* data = PlayerData::Instance.get()) {
        data->SetMusicOn(!data->IsMusicOn);
        data->LoadSoundConfig();
    }
    LoadData();
}

void SettingManager::BtnVibrate_Click() {
    UIParts::ClickSound();
    // Unlike sound and music, nothing has to be applied after the flag changes.
    if (PlayerData* data = PlayerData::Instance.get()) data->SetVibrate(!data->IsVibrate);
    LoadData();
}

void SettingManager::BtnLanguage_Click() {
    UIParts::ClickSound();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_CHOOSE_LANGUAGE), 0.0f);
}

void SettingManager::BtnChooseLanguage_Click(int btnId) {
    UIParts::ClickSound();
    // The scene decides how many language buttons there are, so an index past the last Language is
    // refused before the cast.
    if (btnId < 0 || btnId >= static_cast<int>(EnumNames<Language>::table.size())) return;
    const auto language = static_cast<Language>(btnId);
    Debug::Log(ToName(language));
    // Saves it and rebuilds the table, which refreshes this page through the language change.
    LanguageChoice::SelectLanguage(language);
    // Covers the case where no language handler was registered because the manager was missing
    // when Start ran; otherwise it just repeats the redraw.
    LoadData();
}

// ---------------------------------------------------------------------------------------------
// Links and popups

void SettingManager::BtnRate_Click() {
    UIParts::ClickSound();
    com::Norv::ZevizeZodud::SocialManager::Instance().OpenRateGame();
}

void SettingManager::BtnPolicy_Click() {
    UIParts::ClickSound();
    com::Norv::ZevizeZodud::SocialManager::Instance().OpenLinkPolicy();
}

void SettingManager::BtnCredit_Click() {
    UIParts::ClickSound();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_CREDIT), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Test builds

void SettingManager::BtnSelect_Click() {
    if (GSetting::IsRelease) return;
    UIParts::ClickSound();
    if (UISupport* ui = UISupport::Instance.get()) ui->PrepareShowFileSelector(0.0f);
}

void SettingManager::BtnGodMode_Click() {
    if (GSetting::IsRelease) return;
    UIParts::ClickSound();
    // The flag lives in GSetting and nothing here writes it out; LoadData then shows the new state
    // in lbGodMode.
    GSetting::IsGodMode = !GSetting::IsGodMode;
    LoadData();
}

void SettingManager::BtnRemoveNoteEvent_Click() {
    if (GSetting::IsRelease) return;
    // Puts both event counters to fixed values, 100 and 0, even when there is no player data to
    // clear.
    AchievementData::SetInt(AchievementType::NOTE_EVENT, 100);
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    if (PlayerData* data = PlayerData::Instance.get()) {
        // The list is emptied before it is written, so that the empty list is what gets stored.
        data->UnlockedEventSong.clear();
        data->WriteEventSong();
    }
}

void SettingManager::BtnShowFirebaseId_Click() { ContentMode::CountTap(countShowFirebaseId); }

void SettingManager::BtnSwitchContentMode_Click() {
    // Taps short of the needed count end here. The one that completes it switches the mode first
    // and then goes to the home page.
    if (!ContentMode::Tap(countSwitchContentMode)) return;
    SwitchContentMode();
    if (HomeController* home = HomeController::Instance.get()) home->BtnHome_Click();
}

void SettingManager::SwitchContentMode() {
    // Only the settings page marks the switch as pending.
    if (!GSetting::IsUseContentTool && !GSetting::IsRelease) GSetting::IsInitContentTool = true;
    ContentMode::Switch(contentTimer, isContentTimerCount);
}
