#pragma once
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

constexpr double kFrame = 1.0 / 60.0;

// An engine with one canvas on a phone-sized screen, and helpers to hang rectangles on it and to
// press the pointer at canvas points.
class CanvasFixture : public ::testing::Test {
protected:
    explicit CanvasFixture(int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        canvasObject = &GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        engine.Frame(kFrame);
    }

    // A rectangle of the given size at an anchored position, centre anchors and pivot.
    RectTransform& Rect(const std::string& name, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
                        Transform* parent = nullptr) {
        GameObject& o = GameObject::Create(name, parent ? parent : &canvasObject->transform());
        RectTransform& rt = RectTransform::Of(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    Image& Panel(const std::string& name, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f), Transform* parent = nullptr) {
        return Rect(name, size, position, parent).gameObject().AddComponent<Image>();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Down(glm::vec2 canvasPoint) { Push(Input::Event::Type::PointerDown, canvasPoint); }
    void Move(glm::vec2 canvasPoint) { Push(Input::Event::Type::PointerMove, canvasPoint); }
    void Up(glm::vec2 canvasPoint) { Push(Input::Event::Type::PointerUp, canvasPoint); }
    void Tap(glm::vec2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

private:
    void Push(Input::Event::Type type, glm::vec2 canvasPoint) {
        Input::Push({type, Canvas::CanvasToScreen(canvasPoint)});
        Frames(1);
    }
};

} // namespace uitest
