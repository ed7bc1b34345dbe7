/*
 * Checks what happens when the ball touches something on the road, along with the gate hop, the
 * spinning objects and the overlay on road balls. The contact tests build a touched object by hand
 * and pass its collider straight to the ball's trigger handler, so no physics overlap is needed.
 * What the ball would ask the road about that object is answered from maps which the test fills
 * beforehand. The results are read from the run controller, the touched object and the ball. Most
 * contact outcomes are rows of one table, and tests of their own follow where a row cannot show
 * enough.
 */
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "RunRig.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "run/BallBasic.h"
#include "run/CSplinePoint.h"
#include "platform/store/PlayerPrefs.h"
#include "run/RoadObjectLayout.h"
#include "run/RotateObject.h"

namespace {

using runrig::RunScene;

// The road objects as the judge sees them: a record per object, and the flags the hooks answer.
struct RoadObjects {
    std::map<const GameObject*, CSplinePoint> records;
    std::map<const GameObject*, bool> realUnearned;
    std::map<const GameObject*, int> boxes;
    std::vector<std::string> earned;

    // The hooks capture this object, so it has to stay alive and in place while the ball handles
    // contacts.
    void Attach(BallController& ball) {
        ball.roadObjects.Record = [this](GameObject& o) -> const CSplinePoint* {
            // An object without a record gives null. Pointers into a std::map stay valid when
            // other records are added, so the returned one can be held during the contact.
            auto it = records.find(&o);
            return it == records.end() ? nullptr : &it->second;
        };
        ball.roadObjects.MarkEarned = [this](GameObject& o) { earned.push_back(o.name()); };
        // The count comes first so that an unknown object answers false without operator[] adding
        // an entry for it.
        ball.roadObjects.IsRealUnearned = [this](GameObject& o) { return realUnearned.count(&o) && realUnearned[&o]; };
        // Goes by a part of the name, so "6-golditem" is a coin and "6-other" is not.
        ball.roadObjects.IsGoldItem = [](GameObject& o) { return o.name().find("golditem") != std::string::npos; };
        ball.roadObjects.OpenMisteryBox = [this](GameObject& o) -> std::optional<int> {
            // Gives the index of the road whose box this is, or nothing for an object that was not
            // registered as a box.
            auto it = boxes.find(&o);
            if (it == boxes.end()) return std::nullopt;
            return it->second;
        };
    }
};

// The defaults describe a contact that changes nothing. The table fills this by position, so a new
// field belongs at the end, or the rows shift their meaning.
struct Outcome {
    int score = 0;
    int combo = 0;
    int gold = 0;
    int mistery = 0;
    bool ending = false;
    bool otherShown = true;
    int colorIndex = 0;  // the ball's palette colour afterwards
    // Last because rows may leave it out; those that do expect the ball to stay visible.
    bool ballShown = true;
};

struct JudgeCase {
    const char* name;
    // Builds the touched object; returns its collider.
    std::function<Collider&(RunScene&, RoadObjects&)> build;
    Outcome expected;
    // Runs after the run has started and before the object is built. Rows that need no special
    // state leave it out and get this empty function.
    std::function<void(RunScene&)> before = [](RunScene&) {};
};

// The tag and the collider go on the child, while the parent stands for the road object that owns
// it. The hooks may be asked about either, so a row registers the one that its case needs.
Collider& Tagged(const char* name, const char* tag, GameObject& parent) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.SetTag(tag);
    return o.AddComponent<Collider>();
}

int PaletteIndex(glm::vec4 color) {
    // The comparison is exact, which works because the tests take colours straight from the
    // palette and do no arithmetic on them. A colour outside the palette gives -1 and so fails any
    // expected index.
    for (int k = 0; k < static_cast<int>(GSetting::ListColor.size()); ++k)
        if (GSetting::ListColor[k] == color) return k;
    return -1;
}

