/*
 * Takes a snapshot of an object tree and writes it back on request. Capture walks the tree from
 * the root and stores one Part for each object; Restore goes through that flat list in the same
 * order. The list is as old as the last Capture, so children added since then are not touched.
 */
#include "screens/TemplateLook.h"

#include "data/LocalizedText.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

void TemplateLook::Capture(Transform& root) {
    // A repeated capture replaces the old snapshot instead of adding to it.
    parts_.clear();
    CaptureOne(root, true);
}

void TemplateLook::CaptureOne(Transform& t, bool isRoot) {
    GameObject& o = t.gameObject();
    Part part;
    part.object = &o;
    part.active = o.activeSelf();
    part.position = t.localPosition();
    part.isRoot = isRoot;
    if (Image* image = o.GetComponent<Image>()) {
        part.image = image;
        part.sprite = image->sprite();
        part.imageColor = image->color();
        part.fillAmount = image->fillAmount();
    }
    if (Text* text = o.GetComponent<Text>()) {
        part.text = text;
        // textValue stays without a value when the label has no text, which Restore tells apart
        // from an empty string: the first leads to ClearText, the second to SetText.
        if (text->hasText()) part.textValue = text->text();
        part.textColor = text->color();
    }
    if (Selectable* selectable = o.GetComponent<Selectable>()) {
        part.selectable = selectable;
        part.interactable = selectable->interactable();
    }
    if (LocalizedText* localized = o.GetComponent<LocalizedText>()) {
        part.localized = localized;
        part.localizedEnabled = localized->enabled();
        part.localizedKey = localized->key;
    }
    // The parent is stored before its children, so the root is the first entry and Restore treats
    // parents first.
    parts_.push_back(std::move(part));
    for (int i = 0; i < t.childCount(); ++i) CaptureOne(t.GetChild(i), false);
}

void TemplateLook::Restore() const {
    for (const Part& part : parts_) {
        GameObject* o = part.object.get();
        // Objects destroyed since the capture are skipped.
        if (!o) continue;
        o->SetActive(part.active);
        if (!part.isRoot) o->transform().SetLocalPosition(part.position);
        if (Image* image = part.image.get()) {
            image->SetSprite(part.sprite);
            image->SetColor(part.imageColor);
            image->SetFillAmount(part.fillAmount);
        }
        if (Text* text = part.text.get()) {
            if (part.textValue) {
                text->SetText(*part.textValue);
            } else {
                text->ClearText();
            }
            text->SetColor(part.textColor);
        }
        if (Selectable* selectable = part.selectable.get()) selectable->SetInteractable(part.interactable);
        if (LocalizedText* localized = part.localized.get()) {
            // The key goes in before the component is enabled and refreshed, so both steps work
            // with the captured key rather than the one left by the last use.
            localized->key = part.localizedKey;
            localized->SetEnabled(part.localizedEnabled);
            localized->Refresh();
        }
    }
}
