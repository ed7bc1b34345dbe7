/*
 * Exercises the object pool through its life cycle: a template gets a pool, Spawn hands out idle
 * copies or makes new ones, and Recycle returns them or destroys those the pool does not hold as
 * spawned. The fixture gives each test its own engine and a template with a marked component.
 * Destruction is checked only after a frame has run, through handles that turn empty. The last
 * tests cover the transform helpers and the singleton base, which use the same engine objects.
 */
#include "core/ObjectPool.h"
#include "core/ObjectPoolExtensions.h"
#include "core/SingletonMono.h"
#include "core/TransformExtensions.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// One step at 60 frames a second, in seconds.
constexpr double kFrame = 1.0 / 60.0;

class Marker : public Component {
public:
    int value = 0;
};

class PoolTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine has to stay above prefab, whose
    // initialiser already creates a game object.
    Engine engine;
    GameObject& prefab = MakePrefab();

    GameObject& MakePrefab() {
        GameObject& p = GameObject::Create("Ball");
        // Differs from the default 0, so a copy that reads 7 proves the template's component
        // values were carried over.
        p.AddComponent<Marker>().value = 7;
        return p;
    }
};

TEST_F(PoolTest, ObjectPoolIsMadeOnFirstUseAndFoundAfterwards) {
    ObjectPool& pool = ObjectPool::instance();
    EXPECT_EQ(pool.gameObject().name(), "ObjectPool");
    EXPECT_EQ(&ObjectPool::instance(), &pool);
}

TEST_F(PoolTest, PoolStartsInactiveAndSpawningPastItsSizeMakesMoreThatAreHandedOutToo) {
    ObjectPool::CreatePool(&prefab, 3);
    EXPECT_TRUE(prefab.activeSelf()) << "the template keeps its own active state";
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 3);
    std::vector<GameObject*> idle;
    for (GameObject* o : ObjectPool::GetPooled(&prefab, idle, false)) EXPECT_FALSE(o->activeSelf());

    std::vector<GameObject*> spawned;
    // Three idle copies serve the first three spawns and the fourth is made on demand. It is
    // recorded like the others, hence 0 pooled and 4 spawned.
    for (int i = 0; i < 4; ++i) spawned.push_back(ObjectPool::Spawn(&prefab));
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 0);
    EXPECT_EQ(ObjectPool::CountSpawned(&prefab), 4);
    for (GameObject* o : spawned) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_TRUE(ObjectPool::IsSpawned(o));
        EXPECT_EQ(o->GetComponent<Marker>()->value, 7);
    }
    std::vector<GameObject*> listed;
    EXPECT_EQ(ObjectPool::GetSpawned(&prefab, listed, false), spawned) << "hand-out order";
}

TEST_F(PoolTest, SpawnPlacesUnderTheParentWithFreshLocalValues) {
    ObjectPool::CreatePool(&prefab, 1);
    GameObject& road = GameObject::Create("Road");
    road.transform().SetPosition({100, 0, 0});
    GameObject* o = ObjectPool::Spawn(&prefab, &road.transform(), {1, 2, 3}, glm::quat(1, 0, 0, 0));
    // Dirties the copy before it goes back: the scale of 1 expected below holds only if Spawn
    // resets it.
    o->transform().SetLocalScale({5, 5, 5});
    ObjectPool::Recycle(o);
    GameObject* again = ObjectPool::Spawn(&prefab, &road.transform(), {4, 5, 6});
    // The pool holds one copy, so a second spawn can only reuse it or make a new one.
    ASSERT_EQ(again, o) << "the recycled copy is handed out again";
    EXPECT_EQ(again->transform().parent(), &road.transform());
    // The position given to Spawn is local: with the road at x = 100, the copy still reads 4 here.
    EXPECT_EQ(again->transform().localPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(again->transform().localScale(), glm::vec3(1));
}

TEST_F(PoolTest, DestroyedIdleCopyIsSkippedAndADoubleRecycleDestroys) {
    ObjectPool::CreatePool(&prefab, 2);
    std::vector<GameObject*> idle;
    ObjectPool::GetPooled(&prefab, idle, false);
    // The handles show whether an object still exists, which the raw pointers in idle cannot tell.
    Handle<GameObject> first(idle[0]), second(idle[1]);
    EngineObject::Destroy(idle[0]);
    engine.Frame(kFrame);
    EXPECT_FALSE(first);
    GameObject* o = ObjectPool::Spawn(&prefab);
    // The first idle copy is gone, so Spawn passes over it and hands out the second.
    EXPECT_EQ(o, second.get());

    ObjectPool::Recycle(o);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 1) << "the spawn dropped the destroyed copy from the list";
    // The copy is already idle, so this call takes the same path as for an object no pool knows
    // and destroys it.
    ObjectPool::Recycle(o);  // not handed out any more
    engine.Frame(kFrame);
    EXPECT_FALSE(second);
}

TEST_F(PoolTest, WithoutAPoolSpawnMakesAnUnrecordedCopyThatRecycleDestroys) {
    GameObject* o = ObjectPool::Spawn(&prefab);
    ASSERT_NE(o, nullptr);
    // Only copies from a pool are recorded, so this one counts as not spawned although it is in
    // use.
    EXPECT_FALSE(ObjectPool::IsSpawned(o));
    Handle<GameObject> h(o);
    ObjectPool::Recycle(o);
    engine.Frame(kFrame);
    EXPECT_FALSE(h);
    ObjectPool::CreatePool(nullptr, 3);  // ignored
    ObjectPool::CreatePool(&prefab, 2);
    ObjectPool::CreatePool(&prefab, 5);  // a second pool of one template is ignored
    // Still 2, neither 5 nor 7: the first pool's size stands.
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 2);
    EXPECT_EQ(ObjectPool::CountAllPooled(), 2);
}