// In a fresh run the ball has palette colour 0, so RoadBall(0, ...) is a match and other indices
// are not.
const JudgeCase kCases[] = {
    {"a ball of the ball's colour scores and is hidden",
     [](RunScene& s, RoadObjects&) -> Collider& {
         return *s.RoadBall(0, GameObject::Create("4-staticball")).GetComponent<Collider>();
     },
     {1, 1, 0, 0, false, false, 0}},
    {"a ball of another colour kills",
     [](RunScene& s, RoadObjects&) -> Collider& {
         // A kill is the one outcome here that hides the ball, while the road ball it hit stays in
         // view.
         return *s.RoadBall(2, GameObject::Create("4-staticball")).GetComponent<Collider>();
     },
     {0, 0, 0, 0, true, true, 0, false}},
    {"a ball of another colour in god mode changes nothing",
     [](RunScene& s, RoadObjects&) -> Collider& {
         return *s.RoadBall(2, GameObject::Create("4-moveball")).GetComponent<Collider>();
     },
     {0, 0, 0, 0, false, true, 0},
     [](RunScene&) { GSetting::IsGodMode = true; }},
    {"a ball of another colour while undead changes nothing",
     [](RunScene& s, RoadObjects&) -> Collider& {
         // In this kind of row a Body object stands between the row and the ball, so the owner is
         // two levels up, not one.
         GameObject& row = GameObject::Create("4-colorball");
         GameObject& body = GameObject::Create("Body", &row.transform());
         return *s.RoadBall(3, body).GetComponent<Collider>();
     },
     {0, 0, 0, 0, false, true, 0},
     [](RunScene& s) { s.ball->isUndead = true; }},
    {"a colour gate recolours the ball",
     [](RunScene&, RoadObjects& r) -> Collider& {
         Collider& gate = Tagged("5-colorgate", "ColorGate", GameObject::Create("Obstascle"));
         // Colour 2 comes first in the record and colour 0 second. The expected index 2 shows that
         // the ball takes the first entry and not its own colour again.
         r.records[&gate.gameObject()].listColor = {GSetting::ListColor[2], GSetting::ListColor[0]};
         return gate;
     },
     {0, 0, 0, 0, false, true, 2}},
    {"a white gate keeps the colour",
     [](RunScene&, RoadObjects&) -> Collider& { return Tagged("5-whitegate", "WhiteGate", GameObject::Create("Obstascle")); },
     {0, 0, 0, 0, false, true, 0}},
    {"gold counts when its parent is a coin",
     [](RunScene&, RoadObjects&) -> Collider& { return Tagged("Gold", "Gold", GameObject::Create("6-golditem")); },
     {0, 0, 1, 0, false, false, 0}},
    {"gold under anything else only bursts",
     [](RunScene&, RoadObjects&) -> Collider& { return Tagged("Gold", "Gold", GameObject::Create("6-other")); },
     {0, 0, 0, 0, false, true, 0}},
    {"a tracker behind a real ball that was not hit resets the combo",
     [](RunScene&, RoadObjects& r) -> Collider& {
         // Two AddScore(1) calls beforehand bring the score to 3 and the combo to 2, because the
         // second one counts double. The miss then sets the combo to 0 and leaves the score at 3.
         GameObject& owner = GameObject::Create("7-staticball");
         r.realUnearned[&owner] = true;
         return Tagged("Tracker", "MissStaticTracker", owner);
     },
     {3, 0, 0, 0, false, true, 0},
     [](RunScene& s) { s.game->AddScore(1), s.game->AddScore(1); }},
    {"a tracker behind an earned or fake ball keeps the combo",
     [](RunScene&, RoadObjects& r) -> Collider& {
         GameObject& owner = GameObject::Create("7-moveball");
         // An explicit false stands for a ball that was already earned or is fake, so the score of
         // 3 and the combo of 2 both survive.
         r.realUnearned[&owner] = false;
         return Tagged("Tracker", "MissMoveTracker", owner);
     },
     {3, 2, 0, 0, false, true, 0},
     [](RunScene& s) { s.game->AddScore(1), s.game->AddScore(1); }},
    {"a mystery box counts and clears its road's slot",
     [](RunScene&, RoadObjects& r) -> Collider& {
         GameObject& owner = GameObject::Create("8-mistery");
         // The box belongs to road 1. This row checks the count; the slot itself is checked in the
         // next test.
         r.boxes[&owner] = 1;
         return Tagged("Collider", "Mistery", owner);
     },
     {0, 0, 0, 1, false, true, 0},
     [](RunScene& s) { s.game->misteryBox = {true, true, true}; }},
    {"the end gate starts the end fade with endless mode off",
     [](RunScene&, RoadObjects&) -> Collider& { return Tagged("Gate", "EndGameObj", GameObject::Create("EndGate")); },
     {0, 0, 0, 0, true, true, 0}},
    {"the end gate does nothing with endless mode on",
     [](RunScene&, RoadObjects&) -> Collider& { return Tagged("Gate", "EndGameObj", GameObject::Create("EndGate")); },
     {0, 0, 0, 0, false, true, 0},
     [](RunScene&) { GSetting::IsDisableEndlessMode = false; }},
};

