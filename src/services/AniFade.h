#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "services/ActionAfterFade.h"

class Image;
class Text;

// Fades every image and text under one object together, each keeping its own colour, and acts on
// the object when the fade ends (hide it, remove it, move it, remove its parent). The window bases
// add one to a window that fades; window classes may drop entries from listImage and listText to
// keep those graphics out of the fade.
class AniFade : public Component {
public:
    std::vector<Handle<Image>> sprList;
    std::vector<Handle<Text>> lbList;
    std::vector<Handle<Image>> listImage;
    std::vector<Handle<Text>> listText;

    // Collects the images and texts active under this object now, in child order; returns itself.
    AniFade& Init();
    void SetAlpha(float alpha);
    // Alpha start at once, then start -> end over timer, then the action. Nothing when this object
    // is hidden. A new fade replaces one still running, so two fades never fight over the alpha.
    void Fade(float start, float end, float timer, ActionAfterFade action = ActionAfterFade::NONE,
              glm::vec3 newPos = glm::vec3(0.0f));
    bool isFading() const { return fading_.IsRunning(); }
    // Takes one image or text out of the fade, so it keeps the colour its window gives it.
    void Keep(const Image* image);
    void Keep(const Text* text);

private:
    Sequence _Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos);
    void After(ActionAfterFade action, glm::vec3 newPos);

    SequenceHandle fading_;
};
