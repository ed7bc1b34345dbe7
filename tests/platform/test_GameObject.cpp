/*
 * Drives a small engine frame by frame and compares an ordered log of lifecycle callbacks, so a
 * missing, extra or misplaced call fails. Objects come from static calls on GameObject, which take
 * no engine argument and need the fixture's engine to exist first. Recorder components append
 * "name.Callback" lines to the log, and clearing it between steps isolates what one action caused.
 * Waking, enabling and disabling show up at once, while starts, updates and the callbacks of
 * destruction need a call to engine.Frame. Handles stand in for references wherever a test looks
 * at something after the frame that destroyed it.
 */
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneManager.h"

namespace {

using enginetest::kFrame;
using enginetest::Recorder;
using Log = std::vector<std::string>;

class GameObjectTest : public ::testing::Test {
protected:
    Log log;  // outlives the engine, whose shutdown still logs OnDisable/OnDestroy
    // Must stay declared below log: members are destroyed in reverse order, so swapping the two
    // would leave the Recorders writing through a dangling pointer during shutdown.
    Engine engine;
};

TEST_F(GameObjectTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& o = GameObject::Create("A");
    o.AddComponent<Recorder>(&log, "a");
    // Adding a component to an active object runs Awake and OnEnable before AddComponent returns,
    // so no frame is needed here.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    log.clear();
    engine.Frame(kFrame);  // 1/60 s: no fixed step yet
    // The clock stands at 0.0167 s, short of the 0.02 step, so FixedUpdate is absent. After the
    // next frame it stands at 0.0333 s, past 0.02 but not yet at 0.04, which gives exactly one.
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    engine.Frame(kFrame);  // 2/60 s: one fixed step (0.02) is due
    EXPECT_EQ(log, (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(GameObjectTest, InactiveObjectWaitsForAwakeUntilActivated) {
    GameObject& parent = GameObject::Create("P");
    // The parent is switched off before the component is added. Were it still active, AddComponent
    // would run Awake at once and there would be nothing left to wait for.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Recorder>(&log, "c");
    engine.Frame(kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays on while its effective state is off, which is why reactivating
    // the parent alone is enough to wake it.
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    // No frame runs between the switch and this check: the callbacks happen inside SetActive.
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (Log{"c.OnDisable"}));
    log.clear();
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.OnEnable"})) << "Awake runs once";
}

TEST_F(GameObjectTest, DisabledComponentGetsNoCallbacksAndStartsWhenEnabled) {
    GameObject& o = GameObject::Create("A");
    auto& r = o.AddComponent<Recorder>(&log, "a");
    r.SetEnabled(false);
    // Awake and OnEnable were already logged when the component was added to an active object, so
    // they are dropped before the quiet frames are checked.
    log.clear();
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    EXPECT_EQ(log, (Log{"a.OnEnable"}));
    engine.Frame(kFrame);
    // This is the third frame, at 0.05 s, so the step at 0.04 is due in it. Start was held back
    // through the two disabled frames and comes before that FixedUpdate, not just before Update.
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(GameObjectTest, UpdatesRunInTreeOrder) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    // Components are added in the order a1, b, a, which differs from the expected a, a1, b. An
    // engine that called them in order of creation would fail here.
    GameObject::Create("A1", &a.transform()).AddComponent<Recorder>(&log, "a1");
    b.AddComponent<Recorder>(&log, "b");
    a.AddComponent<Recorder>(&log, "a");
    // The first frame uses up the Start calls and moves the clock to 0.0167 s, so the second one
    // holds a fixed step and nothing but update callbacks.
    engine.Frame(kFrame);
    log.clear();
    engine.Frame(kFrame);
    // A parent comes before its children and a whole branch before the next root. One phase
    // finishes for the entire tree before the next phase begins.
    EXPECT_EQ(log, (Log{"a.FixedUpdate", "a1.FixedUpdate", "b.FixedUpdate", "a.Update", "a1.Update", "b.Update",
                        "a.LateUpdate", "a1.LateUpdate", "b.LateUpdate"}));
}

TEST_F(GameObjectTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject& parent = GameObject::Create("P");
    parent.AddComponent<Recorder>(&log, "p");
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Recorder>(&log, "c");
    // Taken while both objects live. After the destroying frame the references parent and child
    // dangle, and the handles are what can still be asked.
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(child.GetComponent<Recorder>());
    engine.Frame(kFrame);
    log.clear();

    GameObject::Destroy(parent);
    EXPECT_TRUE(hp && hc && hr) << "still alive until the frame ends";
    // Destroy was given the parent alone, yet the child already reports it.
    EXPECT_TRUE(child.isDestroying());
    engine.Frame(kFrame);
    // Objects marked before the frame get no update in it, although a fixed step is due at 0.0333
    // s. Every OnDisable precedes the first OnDestroy, parent first, so a component being disabled
    // can still count on the others not having had OnDestroy.
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(GameObject::Find("P"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0);
}

TEST_F(GameObjectTest, AChildMovedOutOfADestroyedParentLivesOn) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Recorder>(&log, "c");
    GameObject::Destroy(parent);
    EXPECT_TRUE(child.isDestroying());
    // The child was condemned through its parent and not by a mark of its own, so leaving the
    // parent before the next frame is enough to save it.
    child.transform().SetParent(nullptr);
    EXPECT_FALSE(child.isDestroying());
    log.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(GameObject::Find("P"), nullptr);
    EXPECT_EQ(GameObject::Find("C"), &child);
    // A single frame reaches 0.0167 s, hence no FixedUpdate. The absence of OnDisable shows that
    // the move between two active places went unnoticed by the component.
    EXPECT_EQ(log, (Log{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(GameObjectTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = GameObject::Create("A");
    auto& r = o.AddComponent<Recorder>(&log, "a");
    Handle<Recorder> h(r);
    Component::Destroy(r);
    // Lookup drops the component as soon as it is marked, whereas the handle is checked for
    // emptiness after the frame has carried out the removal.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    engine.Frame(kFrame);
    EXPECT_FALSE(h);
    EXPECT_EQ(o.componentCount(), 0);
    // The log is not cleared in this test, so it holds the component's whole life. There is no
    // Start because the mark came before the first frame.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Destroying itself in Awake: the object never starts or updates, and OnDestroy still runs.
class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    void Awake() override {
        // Called before Destroy so that "a.Awake" is logged through the base class, as for a plain
        // Recorder.
        Recorder::Awake();
        Destroy(gameObject());
    }
};

TEST_F(GameObjectTest, ObjectDestroyedInAwakeNeverStarts) {
    GameObject::Create("A").AddComponent<SelfDestroyer>(&log, "a");
    engine.Frame(kFrame);
    // OnEnable still follows Awake because Destroy merely marks the object. Teardown waits for the
    // frame, so the component is intact when its own Awake returns.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Creates an object from inside Update, while the engine is busy going through the components that
// need calling. The log pointer must be set before the first frame, since Update hands it to the
// new Recorder.
class Spawner : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Update() override {
        // Without this guard the second frame would spawn another object and add a second pair of
        // Awake and OnEnable lines to the log.
        if (spawned) return;
        spawned = true;
        GameObject::Create("Spawned").AddComponent<Recorder>(log, "s");
    }
    bool spawned = false;
};

TEST_F(GameObjectTest, ObjectMadeDuringUpdateStartsNextFrame) {
    GameObject::Create("A").AddComponent<Spawner>().log = &log;
    engine.Frame(kFrame);
    // The new object wakes on the spot, but the frame in progress gives it neither Start nor the
    // LateUpdate that is still to come.
    EXPECT_EQ(log, (Log{"s.Awake", "s.OnEnable"}));
    engine.Frame(kFrame);
    EXPECT_EQ(log, (Log{"s.Awake", "s.OnEnable", "s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(GameObjectTest, FindByNameAndPath) {
    GameObject& popup = GameObject::Create("Popup");
    GameObject& window = GameObject::Create("Window", &popup.transform());
    GameObject& close = GameObject::Create("0.BtnClose", &window.transform());
    GameObject& hidden = GameObject::Create("Hidden", &window.transform());
    hidden.SetActive(false);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A path without a leading slash may begin at any depth, so "Window/0.BtnClose" matches
    // although Window sits under Popup. With the slash the first name has to be a root, and the
    // dot in "0.BtnClose" is an ordinary character.
    const Case cases[] = {
        {"Popup", &popup},
        {"Window/0.BtnClose", &close},
        {"Popup/Window/0.BtnClose", &close},
        {"/Popup/Window", &window},
        {"/Window", nullptr},  // a leading slash asks for a root
        {"0.BtnClose", &close},
        {"Window/Missing", nullptr},
        {"Window/Hidden", nullptr},  // inactive objects are not found
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(GameObject::Find(c.path), c.expected) << c.path;

    EXPECT_EQ(popup.transform().Find("Window/Hidden"), &hidden.transform()) << "child lookup sees inactive ones";
    // Passing true brings inactive objects into the search that returned null for the same path
    // above.
    EXPECT_EQ(engine.Find("Window/Hidden", true), &hidden);
    EXPECT_EQ(close.transform().path(), "Popup/Window/0.BtnClose");
}

TEST_F(GameObjectTest, GetComponentFamily) {
    struct Base : Component {};
    struct Derived : Base {};
    GameObject& root = GameObject::Create("R");
    GameObject& child = GameObject::Create("C", &root.transform());
    // The child's component is added before the root's. The expected list {&b, &d} further down
    // therefore shows tree order, not order of creation.
    auto& d = child.AddComponent<Derived>();
    auto& b = root.AddComponent<Base>();
    EXPECT_EQ(child.GetComponent<Base>(), &d) << "found by a base type";
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), &d);
    // The upward search begins at the object itself, so the child's own component wins over the
    // Base on its parent.
    EXPECT_EQ(child.GetComponentInParent<Base>(), &d);
    EXPECT_EQ(root.GetComponentsInChildren<Base>().size(), 2u);
    // Asking a component searches the object it sits on, and the component can find itself.
    EXPECT_EQ(d.GetComponent<Derived>(), &d);
    EXPECT_EQ(GameObject::FindObjectOfType<Derived>(), &d);
    EXPECT_EQ(GameObject::FindObjectsOfType<Base>(), (std::vector<Base*>{&b, &d}));
    child.SetActive(false);
    // Inactive objects are left out by default, and the true argument in the next line brings them
    // back. The search through children below follows the same rule.
    EXPECT_EQ(GameObject::FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Derived>(true), &d);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(true), &d);
}

TEST_F(GameObjectTest, HandlesCompareAndConvert) {
    GameObject& o = GameObject::Create("A");
    auto& r = o.AddComponent<Recorder>(&log, "a");
    Handle<Recorder> hr(r);
    // A handle converts to one of a base type implicitly; going back down needs the explicit As.
    Handle<Component> hc = hr;
    EXPECT_TRUE(hc == hr.get());
    EXPECT_EQ(hc.As<Recorder>().get(), &r);
    Handle<Recorder> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    GameObject::Destroy(o);
    engine.Frame(kFrame);
    EXPECT_FALSE(hc);
    EXPECT_TRUE(hr == empty) << "a dead handle equals an empty one";
}

// A component that points at a child: copying the tree must point the copy at the copy's child.
class Linker : public Component {
public:
    Handle<GameObject> target;
    Handle<GameObject> outside;
    int value = 0;
    // The copied component starts out with the original's handles, so target still names the
    // original's child until Remap swaps it for that child's copy. outside is not remapped and
    // goes on naming the same object.
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};

TEST_F(GameObjectTest, InstantiateCopiesTreeSettingsAndRemapsInnerReferences) {
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    GameObject& original = GameObject::Create("Row");
    original.SetTag("Row");
    original.transform().SetLocalPosition({1, 2, 3});
    original.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& label = GameObject::Create("Label", &original.transform());
    // Switched off so that the copy can prove it took over the child's own flag and not a default
    // of active.
    label.SetActive(false);
    auto& link = original.AddComponent<Linker>();
    link.target = label;
    link.outside = elsewhere;
    link.value = 7;

    GameObject& copy = Component::Instantiate(original);
    EXPECT_EQ(copy.name(), "Row(Clone)");
    EXPECT_EQ(copy.tag(), "Row");
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().localEulerAngles(), glm::vec3(0, 90, 0));
    // The child is found under its plain name: the "(Clone)" suffix goes to the top of the copied
    // tree. This lookup also works on the inactive label.
    Transform* copiedLabel = copy.transform().Find("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_FALSE(copiedLabel->gameObject().activeSelf());
    auto* copiedLink = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_NE(copiedLink, &link);
    EXPECT_EQ(copiedLink->value, 7);
    EXPECT_EQ(copiedLink->target.get(), &copiedLabel->gameObject());
    EXPECT_EQ(copiedLink->outside.get(), &elsewhere);
}

// A template reference to the object itself or to one of its parents makes a copy inside the
// original: the copy holds the tree as it was before, once.
TEST_F(GameObjectTest, ACopyPlacedInsideItsOwnOriginalCopiesTheTreeAsItWas) {
    for (const char* under : {"Root", "Root/A", "Root/A/B"}) {
        SCOPED_TRACE(under);
        GameObject& root = GameObject::Create("Root");
        GameObject& a = GameObject::Create("A", &root.transform());
        GameObject::Create("B", &a.transform());
        GameObject::Create("C", &root.transform());
        const std::string below = std::string(under).substr(4); // "", "/A" or "/A/B"
        // The search is relative to root, so the slash is cut off and "/A/B" becomes "A/B". The
        // empty case is handled apart because substr(1) on an empty string throws.
        Transform* parent = below.empty() ? &root.transform() : root.transform().Find(below.substr(1));
        ASSERT_NE(parent, nullptr);
        const int before = parent->childCount();

        GameObject& copy = Component::Instantiate(root, parent);
        EXPECT_EQ(&copy.transform().parent()->gameObject(), &parent->gameObject());
        EXPECT_EQ(parent->childCount(), before + 1);
        // Root had two children, A and C. With the copy placed directly under Root, a copier that
        // read the child list while adding to it would count the copy as a third.
        ASSERT_EQ(copy.transform().childCount(), 2);
        EXPECT_NE(copy.transform().Find("A/B"), nullptr);
        EXPECT_NE(copy.transform().Find("C"), nullptr);
        // These two lines cover the deeper placements: B had no children and A had one before the
        // copy went in, and the copied tree must show those counts.
        EXPECT_EQ(copy.transform().Find("A/B")->childCount(), 0);
        EXPECT_EQ(copy.transform().Find("A")->childCount(), 1);
        // The copy lies inside root and goes with it. The frame carries the destruction out, so
        // the next round does not start with leftovers.
        Component::Destroy(root);
        engine.Frame(kFrame);
    }
}

TEST_F(GameObjectTest, SiblingOrderCanBeChanged) {
    GameObject& p = GameObject::Create("P");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &p.transform());
    Transform& c = *p.transform().Find("c");
    // The order runs from a, b, c to c, a, b, then back to a, b, c after SetAsLastSibling. Moving
    // the first child to index 1 at the end gives b, a, c.
    c.SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0).gameObject().name(), "c");
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    c.SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(2).gameObject().name(), "c");
    p.transform().GetChild(0).SetSiblingIndex(1);
    EXPECT_EQ(p.transform().GetChild(0).gameObject().name(), "b");
}

TEST_F(GameObjectTest, MovingUnderAnInactiveParentDisables) {
    GameObject& off = GameObject::Create("Off");
    off.SetActive(false);
    GameObject& o = GameObject::Create("O");
    o.AddComponent<Recorder>(&log, "o");
    log.clear();
    // The object's own flag is untouched; the inactive parent alone makes it inactive, and
    // OnDisable fires inside SetParent.
    o.transform().SetParent(&off.transform());
    EXPECT_EQ(log, (Log{"o.OnDisable"}));
    o.transform().SetParent(nullptr);
    EXPECT_EQ(log, (Log{"o.OnDisable", "o.OnEnable"}));
    // An object returned to the top level goes to the end of the list of roots.
    EXPECT_EQ(engine.roots().back().get(), &o);
}

TEST_F(GameObjectTest, CannotBeMovedUnderItsOwnChild) {
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    p.transform().SetParent(&c.transform());
    // The refused move leaves both links as they were. Accepting it would close a loop in which a
    // walk up the parents has no end.
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
}

} // namespace

namespace {

// The list of components that get the frame's callbacks is kept between frames; every change
// that could add, remove or reorder one shows in the very next frame.
TEST_F(GameObjectTest, UpdateOrderFollowsEveryTreeChangeOnTheNextFrame) {
    GameObject& p = GameObject::Create("P");
    GameObject& q = GameObject::Create("Q");
    Recorder* r[3];
    int n = 0;
    for (const char* name : {"a", "b", "c"}) r[n++] = &GameObject::Create(name, &p.transform()).AddComponent<Recorder>(&log, name);
    // Runs one frame and boils the log down to the names of those updated, so "c.Update",
    // "a.Update", "b.Update" become "cab". Lines such as "a.FixedUpdate" do not match because
    // ".Update" includes the dot.
    auto updates = [&] {
        log.clear();
        engine.Frame(kFrame);
        std::string order;
        for (const auto& line : log) {
            if (line.ends_with(".Update")) order += line.substr(0, line.find('.'));
        }
        return order;
    };
    GameObject* d = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::string order;
    };
    // The rows build on one another and must stay in this order. After "cab", moving a under Q
    // leaves c and b under P and gives "cba"; putting Q first then gives "acb". Switching P off
    // silences c and b but not a, which lives under Q by then.
    const Change changes[] = {
        {"nothing", [] {}, "abc"},
        {"sibling order", [&] { r[2]->transform().SetAsFirstSibling(); }, "cab"},
        {"moved to a later root", [&] { r[0]->transform().SetParent(&q.transform()); }, "cba"},
        {"root order", [&] { q.transform().SetAsFirstSibling(); }, "acb"},
        {"disabled", [&] { r[1]->SetEnabled(false); }, "ac"},
        {"enabled again", [&] { r[1]->SetEnabled(true); }, "acb"},
        {"parent deactivated", [&] { p.SetActive(false); }, "a"},
        {"parent active again", [&] { p.SetActive(true); }, "acb"},
        {"new object", [&] { d = &GameObject::Create("d", &p.transform()); d->AddComponent<Recorder>(&log, "d"); }, "acbd"},
        {"destroyed", [&] { EngineObject::Destroy(*r[2]); }, "abd"},
        {"nothing again", [] {}, "abd"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        engine.Frame(kFrame);  // the frame of the change (starts, destroys)
        EXPECT_EQ(updates(), change.order);
    }
}

} // namespace