TEST(ContactJudging, GoesByTheOtherObjectsTag) {
    for (const JudgeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new scene per row resets the score, the combo and the god mode and endless mode flags,
        // so what one row's setup changes does not reach the next row.
        RunScene scene;
        RoadObjects roads;
        roads.Attach(*scene.ball);
        scene.StartRun();
        c.before(scene);
        Collider& other = c.build(scene, roads);
        scene.ball->OnTriggerEnter(other);
        const Outcome& e = c.expected;
        EXPECT_EQ(scene.game->totalScore, e.score);
        EXPECT_EQ(scene.game->combo, e.combo);
        EXPECT_EQ(scene.game->totalGold, e.gold);
        EXPECT_EQ(scene.game->misteryCount, e.mistery);
        EXPECT_EQ(scene.game->IsEnding(), e.ending);
        // This looks at the touched object itself and not at its parent, which may stay active
        // when the child is hidden.
        EXPECT_EQ(other.gameObject().activeSelf(), e.otherShown);
        EXPECT_EQ(PaletteIndex(scene.ball->currColor), e.colorIndex);
        // Nothing but a kill hides the ball.
        scene.Steps(2);
        // Read two steps after the contact, so that a change made in the following frames counts
        // as well.
        EXPECT_EQ(scene.ball->IsShown(), e.ballShown);
    }
}

// Covers what the table leaves open: which object is reported as earned and which box slot is
// cleared.
TEST(ContactJudging, ACollectedBallIsMarkedOnItsOwnerAndAClearedBoxSlotStaysCleared) {
    RunScene scene;
    RoadObjects roads;
    roads.Attach(*scene.ball);
    scene.StartRun();
    GameObject& row = GameObject::Create("9-colorball");
    GameObject& body = GameObject::Create("Body", &row.transform());
    scene.ball->OnTriggerEnter(*scene.RoadBall(0, body).GetComponent<Collider>());
    // The collider is on the ball under Body, yet the name reported is that of the row at the top.
    // Marking the ball or Body would fail here.
    EXPECT_EQ(roads.earned, std::vector<std::string>{"9-colorball"});

    GameObject& box = GameObject::Create("10-mistery");
    roads.boxes[&box] = 2;
    scene.game->misteryBox = {true, true, true};
    scene.ball->OnTriggerEnter(Tagged("Collider", "Mistery", box));
    // Box index 2 clears the third slot and leaves the other two as they were.
    EXPECT_EQ(scene.game->misteryBox, (std::array<bool, 3>{true, true, false}));
}

TEST(ContactJudging, AKillStopsTheBallAndTheCollider) {
    RunScene scene;
    scene.StartRun();
    scene.ball->OnTriggerEnter(*scene.RoadBall(1, GameObject::Create("3-staticball")).GetComponent<Collider>());
    // With the collider off, a dead ball causes no further contacts. Both forms of Revive below
    // need it on again, and their argument decides whether the ball comes back undead.
    EXPECT_FALSE(scene.sensor->enabled());
    EXPECT_FALSE(scene.game->isPlaying);
    scene.ball->Revive(false);
    EXPECT_TRUE(scene.sensor->enabled());
    EXPECT_FALSE(scene.ball->isUndead);
    scene.ball->Revive(true);
    EXPECT_TRUE(scene.ball->isUndead);
}

