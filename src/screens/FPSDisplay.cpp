/*
 * Measures frame time and writes it to a label built in code. ShowForBuild creates the kept
 * object, Awake builds the canvas and the label under it, and Update smooths the time and formats
 * it each frame.
 */
#include "screens/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "core/GSetting.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The label's height (and font size): two hundredths of the reference screen's height.
constexpr float kHeight = 1920.0f * 2.0f / 100.0f;
} // namespace

// A time of 0 gives 0 fps instead of a division by zero; 0.02 s gives "20.0 ms (50 fps)".
std::string FPSDisplay::Format(float deltaTime) {
    const double ms = deltaTime * 1000.0;
    const double fps = deltaTime > 0.0f ? 1.0 / deltaTime : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
    return text;
}

void FPSDisplay::ShowForBuild() {
    // An existing instance also stops this, so repeated calls leave one label.
    if (Instance || GSetting::IsRelease || Application::isHeadless()) return;
    GameObject& object = GameObject::Create("FPSDisplay");
    DontDestroyOnLoad(object);
    object.AddComponent<FPSDisplay>();
}

void FPSDisplay::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void FPSDisplay::Awake() {
    if (!Instance) Instance = this;
    if (!GetComponent<Canvas>()) gameObject().AddComponent<Canvas>().SetSortOrder(sortOrder);
    RectTransform::Of(gameObject()).StretchToParent();
    GameObject& object = GameObject::Create("Label", &transform());
    RectTransform& rect = RectTransform::Of(object);
    // Anchored along the parent's whole top edge, so a width delta of 0 means full width, and the
    // height is 38.4.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({0.0f, kHeight});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(static_cast<int>(kHeight));
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.SetAlignment(Text::Anchor::UpperLeft);
    text.SetRaycastTarget(false);
    label = &text;
    object.SetActive(!GSetting::IsRelease);
}

void FPSDisplay::Update() {
    Text* text = label.get();
    if (GSetting::IsRelease) {
        if (text) text->gameObject().SetActive(false);
        return;
    }
    // Each frame closes a tenth of the gap, so single spikes are damped. From 0, steady 20 ms
    // frames read 2.0, 3.8, then 5.4 ms. Unscaled time keeps slow motion or a pause out of the
    // figure.
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (text) {
        text->gameObject().SetActive(true);
        text->SetText(Format(deltaTime));
    }
}