TEST_F(PoolTest, RecycleAllGivesBackOneTemplateOrEverything) {
    GameObject& other = GameObject::Create("Gold");
    ObjectPool::CreatePool(&prefab, 2);
    ObjectPool::CreatePool(&other, 2);
    ObjectPool::Spawn(&prefab);
    ObjectPool::Spawn(&prefab);
    ObjectPool::Spawn(&other);
    ObjectPool::RecycleAll(&prefab);
    EXPECT_EQ(ObjectPool::CountSpawned(&prefab), 0);
    EXPECT_EQ(ObjectPool::CountSpawned(&other), 1);
    ObjectPool::RecycleAll();
    // Two copies of each template: three were idle after the first call, and this one brings back
    // the last.
    EXPECT_EQ(ObjectPool::CountAllPooled(), 4);
}

TEST_F(PoolTest, ComponentFrontForwardsToTheObjectPool) {
    Marker& tmpl = *prefab.GetComponent<Marker>();
    ObjectPoolExtensions::CreatePool(tmpl, 1);
    Marker* m = ObjectPoolExtensions::Spawn(tmpl);
    ASSERT_NE(m, nullptr);
    // Spawn on a component returns the matching component of the copy, not the template's own.
    EXPECT_NE(m, &tmpl);
    std::vector<Marker*> list;
    EXPECT_EQ(ObjectPoolExtensions::GetSpawned(tmpl, list, false).size(), 1u);
    ObjectPoolExtensions::Recycle(*m);
    EXPECT_EQ(ObjectPoolExtensions::CountPooled(tmpl), 1);
}

TEST_F(PoolTest, StartupPoolsAreMadeOnceAtTheirMoment) {
    // afterAdd is the count once the holder is activated, afterFrame the count one frame later.
    const struct { StartupPoolMode mode; int afterAdd; int afterFrame; } cases[] = {
        {StartupPoolMode::Awake, 2, 2},
        {StartupPoolMode::Start, 0, 2},
        {StartupPoolMode::CallManually, 0, 0},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so no pool from the previous mode is counted.
        Engine fresh;
        GameObject& tmpl = GameObject::Create("T");
        GameObject& holder = GameObject::Create("Pool");
        // Held inactive while the mode and the list are filled in; otherwise Awake could run
        // before there was anything to create.
        holder.SetActive(false);
        auto& pool = holder.AddComponent<ObjectPool>();
        pool.startupPoolMode = c.mode;
        pool.startupPools.push_back({2, Handle<GameObject>(&tmpl)});
        holder.SetActive(true);
        EXPECT_EQ(ObjectPool::CountPooled(&tmpl), c.afterAdd) << static_cast<int>(c.mode);
        fresh.Frame(kFrame);
        EXPECT_EQ(ObjectPool::CountPooled(&tmpl), c.afterFrame) << static_cast<int>(c.mode);
        // Called twice in every mode: after Awake or Start both calls add nothing, and in
        // CallManually only the first one creates the two copies.
        ObjectPool::CreateStartupPools();
        ObjectPool::CreateStartupPools();
        EXPECT_EQ(ObjectPool::CountPooled(&tmpl), 2) << static_cast<int>(c.mode);
    }
}

TEST(TransformExtensions, SetInLocalOrWorldSpace) {
    Engine engine;
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& child = GameObject::Create("C", &parent.transform());
    // True means local space: the parent stands at x = 10, so local 1 is world 11. With false the
    // 1 is a world value, and the local x becomes 1 - 10 = -9.
    TransformExtensions::SetPosition(child.transform(), {1, 2, 3}, true);
    EXPECT_EQ(child.transform().position(), glm::vec3(11, 2, 3));
    TransformExtensions::SetPosition(child.transform(), {1, 2, 3}, false);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(-9, 2, 3));
    TransformExtensions::SetLocalY(child.transform(), 7);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(-9, 7, 3));
    EXPECT_FLOAT_EQ(TransformExtensions::GetLocalPosY(child.transform()), 7);
    TransformExtensions::SetScale(child.transform(), 2.0f);
    EXPECT_EQ(child.transform().localScale(), glm::vec3(2));
}

namespace framework {
// The class sits in a namespace to show that the made object's name uses the bare class name.
class AdsLike : public com::Norv::ZevizeZodud::SingletonMono<AdsLike> {};
} // namespace framework

TEST(SingletonMono, FindsOneInTheSceneOrMakesANamedOne) {
    {
        // This engine ends with the block and takes the made instance with it, so the lookup below
        // must search again instead of returning the old address.
        Engine engine;
        auto& made = framework::AdsLike::Instance();
        EXPECT_EQ(made.gameObject().name(), "[@AdsLike]");
        EXPECT_EQ(&framework::AdsLike::Instance(), &made);
    }
    Engine engine;
    auto& placed = GameObject::Create("Ads").AddComponent<framework::AdsLike>();
    EXPECT_EQ(&framework::AdsLike::Instance(), &placed) << "a destroyed instance is not kept";
}

} // namespace