// With 3D balls faked by pictures, a road ball wears its colour's picture (front for standing
// balls, side for sliding ones) and the ball scores on it when that picture stands at its own
// colour's place in either list, and dies on any other.
TEST(ContactJudging, PictureBallsMatchByTheirPlaceInTheSkinsLists) {
    // The ball has colour 0, so the rows for colour 0 score in both views and those for 2 and 3
    // kill.
    const struct {
        const char* what;
        int colour;
        RoadObjectLayout::View view;
        bool scores;
    } cases[] = {
        {"a standing ball of the ball's colour", 0, RoadObjectLayout::View::Front, true},
        {"a sliding ball of the ball's colour", 0, RoadObjectLayout::View::Side, true},
        {"a standing ball of another colour", 2, RoadObjectLayout::View::Front, false},
        {"a sliding ball of another colour", 3, RoadObjectLayout::View::Side, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Close();
        // Set before the scene exists, because RunScene's constructor creates the configuration
        // component and runs its first frame.
        PlayerPrefs::SetInt("rc_ActiveBall3DFake", 1);
        {
            // The inner block ends the scene before the preferences are closed again below.
            RunScene scene;
            for (int k = 0; k < 4; ++k) {
                // The front and side pictures are separate objects for the same colour, so the
                // pointer comparison below also notices a picture taken from the wrong list.
                scene.support->sprBallF.push_back(std::make_shared<Texture>());
                scene.support->sprBallL.push_back(std::make_shared<Texture>());
            }
            scene.StartRun();
            GameObject& ball = scene.RoadBall(c.colour, GameObject::Create("4-staticball"));
            GameObject& flat = GameObject::Create("BallSprite", &ball.transform());
            flat.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
            // Has to come after the flat child is added, since it switches the model off and the
            // flat picture on.
            RoadObjectLayout::ApplyBallSkin(ball, c.colour, c.view);
            EXPECT_FALSE(ball.transform().GetChild(0).gameObject().activeSelf()) << "the model shows";
            EXPECT_TRUE(flat.activeSelf());
            const auto& pictures = c.view == RoadObjectLayout::View::Side ? scene.support->sprBallL : scene.support->sprBallF;
            EXPECT_EQ(flat.GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(), pictures[c.colour]);
            scene.ball->OnTriggerEnter(*ball.GetComponent<Collider>());
            EXPECT_EQ(scene.game->totalScore, c.scores ? 1 : 0);
            EXPECT_EQ(scene.game->IsEnding(), !c.scores);
        }
        PlayerPrefs::Close();
    }
}

// A note of the music event is taken off the run's list of notes when the ball meets it, counted
// (in the run and in the event's counter), and goes a second later.
TEST(ContactJudging, AMetNoteLeavesTheRunsListIsCountedAndGoes) {
    RunScene scene;
    GameObject::Create("AchievementData").AddComponent<AchievementData>();
    scene.StartRun();
    // The counter may already hold a value, so the test compares the difference and not an
    // absolute number.
    const int notesBefore = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    GameObject& note = GameObject::Create("Note");
    note.SetTag("NoteEvent");
    Collider& collider = note.AddComponent<Collider>();
    GameObject& other = GameObject::Create("OtherNote");
    // The second note is there to show that the met one alone is taken out and that the list is
    // not simply emptied.
    scene.run->allNotes = {Handle<GameObject>(&note), Handle<GameObject>(&other)};
    scene.ball->OnTriggerEnter(collider);
    ASSERT_EQ(scene.run->allNotes.size(), 1u);
    EXPECT_EQ(scene.run->allNotes[0].get(), &other);
    EXPECT_EQ(scene.game->noteCount, 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), notesBefore + 1) << "the music event's counter";
    // 1.1 s is 55 steps, just past the one second for which a met note stays. The object is gone
    // after that, and the list still holds the other note.
    scene.Seconds(1.1);
    EXPECT_EQ(scene.run->allNotes[0].get(), &other);
    EXPECT_EQ(GameObject::Find("Note"), nullptr);
}

