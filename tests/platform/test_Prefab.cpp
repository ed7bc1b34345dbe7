/*
 * Builds object trees from JSON templates written to a temporary asset folder and checks the
 * objects, settings, references and log lines that result. The fixture registers two component
 * types and points the resources at that folder; a test then loads a template by path without its
 * extension and instantiates it. While building, each component's Load reads its own JSON node and
 * asks the resolver for the objects it refers to, before Awake runs. The later tests cover
 * damaged, nested and endlessly self-placing templates, and how resource paths are looked up.
 */
#include "platform/engine/Prefab.h"

#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/PrefabBuilder.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Resources.h"

namespace {

using enginetest::kFrame;
using enginetest::LogCapture;
using enginetest::TempDir;

struct Label : Component {
    void Load(const PrefabNode& node, Resolver&) override { size = node.GetInt("size"); }
    int size = 0;
};

// Reads one of each kind of setting, and a reference, and notes whether its settings were there
// by the time it woke.
class Notice : public Component {
public:
    void Load(const PrefabNode& node, Resolver& resolver) override {
        animate = node.GetString("animate");
        // The fallbacks 1 and -1 differ from the members' initial 0, so a missing setting can be
        // told from a Load that never ran.
        moveTime = node.GetFloat("moveTime", 1.0f);
        hasBtnClose = node.GetBool("hasBtnClose");
        count = node.GetInt("count", -1);
        offset = node.GetVec3("offset");
        // The reference names an object; asking for a Label picks that component on it. The handle
        // is kept as one to the base class.
        message = resolver.GetHandle<Label>(node, "lbMessage");
        window = resolver.Object(node, "window");
        self = resolver.Object(node, "self");
    }
    // Works only for templates that give a non-empty animate, since an empty string is also the
    // state before Load.
    void Awake() override { loadedBeforeAwake = !animate.empty(); }

