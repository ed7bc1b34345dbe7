/*
 * Builds the language list by cloning a template button, and repaints it from the saved language
 * after each choice. Init() finds the parts, fills two parallel lists, starts the slide-in, and
 * calls Load() to paint the buttons. A tap goes through SelectLanguage(), which saves first and
 * then repaints. Closing plays the slide the other way and closes the popup only once that has
 * ended; slide_ holds the latest slide, so it can be stopped.
 */
#include "screens/ChooseLanguage.h"

#include "data/LanguageChoice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/SettingManager.h"
#include "services/UIParts.h"

void ChooseLanguage::Load(const PrefabNode& node, Resolver& resolver) {
    PopupUI::Load(node, resolver);
    atlas = node.GetString("atlas", atlas);
}

void ChooseLanguage::OnDestroy() {
    // Clears the shared handle only if it points here, so destroying another copy leaves the
    // registered one in place.
    if (instance.get() == this) instance = nullptr;
}

void ChooseLanguage::Init() {
    if (!instance) instance = this;
    hasBtnClose = false;
    SettingWindow();
    UIParts::SetLocalY(window.get(), 0.0f);
    colorEnable = LanguageChoice::ColorEnable();
    colorDisable = LanguageChoice::ColorDisable();
    container = UIParts::Find<GameObject>(*this, "Window/Container");
    UIParts::SetLocalY(container.get(), LanguageChoice::HiddenHeight);
    btnCloseSub = UIParts::Bind(*this, "Window/Container/BtnClose", [this] { BtnCloseSub_Click(); });
    parent = UIParts::Find<GameObject>(*this, "Window/Container/Flags");
    item = UIParts::Find<GameObject>(*this, "Window/Container/Item");

    // Both lists are emptied together because Load() pairs them by index.
    listLanguage.clear();
    languages.clear();
    GameObject* flags = parent.get();
    // Without the template or its parent no buttons are made, but the popup still slides in and
    // can be closed.
    if (const GameObject* original = item.get(); original && flags) {
        for (const Language language : LanguageChoice::GetAvailable()) {
            GameObject& copy = Instantiate(*original, &flags->transform());
            copy.SetName(ToName(language));
            copy.SetActive(true);
            Button* button = copy.GetComponent<Button>();
            if (Text* label = button ? UIParts::Find<Text>(*button, "Lb").get() : nullptr) {
                label->SetText(LanguageChoice::LanguageName(static_cast<int>(language)));
            }
            if (button) button->onClick.AddListener(*this, [this, language] { SelectLanguage(language); });
            // Added even when the copy has no Button, so index i means the same language in both
            // lists; Load() skips the null entry.
            listLanguage.emplace_back(button);
            languages.push_back(language);
        }
    }
    slide_ = StartSequence(LanguageChoice::_Slide(container, LanguageChoice::HiddenHeight, LanguageChoice::ShownHeight, moveTime));
    Load();
    ShowPopup();
}

void ChooseLanguage::Load() {
    const Language saved = LanguageChoice::SavedLanguage();
    for (std::size_t i = 0; i < listLanguage.size() && i < languages.size(); ++i) {
        Button* button = listLanguage[i].get();
        const LanguageChoice::ButtonLook look = LanguageChoice::Look(languages[i], saved);
        if (Text* label = button ? UIParts::Find<Text>(*button, "Lb").get() : nullptr) {
            label->SetText(look.label);
            label->SetColor(look.color);
        }
        if (Image* bg = button ? UIParts::Find<Image>(*button, "Bg").get() : nullptr) {
            bg->SetSprite(atlas + "/" + std::string(look.sprite));
            bg->SetColor(look.color);
        }
    }
}

void ChooseLanguage::SelectLanguage(Language language) {
    UIParts::ClickSound();
    LanguageChoice::SelectLanguage(language);
    Load();
}

void ChooseLanguage::BtnCloseSub_Click() {
    // Ignores further taps during the slide-out, which would otherwise restart it from the shown
    // height.
    if (closing_ || isClosing()) return;
    closing_ = true;
    UIParts::ClickSound();
    // A slide-in may still be running, and two sequences would both move the container.
    StopSequence(slide_);
    slide_ = StartSequence(_SlideOut());
}

Sequence ChooseLanguage::_SlideOut() {
    Sequence slide = LanguageChoice::_Slide(container, LanguageChoice::ShownHeight, LanguageChoice::HiddenHeight, moveTime);
    // Waits for the whole slide, so the settings page refreshes and the popup closes only after
    // the panel is out of view.
    co_await std::move(slide);
    if (SettingManager* page = SettingManager::Instance.get()) page->LoadData();
    Close();
}
