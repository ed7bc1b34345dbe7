/*
 * Supplies the data behind the language buttons, applies a choice and moves the panel. Button
 * order and name order are separate: GetAvailable fixes the order shown, while LanguageName goes
 * by the numeric Language value, and Look joins the two. A choice passes first to the player data
 * and then to the localization manager, so that a later Load reads the new saved language.
 */
#include "data/LanguageChoice.h"

#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <array>

const std::vector<Language>& LanguageChoice::GetAvailable() {
    static const std::vector<Language> available{
        Language::English,    Language::Spanish,           Language::French,
        Language::German,     Language::Russian,           Language::Japanese,
        Language::Korean,     Language::Portuguese,        Language::Vietnamese,
        Language::Indonesian, Language::ChineseSimplified, Language::ChineseTraditional,
        Language::Thai,       Language::Bengali,           Language::Turkish,
    };
    return available;
}

std::string LanguageChoice::LanguageName(int value) {
    // By Language value from 1; the Russian name starts with a Latin capital P.
    static constexpr std::array<std::string_view, 14> names{
        "Español", "Français", "Deutsch", "한국어", "Pусский", "日本人", "Português",
        "Tiếng Việt", "Bahasa Indonesia", "简体中文", "漢語", "ไทย", "বাংলা", "Türk",
    };
    // The array order must follow the enum values, not the button order: value 4 reads index 3,
    // Korean, although Korean is the seventh button. Values 0 and 15 both fall through to English.
    if (value >= 1 && value <= 14) return std::string(names[static_cast<std::size_t>(value - 1)]);
    return "English";
}

glm::vec4 LanguageChoice::ColorEnable() { return GSetting::GetRGBColor(255, 255, 255, 255); }

glm::vec4 LanguageChoice::ColorDisable() { return GSetting::GetRGBColor(255, 255, 255, 130); }

LanguageChoice::ButtonLook LanguageChoice::Look(Language button, Language saved) {
    const bool chosen = button == saved;
    return ButtonLook{button, LanguageName(static_cast<int>(button)), chosen ? SpriteEnable : SpriteDisable,
                      chosen ? ColorEnable() : ColorDisable()};
}

Language LanguageChoice::SavedLanguage() {
    return PlayerData::Instance ? PlayerData::Instance->Language : Language::English;
}

std::vector<LanguageChoice::ButtonLook> LanguageChoice::Load() {
    const Language saved = SavedLanguage();
    std::vector<ButtonLook> looks;
    for (const Language language : GetAvailable()) looks.push_back(Look(language, saved));
    return looks;
}

void LanguageChoice::SelectLanguage(Language language) {
    if (PlayerData* player = PlayerData::Instance.get()) {
        // Saving and reloading are independent. Without player data the texts still change, but
        // SavedLanguage keeps answering English, so a repaint marks the English button as chosen.
        player->SetLanguage(language);
    } else {
        Debug::LogWarning("LanguageChoice: no player data; the language is not saved");
    }
    LocalizationManager* manager = LocalizationManager::instance.get();
    if (!manager) {
        Debug::LogWarning("LanguageChoice: no localization manager; the table stays as it is");
        return;
    }
    manager->LoadLanguage(language);
}

Sequence LanguageChoice::_Slide(Handle<GameObject> panel, float from, float to, float duration) {
    const auto setHeight = [&panel](float height) {
        if (GameObject* object = panel.get()) {
            Transform& t = object->transform();
            glm::vec3 position = t.localPosition();
            position.y = height;
            t.SetLocalPosition(position);
        }
    };
    // Handled before the loop because the loop divides by duration.
    if (duration <= 0.0f) {
        setHeight(to);
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += Time::deltaTime() / duration;
        // Capping keeps a long last frame from overshooting. With duration 0.5 and a 0.1 s frame,
        // t grows by 0.2, so a slide from 1920 to 0 first sets 1536.
        const float blend = std::min(t, 1.0f);
        setHeight(from + (to - from) * blend);
        co_await NextFrame();
    }
    setHeight(to);
}