    std::string animate;
    float moveTime = 0;
    bool hasBtnClose = false;
    int count = 0;
    glm::vec3 offset{0};
    Handle<Component> message;
    GameObject* window = nullptr;
    GameObject* self = nullptr;
    bool loadedBeforeAwake = false;
};


// A reference starts with @ and gives a path of child names, here from the object that holds the
// Notice; a bare @ means that object itself. The child 0.BtnClose starts inactive.
constexpr const char* kNotice = R"({
  "name": "NoticeMessage", "tag": "Popup",
  "components": [ { "type": "Notice", "animate": "SLIDEDOWN", "hasBtnClose": true, "moveTime": 0.2,
                    "count": 3, "offset": [1, 2, 3], "lbMessage": "@Window/2.Message", "window": "@Window", "self": "@" } ],
  "children": [ { "name": "Window", "transform": { "position": [0, 5, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
                  "children": [ { "name": "2.Message", "components": [ { "type": "Label", "size": 56 } ] },
                                { "name": "0.BtnClose", "active": false } ] } ] })";

class PrefabTest : public ::testing::Test {
protected:
    // The type names in the JSON are looked up in the registry, so both types must be registered
    // before a test instantiates anything.
    PrefabTest() {
        engine.registry().Register<Notice>("Notice");
        engine.registry().Register<Label>("Label");
        engine.resources().SetRoot(assets.str());
        assets.Write("Prefabs/Popup/NoticeMessage.json", kNotice);
    }
    // Declared before the engine, so it is destroyed after it and the asset folder outlasts
    // everything that may read from it.
    TempDir assets;
    Engine engine;
};

TEST_F(PrefabTest, InstantiateBuildsTheTreeReadsSettingsAndResolvesReferences) {
    auto prefab = Resources::LoadPrefab("Prefabs/Popup/NoticeMessage");
    ASSERT_TRUE(prefab);
    GameObject* root = Component::Instantiate(prefab.get());
    ASSERT_NE(root, nullptr);
    // An instance takes its template's name with (Clone) added; the children keep their plain
    // names.
    EXPECT_EQ(root->name(), "NoticeMessage(Clone)");
    EXPECT_EQ(root->tag(), "Popup");
    auto* notice = root->GetComponent<Notice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->loadedBeforeAwake) << "settings are read before Awake";
    EXPECT_EQ(notice->animate, "SLIDEDOWN");
    EXPECT_FLOAT_EQ(notice->moveTime, 0.2f);
    EXPECT_TRUE(notice->hasBtnClose);
    EXPECT_EQ(notice->count, 3);
    EXPECT_EQ(notice->offset, glm::vec3(1, 2, 3));
    // Slashes separate the levels of the path, while the dot is just part of a child's name.
    Transform* message = root->transform().Find("Window/2.Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(notice->message.get(), message->gameObject().GetComponent<Label>());
    EXPECT_EQ(message->gameObject().GetComponent<Label>()->size, 56);
    EXPECT_EQ(notice->window, &root->transform().Find("Window")->gameObject());
    EXPECT_EQ(notice->self, root);
    Transform& window = *root->transform().Find("Window");
    EXPECT_EQ(window.localPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(window.localEulerAngles(), glm::vec3(0, 90, 0));
    EXPECT_EQ(window.localScale(), glm::vec3(2, 2, 2));
    // Find reaches the child although it is inactive.
    EXPECT_FALSE(root->transform().Find("Window/0.BtnClose")->gameObject().activeSelf());

    // References must resolve inside the new tree. If they were resolved once per template, both
    // notices would share one label.
    GameObject* second = Component::Instantiate(Resources::LoadPrefab("Prefabs/Popup/NoticeMessage").get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetComponent<Notice>()->message.get(), notice->message.get()) << "each instance its own";
}

TEST_F(PrefabTest, DamagedTemplatesAreLoggedAndBuildWhatTheyCan) {
    struct Case {
        const char* name;
        const char* text;
        bool builds;
        const char* logged;
    };
    // The first two texts give no object at all. The others lose only the faulty part: the unknown
    // component, the bad setting, the dangling reference or the child that is not an object.
    const Case cases[] = {
        {"NotJson", "{ \"name\": ", false, "is not valid JSON"},
        {"Scalar", "42", false, "holds no object"},
        {"UnknownType", R"({"name":"A","components":[{"type":"Nope"}]})", true, "unknown component type \"Nope\""},
        {"WrongSetting", R"({"name":"A","components":[{"type":"Notice","moveTime":"fast","animate":"X"}]})", true,
         "\"moveTime\" is not a number"},
        {"BadReference", R"({"name":"A","components":[{"type":"Notice","window":"@Missing","animate":"X"}]})", true,
         "nothing at @Missing"},
        {"ChildrenNotObjects", R"({"name":"A","children":[1]})", true, "is not a JSON object"},
    };
    for (const auto& c : cases) {
        assets.Write(std::string("Prefabs/") + c.name + ".json", c.text);
        // A new capture for each case, so that its line is counted apart from those of earlier
        // cases.
        LogCapture log;
        auto prefab = Resources::LoadPrefab(std::string("Prefabs/") + c.name);
        GameObject* built = prefab ? prefab->Instantiate() : nullptr;
        EXPECT_EQ(built != nullptr, c.builds) << c.name;
        EXPECT_EQ(log.Count(c.logged), 1) << c.name;
        // Only WrongSetting and BadReference produce a Notice. The first has a moveTime of the
        // wrong type and the second has none, and both must end at the default of 1.
        if (auto* n = built ? built->GetComponent<Notice>() : nullptr) {
            EXPECT_FLOAT_EQ(n->moveTime, 1.0f) << "default kept";
            EXPECT_EQ(n->window, nullptr);
        }
    }
}

TEST_F(PrefabTest, NestedTemplatesAndObjectKeys) {
    assets.Write("Prefabs/Row.json", R"({"name":"Row","children":[{"name":"Title","components":[{"type":"Label","size":9}]}]})");
    // A placement may give its own name and transform, which take the place of those in the placed
    // template.
    assets.Write("Prefabs/List.json", R"({"name":"List","rect":{"w":3},"children":[
        {"prefab":"Prefabs/Row","name":"Row0","transform":{"position":[0,1,0]}},
        {"prefab":"Prefabs/Row","name":"Row1"}]})");
    int rects = 0;
    // The handler receives the value of the rect key as its node, so w is read directly and rects
    // becomes 3. The object it receives is the one being built, as the layer shows.
    engine.registry().RegisterObjectKey("rect", [&](GameObject& o, const PrefabNode& n, Resolver&) {
        rects += n.GetInt("w");
        o.SetLayer(5);
    });
    GameObject* list = Component::Instantiate(Resources::LoadPrefab("Prefabs/List").get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rects, 3);
    EXPECT_EQ(list->layer(), 5);
    // The rows are found under the names given where they are placed, with the children of the Row
    // template below them.
    ASSERT_NE(list->transform().Find("Row0/Title"), nullptr);
    ASSERT_NE(list->transform().Find("Row1/Title"), nullptr);
    EXPECT_EQ(list->transform().Find("Row0")->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(list->transform().Find("Row1/Title")->gameObject().GetComponent<Label>()->size, 9);
}

TEST_F(PrefabTest, TemplateThatPlacesItselfStops) {
    assets.Write("Prefabs/Loop.json", R"({"name":"Loop","children":[{"prefab":"Prefabs/Loop"}]})");
    LogCapture log;
    GameObject* loop = Component::Instantiate(Resources::LoadPrefab("Prefabs/Loop").get());
    // The levels built before the limit are kept, so the caller still gets an object.
    EXPECT_NE(loop, nullptr);
    EXPECT_EQ(log.Count("nested too deep"), 1);
}

// Templates that place themselves more than once, or each other, stop at a bound on the objects
// and the depth of one expansion, with one line in the log however many copies were refused.
TEST_F(PrefabTest, TemplatesThatMultiplyOrPlaceEachOtherStopWithOneLine) {
    // Each level has four times as many objects as the one above: seven levels hold 5461 and eight
    // would hold 21845, so the count soon passes any reasonable bound.
    assets.Write("Prefabs/Four.json", R"({"name":"Four","children":[{"prefab":"Prefabs/Four"},
        {"prefab":"Prefabs/Four"},{"prefab":"Prefabs/Four"},{"prefab":"Prefabs/Four"}]})");
    // Neither template adds anything besides a placement of the other, so no level ever yields an
    // object to keep.
    assets.Write("Prefabs/Ping.json", R"({"prefab":"Prefabs/Pong"})");
    assets.Write("Prefabs/Pong.json", R"({"prefab":"Prefabs/Ping"})");
    {
        LogCapture log;
        GameObject* four = Component::Instantiate(Resources::LoadPrefab("Prefabs/Four").get());
        ASSERT_NE(four, nullptr);
        int count = 0;
        const std::function<void(const Transform&)> walk = [&](const Transform& t) {
            ++count;
            for (int i = 0; i < t.childCount(); ++i) walk(t.GetChild(i));
        };
        walk(four->transform());
        EXPECT_LE(count, PrefabBuilder::kMaxObjects);
        // The lower bound shows that the tree was filled to at least half the allowance, not
        // dropped as a whole once the limit was met.
        EXPECT_GT(count, PrefabBuilder::kMaxObjects / 2);
        EXPECT_EQ(log.Count("Template"), 1);
    }
    {
        // Shallow but wide: 200 placements of a template of 100 objects.
        std::string leaf = R"({"name":"Leaf","children":[)", wide = R"({"name":"Wide","children":[)";
        // The comma goes before every entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 100; ++i) leaf += std::string(i ? "," : "") + R"({"name":"x"})";
        // Each placement brings the leaf and its 100 children, 101 objects, so the full tree would
        // be 1 + 200 * 101 = 20201, about twice the bound.
        for (int i = 0; i < 200; ++i) wide += std::string(i ? "," : "") + R"({"prefab":"Prefabs/Leaf"})";
        assets.Write("Prefabs/Leaf.json", leaf + "]}");
        assets.Write("Prefabs/Wide.json", wide + "]}");
        LogCapture log;
        GameObject* built = Component::Instantiate(Resources::LoadPrefab("Prefabs/Wide").get());
        ASSERT_NE(built, nullptr);
        int count = 0;
        // Two levels below the root are all there is, so each leaf is counted with its direct
        // children and the root is added in the check below.
        for (int i = 0; i < built->transform().childCount(); ++i) count += 1 + built->transform().GetChild(i).childCount();
        EXPECT_EQ(count + 1, PrefabBuilder::kMaxObjects);
        EXPECT_EQ(log.Count("more than 10000 objects; the rest is left out"), 1);
        // Together with the check above, this means that the one line about the bound is the only
        // one logged about a template.
        EXPECT_EQ(log.Count("Template"), 1);
    }
    {
        LogCapture log;
        // Unlike the self-placing template above, this pair leaves nothing built, so the result is
        // null.
        EXPECT_EQ(Component::Instantiate(Resources::LoadPrefab("Prefabs/Ping").get()), nullptr);
        EXPECT_EQ(log.Count("nested too deep"), 1);
        EXPECT_EQ(log.Count("Template"), 1);
    }
}

