#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class Image;
class Text;

// The settings page, the right-hand panel of the home screen: the sound, music and vibration
// switches (saved and applied at once), the interface language (its popup "ChooseLanguage"),
// the rate and privacy-policy links, the credits, the version, the buttons of test builds
// (music import, god mode, the music event reset; release builds hide them and ignore them) and
// a hidden button whose sixth tap switches content mode. Everything on the page follows a
// language change at once. Lives with the home scene; Instance is empty elsewhere.
class SettingManager : public Component {
public:
    static inline Handle<SettingManager> Instance;

    // Rows' local heights (rate, policy, credit) without and with the vibration row.
    static constexpr float RowPlaces[3] = {-50.0f, -240.0f, -620.0f};
    static constexpr float RowPlacesWithVibrate[3] = {-160.0f, -330.0f, -670.0f};

    // Set in the scene. Each of btnSound, btnMusic, btnVibrate has a child image "Icon";
    // btnChooseLanguage is indexed by Language value, each with a text as its first child.
    Handle<Button> btnSound, btnMusic, btnVibrate, btnLanguage, btnCloseLanguage, btnRate, btnPolicy, btnCredit;
    Handle<Button> btnSelect, btnGodMode, btnRemoveNoteEvent, btnShowFirebaseId, btnSwitchContentMode;
    std::vector<Handle<Button>> btnChooseLanguage;
    Handle<Text> lbSound, lbMusic, lbVibrate, lbLanguage, lbVersion, lbRate, lbGodMode;
    // "atlas/sprite" names: the switches' "on" pictures, and the atlas of the "off" ones.
    std::string SoundOn, MusicOn;
    std::string uiAtlas;

    int countShowFirebaseId = 0;
    int countSwitchContentMode = 0;
    bool isContentTimerCount = false;
    float contentTimer = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadData();
    void BtnSound_Click();
    void BtnMusic_Click();
    void BtnVibrate_Click();
    void BtnLanguage_Click();
    void BtnChooseLanguage_Click(int btnId);
    void BtnRate_Click();
    void BtnPolicy_Click();
    void BtnCredit_Click();
    void BtnSelect_Click();
    void BtnGodMode_Click();
    void BtnRemoveNoteEvent_Click();
    void BtnShowFirebaseId_Click();
    void BtnSwitchContentMode_Click();
    void SwitchContentMode();
    void LoadContent() {}

    // Whether the vibration row shows: any of the configuration's vibration switches is on.
    static bool HasVibrateRow();

    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void AttachHandlers();
    void PlaceRows();
    void SetRateWording();
    void ShowSwitch(const Handle<Button>& button, const Handle<Text>& label, bool on, const std::string& onSprite,
                    const std::string& offSprite);
    int languageHandler_ = 0;
};
