#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Handle.h"

class GameObject;
class Image;
class LocalizedText;
class Selectable;
class Text;
class Transform;
struct Sprite;

// How a pooled interface object and everything under it looked when it left its template: which
// parts were shown, where they stood, the pictures, colours and texts, which buttons took input.
// A song row captures it once and restores it before showing each song, so nothing of the song it
// showed before stays on it. The root's own place is its owner's (a list places its rows) and is
// left alone.
class TemplateLook {
public:
    void Capture(Transform& root);
    void Restore() const;
    bool captured() const { return !parts_.empty(); }

private:
    struct Part {
        Handle<GameObject> object;
        bool active = true;
        glm::vec3 position{0.0f};
        bool isRoot = false;
        Handle<Image> image;
        std::shared_ptr<const Sprite> sprite;
        glm::vec4 imageColor{1.0f};
        float fillAmount = 1.0f;
        Handle<Text> text;
        std::optional<std::string> textValue;
        glm::vec4 textColor{1.0f};
        Handle<Selectable> selectable;
        bool interactable = true;
        Handle<LocalizedText> localized;
        bool localizedEnabled = true;
        std::optional<std::string> localizedKey;
    };
    void CaptureOne(Transform& t, bool isRoot);

    std::vector<Part> parts_;
};