TEST(GateHop, LastsLongerInTheFirstPassThanInFasterRounds) {
    const struct {
        int round;
        // Round 2 with an increase of 0.2 runs at 1 + 2 * 0.2 = 1.4 times the speed, so the phase
        // shrinks from 0.08 s to about 0.057 s.
        float firstPhase;
    } cases[] = {{0, 0.08f}, {2, 0.08f / 1.4f}};
    for (const auto& c : cases) {
        RunScene scene;
        scene.run->currSpeedStep = c.round;
        scene.run->speedIncrease = 0.2f;
        scene.ball->BlockJump();
        // The hop rises from 1 to 4 over the first phase, so its height after one step tells the length.
        scene.Steps(1);
        const float y = scene.ball->transform().localPosition().y;
        // One step is a quarter of the phase in round 0, giving 1 + 3 * 0.25 = 1.75. In round 2 it
        // is 0.35 of the phase, giving 2.05. The cap at 1 keeps the expected height at 4 if a
        // phase were shorter than a step.
        EXPECT_NEAR(y, 1.0f + 3.0f * std::min(1.0f, 0.02f / c.firstPhase), 1e-3f) << c.round;
        scene.Seconds(1.0);
        // A second is longer than the hop in both rounds, and the ball must land exactly at its
        // resting height so that repeated hops do not add up an offset.
        EXPECT_FLOAT_EQ(scene.ball->transform().localPosition().y, 1.0f);
    }
}

// The axis type is not the axis of the turn: X turns about z, Y about x and Z about y. The
// direction sets the sign, as the two X rows show.
TEST(RotateObject, TurnsAboutItsAxisInItsDirection) {
    const struct {
        RotateObject::AxisType axis;
        RotateObject::RotateType type;
        glm::vec3 axisOfTurn;
    } cases[] = {{RotateObject::AxisType::X, RotateObject::RotateType::RIGHT, {0, 0, -1}},
                 {RotateObject::AxisType::X, RotateObject::RotateType::LEFT, {0, 0, 1}},
                 {RotateObject::AxisType::Y, RotateObject::RotateType::RIGHT, {1, 0, 0}},
                 {RotateObject::AxisType::Z, RotateObject::RotateType::LEFT, {0, -1, 0}}};
    for (const auto& c : cases) {
        Engine engine;
        GameObject& o = GameObject::Create("Spinner");
        RotateObject& spin = o.AddComponent<RotateObject>();
        spin.axisType = c.axis;
        spin.rotateType = c.type;
        spin.rotateSpeed = 50.0f;
        engine.Frame(0.02);
        // One step of 0.02 s at 50 degrees a second is one degree.
        const glm::quat expected = glm::angleAxis(glm::radians(1.0f), c.axisOfTurn);
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // tolerance is tight enough to notice a missing turn: the dot product would then be
        // cos(0.5°), about 0.99996, which is off by nearly four times the limit.
        EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1.0f, 1e-5f);
    }
}

} // namespace


namespace {

TEST(BallBasic, KeepsTheOverlayInFrontOfTheBallTowardsTheCamera) {
    runrig::RunScene scene;
    GameObject& roadBall = GameObject::Create("Ball");
    roadBall.transform().SetPosition(glm::vec3(2.0f, 1.0f, 40.0f));
    // The overlay is created before the component is added, so it is already there when BallBasic
    // first runs.
    GameObject& overlay = GameObject::Create("UVFake", &roadBall.transform());
    roadBall.AddComponent<BallBasic>();
    scene.Steps(1);
    // Worked out after the step from the positions as they then stand, so the expected point uses
    // the same camera and ball places as the result.
    const glm::vec3 toCamera = glm::normalize(scene.camera->transform().position() - roadBall.transform().position());
    // The overlay sits 1.5 units from the ball's centre on the line to the camera, whatever the
    // direction. A fixed offset along one axis would miss this point, because the ball is off to
    // the side.
    EXPECT_NEAR(glm::distance(overlay.transform().position(), roadBall.transform().position() + toCamera * 1.5f), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(scene.camera->fieldOfView(), 50.0f);
}

} // namespace
