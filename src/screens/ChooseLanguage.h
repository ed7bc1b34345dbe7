#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Language.h"
#include "services/PopupUI.h"

class Button;

// The language popup, opened from the settings page: one button per interface language, each
// showing the language's own name; a tap saves the language and every text on screen follows at
// once, and the chosen button is lit. Its panel slides in from above and out again on its close
// button, which also refreshes the settings page. What it does apart from drawing is
// LanguageChoice's.
class ChooseLanguage : public PopupUI {
public:
    static inline Handle<ChooseLanguage> instance;

    Handle<GameObject> container;
    Handle<Button> btnCloseSub;
    std::vector<Handle<Button>> listLanguage;
    std::vector<Language> languages;
    glm::vec4 colorEnable{1.0f};
    glm::vec4 colorDisable{1.0f};
    Handle<GameObject> parent;
    Handle<GameObject> item;
    // The atlas the buttons' two backgrounds come from.
    std::string atlas = "ui";

    void OnDestroy() override;

    void Init();
    void Load();
    void SelectLanguage(Language language);
    void BtnCloseSub_Click();

    // PopupUI's settings and "atlas".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    Sequence _SlideOut();
    SequenceHandle slide_;
    bool closing_ = false;
};
