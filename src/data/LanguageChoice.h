#pragma once
#include "core/Language.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

class GameObject;

// What the language popup does apart from drawing: the languages in the order of its buttons,
// each language's own name, how each button looks for the saved language, applying a choice,
// and the slide of its panel. The ChooseLanguage window (and the settings page for the names)
// calls it. The saved language is the player data's.
class LanguageChoice {
public:
    // Local heights of the sliding panel: off screen above, and in place.
    static constexpr float HiddenHeight = 1920.0f;
    static constexpr float ShownHeight = 0.0f;
    // Sprites of the interface atlas for the chosen and the other buttons.
    static constexpr std::string_view SpriteEnable = "btn_bg_0";
    static constexpr std::string_view SpriteDisable = "btn_bg_1";

    struct ButtonLook {
        Language language;
        std::string label;          // the child "Lb"
        std::string_view sprite;    // the background image "Bg"
        glm::vec4 color;            // label and background alike
    };

    // The buttons' languages, in order (Korean after Japanese, unlike the values).
    static const std::vector<Language>& GetAvailable();
    // A language's name in its own language; any value outside 1 to 14 gives "English".
    static std::string LanguageName(int value);
    // Opaque white, and white with alpha 130 of 255.
    static glm::vec4 ColorEnable();
    static glm::vec4 ColorDisable();
    static ButtonLook Look(Language button, Language saved);

    // The player's saved language; English without player data.
    static Language SavedLanguage();
    // The looks of every button, in GetAvailable's order, for the saved language (the popup's Load).
    static std::vector<ButtonLook> Load();
    // Saves the language and rebuilds the translation table for it, which refreshes every bound
    // text; the window then repaints with Load. The popup stays open.
    static void SelectLanguage(Language language);

    // The panel's slide in (HiddenHeight -> ShownHeight) or out, started on the window:
    // each frame t grows by the frame time / duration and the height is the blend at t (at most
    // 1); the frame after t reaches 1 sets the end height exactly; a duration of 0 or less jumps.
    static Sequence _Slide(Handle<GameObject> panel, float from, float to, float duration);
};
