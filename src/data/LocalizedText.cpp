/*
 * Connects a label to the language manager. Waking picks the text element and subscribes, and each
 * later language change, rebinding or new key goes through Refresh, which looks the key up and
 * writes the result. Destruction gives the subscription back.
 */
#include "data/LocalizedText.h"

#include "data/LocalizationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/Text.h"

void LocalizedText::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    if (node.Has("key")) key = node.GetString("key");
}

void LocalizedText::Awake() {
    handler = 0;
    if (!text) {
        if (Text* label = GetComponent<Text>()) {
            // The slot keeps a handle, not the raw pointer, so a label destroyed first makes
            // holdsText false.
            Handle<Text> bound(label);
            text.holdsText = [bound] { return bound.alive(); };
            text.setText = [bound](const std::string& value) {
                if (Text* live = bound.get()) live->SetText(value);
            };
        }
    }
    if (LocalizationManager* manager = LocalizationManager::instance.get()) {
        // The handler captures this, so OnDestroy has to remove it before the component goes.
        handler = manager->OnLanguageChange.Add([this] { Refresh(); });
        Refresh();
    }
}

void LocalizedText::OnDestroy() {
    if (LocalizationManager* manager = LocalizationManager::instance.get(); manager && handler != 0) {
        manager->OnLanguageChange.Remove(handler);
    }
    handler = 0;
}

void LocalizedText::BindText(TextSlot slot) {
    text = std::move(slot);
    Refresh();
}

void LocalizedText::ChangeKey(std::optional<std::string> newKey) {
    key = std::move(newKey);
    if (key) Refresh();
}

void LocalizedText::Refresh() {
    if (!text || !key || !text.holdsText()) return;
    text.setText(LocalizationManager::GetString(*key));
}
