#include "platform/engine/Physics.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/Collider.h"

namespace {

using enginetest::kFrame;
using Log = std::vector<std::string>;

// Logs contacts as "<self> enter <other tag>"; can hide what it touches, as the ball does.
class Toucher : public Component {
public:
    Toucher(Log* log, bool hideOther = false) : log_(log), hideOther_(hideOther) {}
    void OnTriggerEnter(Collider& other) override {
        log_->push_back(name() + " enter " + other.tag());
        if (hideOther_) other.gameObject().SetActive(false);
    }
    void OnTriggerExit(Collider& other) override { log_->push_back(name() + " exit " + other.tag()); }

private:
    Log* log_;
    bool hideOther_;
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool sensor, bool hide = false) {
        GameObject& o = GameObject::Create(name);
        o.SetTag(name);
        o.transform().SetLocalPosition(position);
        auto& c = o.AddComponent<Collider>();
        c.size = size;
        c.SetSensor(sensor);
        o.AddComponent<Toucher>(&log, hide);
        return o;
    }
    // One fixed step per call: frames of exactly the fixed step.
    void Step() { engine.Frame(0.02); }

    Log log;
    Engine engine;
};

TEST_F(PhysicsTest, AFastSensorDoesNotPassThroughAThinBox) {
    GameObject& ball = Box("Ball", {0, 0, -10}, {1, 1, 1}, true);
    Box("Gate", {0, 0, 0}, {4, 4, 0.1f}, false);
    Step();
    EXPECT_TRUE(log.empty());
    ball.transform().SetLocalPosition({0, 0, 10});  // 20 units in one step, through the gate
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Gate", "Gate enter Ball"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"Ball exit Gate", "Gate exit Ball"}));
}

TEST_F(PhysicsTest, ASensorCrossingTwoBoxesInOneStepMeetsTheNearerFirst) {
    GameObject& ball = Box("Ball", {0, 0, -10}, {1, 1, 1}, true);
    Box("Far", {0, 0, 6}, {4, 4, 0.5f}, false);   // enabled first, met second
    Box("Near", {0, 0, 2}, {4, 4, 0.5f}, false);
    Step();
    ball.transform().SetLocalPosition({0, 0, 10});
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Near", "Near enter Ball", "Ball enter Far", "Far enter Ball"}));
}

TEST_F(PhysicsTest, AJumpIsNotASweep) {
    GameObject& ball = Box("Ball", {0, 0, -10}, {1, 1, 1}, true);
    Box("Gate", {0, 0, 0}, {4, 4, 0.1f}, false);
    Step();
    ball.transform().SetLocalPosition({0, 0, 10});
    ball.GetComponent<Collider>()->ResetPath();
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, OnlySensorsLookAndContactsFollowTheOrderTheyWereEnabled) {
    Box("Wall", {0, 0, 0}, {2, 2, 2}, false);
    Box("Floor", {0, 0, 0.5f}, {2, 2, 2}, false);  // two plain colliders overlapping: nothing
    Step();
    EXPECT_TRUE(log.empty());
    Box("Ball", {0, 0, 0}, {1, 1, 1}, true);
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Wall", "Wall enter Ball", "Ball enter Floor", "Floor enter Ball"}));
    log.clear();
    Step();
    EXPECT_TRUE(log.empty()) << "a lasting contact enters once";
}

TEST_F(PhysicsTest, AColliderHiddenByACallbackTakesNoFurtherContact) {
    Box("Ball", {0, 0, 0}, {1, 1, 1}, true, /*hide=*/true);
    Box("Gold", {0, 0, 0.9f}, {1, 1, 1}, false);
    Box("Collector", {0, 0, 1.8f}, {1, 1, 1}, true);  // touches the gold, not the ball
    Step();
    // The ball hides the gold in its callback: the gold hears nothing and the collector never meets it.
    EXPECT_EQ(log, (Log{"Ball enter Gold"}));
    EXPECT_EQ(engine.physics().contactCount(), 0) << "contacts with hidden colliders end silently";
}

TEST_F(PhysicsTest, TiltedBoxesUseTheirOrientation) {
    struct Case {
        glm::vec3 position;
        glm::vec3 euler;
        bool touches;
    };
    // A long thin bar along its z; the sensor at the origin reaches it only when the bar is
    // turned so that its length points at the sensor.
    const Case cases[] = {
        {{3, 0, 0}, {0, 0, 0}, false},
        {{3, 0, 0}, {0, 90, 0}, true},
        {{3, 0, 3}, {0, 45, 0}, true},
        {{3, 0, 3}, {0, -45, 0}, false},
        {{0, 3, 0}, {90, 0, 0}, true},
    };
    for (const auto& c : cases) {
        Log caseLog;
        Engine e;
        GameObject& bar = GameObject::Create("Bar");
        bar.SetTag("Bar");
        bar.transform().SetLocalPosition(c.position);
        bar.transform().SetLocalEulerAngles(c.euler);
        bar.AddComponent<Collider>().size = {0.2f, 0.2f, 8.0f};
        GameObject& ball = GameObject::Create("Ball");
        ball.AddComponent<Collider>().SetSensor(true);
        ball.AddComponent<Toucher>(&caseLog);
        e.Frame(0.02);
        EXPECT_EQ(!caseLog.empty(), c.touches) << c.euler.x << "," << c.euler.y;
    }
}

} // namespace

namespace {

// Only what lies on the sensor's path is swept against, but a contact still ends when the other
// box leaves it, however far it goes, and in the order the contacts would have ended anyway.
TEST_F(PhysicsTest, ContactsEndWhenTheOtherGoesFarAwayAndFarBoxesAreNeverMet) {
    for (int i = 0; i < 200; ++i) Box("Far", {static_cast<float>(i % 10) * 50.0f, 0, 100.0f + i * 10.0f}, {1, 1, 1}, false);
    GameObject& ball = Box("Ball", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& gate = Box("Gate", {0, 0, 0.5f}, {4, 4, 0.1f}, false);
    GameObject& coin = Box("Coin", {0, 0, -0.5f}, {1, 1, 1}, false);
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Gate", "Gate enter Ball", "Ball enter Coin", "Coin enter Ball"}));
    log.clear();
    coin.transform().SetLocalPosition({0, 0, 5000});
    gate.transform().SetLocalPosition({0, -3000, 0});
    Step();
    EXPECT_EQ(log, (Log{"Ball exit Gate", "Gate exit Ball", "Ball exit Coin", "Coin exit Ball"}));
    log.clear();
    // Swept along x = 0 from z = 95 to 205 in one step: of the far boxes it meets exactly the two
    // on its way (z = 100 and 200).
    ball.transform().SetLocalPosition({0, 0, 95});
    ball.GetComponent<Collider>()->ResetPath();
    Step();
    ball.transform().SetLocalPosition({0, 0, 205});
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Far", "Far enter Ball", "Ball enter Far", "Far enter Ball"}));
    EXPECT_EQ(engine.physics().contactCount(), 2);
}

// Two sensors that touch each other make one contact, judged on the turn of the one enabled first.
TEST_F(PhysicsTest, TwoSensorsMeetOnce) {
    Box("Ball", {0, 0, 0}, {1, 1, 1}, true);
    Box("Collector", {0, 0, 0.5f}, {1, 1, 1}, true);
    Step();
    EXPECT_EQ(log, (Log{"Ball enter Collector", "Collector enter Ball"}));
    EXPECT_EQ(engine.physics().contactCount(), 1);
}

} // namespace
