/*
 * Checks the conversion between Euler angles and quaternions, then the tree of transforms that
 * uses both. The Euler tests depend on their input alone; the transform tests share a fixture that
 * gives each one its own engine. Most results are compared within a small tolerance, but the last
 * test wants world matrices and rotations equal to the bit to a fresh walk up the parents, so that
 * a kept value gone stale after a change shows up.
 */
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/GameObject.h"

namespace {

// Each component is checked on its own with an absolute tolerance, so a failure tells which axis
// is off and the other axes are still reported. Failures point at these lines rather than at the
// caller, so `what` has to tell the calls apart.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Left-handed, y up, z forward; angles applied z, then x, then y.
TEST(Euler, TurnsVectorsAsTheGameCoordinatesExpect) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 in;
        glm::vec3 out;
    };
    // The rows with two angles pin the order. For {90, 0, 90}, turning about x first would leave
    // right unchanged and the roll would then end at up (0, 1, 0), not at forward. For {90, 90,
    // 0}, yaw first would end at right (1, 0, 0).
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right: forward becomes right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch 90: forward looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll 90: right turns up
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z before x: right -> up -> forward
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        ExpectNear(Euler::ToQuat(c.euler) * c.in, c.out, "euler " + std::to_string(c.euler.x) + "," +
                                                             std::to_string(c.euler.y) + "," + std::to_string(c.euler.z));
    }
}

TEST(Euler, ReadsBackTheAnglesOfARotation) {
    // The angles are compared as plain numbers, not modulo 360, so the inputs lie from 0 up to 360
    // and a pitch of 350 must come back as 350, not -10. The pitches stay short of straight up or
    // down, where several triples describe one rotation.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {80, 190, 5}, {0, 0, 0}, {350, 10, 100}};
    for (glm::vec3 e : cases) {
        const glm::vec3 back = Euler::FromQuat(Euler::ToQuat(e));
        ExpectNear(back, e, "round trip");
    }
    // Looking straight down: the rotation survives even though the angles are not unique.
    const glm::quat q = Euler::ToQuat({90, 30, 0});
    const glm::quat back = Euler::ToQuat(Euler::FromQuat(q));
    // Two perpendicular axes landing in the same place fix the whole rotation. Comparing
    // quaternion components instead could fail on a correct result, because q and -q are the same
    // rotation.
    ExpectNear(back * glm::vec3(1, 0, 0), q * glm::vec3(1, 0, 0), "gimbal");
    ExpectNear(back * glm::vec3(0, 1, 0), q * glm::vec3(0, 1, 0), "gimbal");
}

class TransformTest : public ::testing::Test {
protected:
    // A member, so it is built before the test body creates its objects and destroyed after the
    // body has finished with the references.
    Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});

    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved
    // by (10, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0}, "scaled, turned, moved");
    ExpectNear(child.transform().forward(), {1, 0, 0}, "forward turns with the parent");
    ExpectNear(child.transform().lossyScale(), {2, 2, 2}, "scale");
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}, "inverse");

    child.transform().SetPosition({10, 0, -4});
    // The way back: (10, 0, -4) less the parent's position is (0, 0, -4), undoing the yaw gives
    // (4, 0, 0), and halving for the scale gives (2, 0, 0).
    ExpectNear(child.transform().localPosition(), {2, 0, 0}, "world position set through the parent");
    ExpectNear(child.transform().TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(child.transform().TransformVector({0, 0, 1}), {2, 0, 0}, "vector scales");
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject& a = GameObject::Create("A");
    a.transform().SetLocalPosition({5, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& o = GameObject::Create("O");
    o.transform().SetLocalPosition({5, 0, 3});

    o.transform().SetParent(&a.transform());
    ExpectNear(o.transform().position(), {5, 0, 3}, "world kept");
    // The offset from the new parent is (0, 0, 3) in the world; with the parent yawed by 90 its
    // own x axis points along the world's -z, so the local value is (-3, 0, 0).
    ExpectNear(o.transform().localPosition(), {-3, 0, 0}, "local recomputed");

    GameObject& p = GameObject::Create("P");
    p.transform().SetLocalPosition({1, 1, 1});
    GameObject& q = GameObject::Create("Q");
    q.transform().SetLocalPosition({2, 0, 0});
    // With false the local position is left alone and the object jumps in the world by the
    // parent's (1, 1, 1).
    q.transform().SetParent(&p.transform(), false);
    ExpectNear(q.transform().localPosition(), {2, 0, 0}, "local kept");
    ExpectNear(q.transform().position(), {3, 1, 1}, "world moved");
}

TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
    Transform& t = GameObject::Create("T").transform();
    t.SetLocalEulerAngles({0, 450, -30});
    // Compared exactly: angles read from the quaternion would come back as 90 and 330 instead of
    // 450 and -30.
    EXPECT_EQ(t.localEulerAngles(), glm::vec3(0, 450, -30)) << "the angles set are the angles read";
    t.SetLocalEulerAngles({0, 450, 0});
    t.Rotate({0, 90, 0});
    // Rotate changes the rotation itself, so the angles set earlier no longer describe it: 450 +
    // 90 is 540, which reads back as 180.
    ExpectNear(t.localEulerAngles(), {0, 180, 0}, "after a turn, read from the rotation");
}

TEST_F(TransformTest, TranslateAndLookAt) {
    Transform& t = GameObject::Create("T").transform();
    t.SetLocalEulerAngles({0, 90, 0});
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {2, 0, 0}, "moves along its own forward");
    t.Translate({0, 0, 2}, true);
    ExpectNear(t.position(), {2, 0, 2}, "moves along the world's z");
    // The object stands at (2, 0, 2), so the target lies straight along the world's z and the
    // earlier yaw of 90 must be gone.
    t.LookAt({2, 0, 10});
    ExpectNear(t.forward(), {0, 0, 1}, "looks at the target");
    ExpectNear(t.up(), {0, 1, 0}, "stays upright");
}

} // namespace

