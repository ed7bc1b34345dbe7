#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

class Component;
class Collider;
class CSplinePoint;
class GameObject;
class TextMesh;
class Transform;

// What every road object does the same way when the spawner hands it its record: stand at the
// record's place, show or hide its time label, find its lane across the road, wear a palette
// colour's ball skin and bob its tutorial arrow. The road objects' Init operations call it.
class RoadObjectLayout {
public:
    // Lane offsets across the road: three lanes at -3.5, 0, 3.5; four at -3.75, -1.25, 1.25, 3.75.
    // Empty for a lane outside the table (the caller leaves its part where it was).
    static std::optional<float> LaneX(int line, bool isFourBall);

    // The object to the record's position and rotation; the child "TimeAppear" (a world text,
    // kept in lbTimer) shown with the record's time when the build shows times on the road,
    // hidden otherwise.
    static void Place(GameObject& object, const CSplinePoint& point, float& timeAppear, Handle<TextMesh>& lbTimer);

    // The colour's index in the palette, -1 when it is none of its colours.
    static int PaletteIndex(const glm::vec4& color);
    // A fake ball's colour: the first palette colour that is not the segment's colour.
    static glm::vec4 FakeColor(const glm::vec4& segmentColor);

    // A ball object (its model is child 0, its flat stand-in the child "BallSprite") in the skin
    // of palette colour `index`: the model's first material takes that ball texture (and its
    // level-of-detail renderers too when those are on), or, when 3D balls are faked with pictures,
    // the model hides and "BallSprite" shows that colour's picture, seen from the side for a
    // sliding ball and from the front otherwise.
    enum class View { Front, Side };
    static void ApplyBallSkin(GameObject& ball, int index, View view = View::Front);
    // A shadow sprite's colour: the colour's red, green and blue with the given alpha.
    static void TintShadow(GameObject& shadow, const glm::vec4& color, float alpha);

    // The tutorial arrow's bobbing: from `low` to `high` and back over `half` seconds each way, for
    // ever (the owner stops it with its sequences).
    static Sequence _ArrowAnimation(Transform& arrow, float low, float high, float half);
    // Shows the tutorial arrow and starts its bobbing on the owner (whose other sequences stop).
    static void EnableArrow(Component& owner, GameObject* arrow, float low, float high);

    static GameObject* Child(GameObject& object, const char* path);

    // A ball row's model made ready under its road object: tagged "ColorBall", named "Ball", turned
    // by `eulerY` about the vertical, its trigger box sized to `triggerSize`, and shown. Returns its
    // collider (nullptr when the model has none).
    static Collider* FitBall(GameObject& ball, Transform& parent, float eulerY, const glm::vec3& triggerSize);
};