TEST_F(PrefabTest, ResourcesResolveByTypeAndStayInsideTheAssets) {
    assets.Write("Localization.csv", "key,en\n");
    assets.Write("Tables/songs.json", "[]");
    assets.Write("Textures/SkyBox/3_front.png", "png");
    assets.Write("Sounds/click.wav", "wav");
    assets.Write("Materials/Road/Road_0.json", "{}");
    // Written one level above the asset root, so that the refusals below are not just a matter of
    // the file being absent.
    assets.Write("../outside.txt", "secret");
    LogCapture log;
    // Callers leave out the extension: LoadText finds both the .csv and the .json file, and
    // SoundPath also adds the Sounds folder.
    EXPECT_EQ(Resources::LoadText("Localization").value_or(""), "key,en\n");
    EXPECT_EQ(Resources::LoadText("Tables/songs").value_or(""), "[]");
    EXPECT_EQ(Resources::TexturePath("Textures/SkyBox/3_front"), (assets.path() / "Textures/SkyBox/3_front.png").string());
    EXPECT_EQ(Resources::SoundPath("click"), (assets.path() / "Sounds/click.wav").string());
    EXPECT_EQ(Resources::MaterialPath("Materials/Road/Road_0"), (assets.path() / "Materials/Road/Road_0.json").string());
    EXPECT_TRUE(log.lines.empty());

    // A plain miss, a step above the root, an absolute path, and a path that enters a real folder
    // before climbing out. All four must log the same single not-found line.
    const char* missing[] = {"Nothing", "../outside", "/etc/passwd", "Tables/../../outside"};
    for (const char* path : missing) {
        LogCapture one;
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_EQ(one.lines.size(), 1u) << path;
        EXPECT_EQ(one.Count("Resource not found: "), 1) << path;
    }
    LogCapture none;
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(Component::Instantiate(static_cast<const Prefab*>(nullptr)), nullptr);
    // Neither null result is silent: the missing template and the null instantiation together
    // leave two lines.
    EXPECT_EQ(none.lines.size(), 2u);
}

} // namespace