namespace {

// The world matrix as it is computed from scratch: the object's local matrix, then each parent's.
glm::mat4 FreshWorld(const Transform& t) {
    // Ancestors multiply from the left, nearest first, so A over B over C gives A * (B * C). Float
    // products can differ in the last bits when grouped another way, which matters to the exact
    // comparison below.
    glm::mat4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

// The same walk with rotations only, so scale and position play no part in the result.
glm::quat FreshRotation(const Transform& t) {
    glm::quat q = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) q = p->localRotation() * q;
    return q;
}

// Kept world values must be what a fresh computation gives, to the bit, after every kind of
// change to the object or anything above it.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveAndBelow) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B", &a.transform());
    GameObject& c = GameObject::Create("C", &b.transform());
    GameObject& other = GameObject::Create("Other");
    other.transform().SetLocalPosition({-3, 1, 7});
    b.transform().SetLocalPosition({0.3f, 0, 2});
    c.transform().SetLocalEulerAngles({10, 20, 30});
    Transform& leaf = c.transform();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order matters, since each change starts from the state the previous one left. By the
    // last entry the middle object has no parent, so moving `other` has to leave the leaf where it
    // is.
    const Change changes[] = {
        {"root moved", [&] { a.transform().SetLocalPosition({1.1f, 2.2f, 3.3f}); }},
        {"root turned", [&] { a.transform().SetLocalEulerAngles({0, 33, 5}); }},
        {"middle scaled", [&] { b.transform().SetLocalScale({2, 0.5f, 1.5f}); }},
        {"middle turned by quaternion", [&] { b.transform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        {"leaf placed in world", [&] { leaf.SetPosition({4, 4, 4}); }},
        {"leaf translated", [&] { leaf.Translate({0, 0, 1}); }},
        {"root rotated", [&] { a.transform().Rotate({0, 15, 0}); }},
        {"middle moved under another parent", [&] { b.transform().SetParent(&other.transform()); }},
        {"middle moved back, keeping local values", [&] { b.transform().SetParent(&a.transform(), false); }},
        {"middle to the top", [&] { b.transform().SetParent(nullptr); }},
        {"new parent moved", [&] { other.transform().SetLocalPosition({9, 9, 9}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Read first, so the values are kept, then change.
        (void)leaf.localToWorldMatrix();
        (void)leaf.rotation();
        change.apply();
        // Objects above and beside the change are compared too, not just those below it.
        for (const Transform* t : {&a.transform(), &b.transform(), &leaf, &other.transform()}) {
            EXPECT_EQ(t->localToWorldMatrix(), FreshWorld(*t)) << t->path();
            EXPECT_EQ(t->rotation(), FreshRotation(*t)) << t->path();
        }
    }
    // By now `b` stands at the top while the copy hangs under `other`, so a world matrix carried
    // over from the original would be wrong here.
    GameObject& copy = EngineObject::Instantiate(b, &other.transform());
    EXPECT_EQ(copy.transform().localToWorldMatrix(), FreshWorld(copy.transform()));
}

} // namespace
