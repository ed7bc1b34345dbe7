/*
 * Checks the table of remote settings: its packaged values, stored overrides, server addresses and
 * the rule that the first RemoteCfg component serves all static getters. The tests create the
 * component on a game object and read through the getters, running engine frames where a scene
 * load, a flag or a destruction has to take effect. The instance, the loaded flag and the
 * preference store are shared across tests, so the fixture resets them on both sides of each test.
 */
#include "data/RemoteCfg.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine with the packaged assets, an empty preference store and no table yet.
class RemoteCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        RemoteCfg::loaded = false;
        engine_.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        Debug::SetEchoToStderr(false);
        // The listener has no captures, so the vector reaches it as the user pointer. Messages
        // below error level are dropped.
        Debug::SetListener(
            [](Debug::Level level, std::string_view message, void* user) {
                if (level == Debug::Level::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(message);
            },
            &errors_);
    }
    void TearDown() override {
        // errors_ is declared after engine_ and so is destroyed first. The listener has to go
        // here, or an error logged while the engine shuts down would be written to a dead vector.
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
        PlayerPrefs::Close();
        RemoteCfg::loaded = false;
    }
    RemoteCfg& Create(const std::string& name = "RemoteCfg") {
        return GameObject::Create(name).AddComponent<RemoteCfg>();
    }

    Engine engine_;
    std::vector<std::string> errors_;
};

TEST_F(RemoteCfgTest, TheFirstTableServesTheGettersAndOutlivesSceneLoadsAndLaterCopies) {
    RemoteCfg& first = Create();
    ASSERT_EQ(RemoteCfg::instance.get(), &first);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 150);
    EXPECT_EQ(RemoteCfg::GetFloat(RemoteKey::CameraPosZ), -23.0f);
    EXPECT_FALSE(RemoteCfg::GetBool(RemoteKey::ActiveDiamond));
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::LastVersion), "");
    // MaxLive holds a number, and reading it as a string gives no value instead of a converted
    // one. LastVersion above is a real but empty string, so the two results must stay distinct.
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::MaxLive), std::nullopt);
    EXPECT_EQ(RemoteCfg::GetIntArray(RemoteKey::Continues, '|', {}), (std::vector<int>{2, 5, 11, 15, 25}));
    EXPECT_TRUE(RemoteCfg::GetJson(RemoteKey::NoteEvent).is_array());
    // Three mirrors, each its own host: a failing one leaves two others to try.
    const std::vector<std::string> mirrors = RemoteCfg::GetStringArray(RemoteKey::SongPath);
    ASSERT_EQ(mirrors.size(), 3u);
    EXPECT_NE(mirrors[0], mirrors[1]);
    EXPECT_NE(mirrors[1], mirrors[2]);
    EXPECT_NE(mirrors[0], mirrors[2]);

    // A later scene brings its own copy: it removes itself, the first keeps serving.
    PlayerPrefs::SetInt("rc_InitGold", 1);
    engine_.scenes().RegisterBuilder("1.Home", [this] { Create("RemoteCfgCopy"); });
    SceneManager::LoadScene("1.Home");
    engine_.Frame(kFrame);
    engine_.Frame(kFrame);
    EXPECT_EQ(RemoteCfg::instance.get(), &first);
    EXPECT_EQ(GameObject::Find("RemoteCfgCopy"), nullptr);
    EXPECT_NE(GameObject::Find("RemoteCfg"), nullptr);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 150);
    EXPECT_TRUE(errors_.empty());
}

// A stored number under the prefix rc_ replaces the packaged value, here 12. InitLive was stored
// as text, so it is ignored and 15 remains. The later 13 comes after the table was made and is not
// seen.
TEST_F(RemoteCfgTest, OverridesAreTakenOnceAtCreation) {
    PlayerPrefs::SetInt("rc_MaxLive", 12);
    PlayerPrefs::SetString("rc_InitLive", "40");
    Create();
    PlayerPrefs::SetInt("rc_MaxLive", 13);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::MaxLive), 12);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitLive), 15);
}

TEST_F(RemoteCfgTest, IsEndLoadMarksTheTableLoadedOnTheNextFrameOnce) {
    RemoteCfg& cfg = Create();
    engine_.Frame(kFrame);
    EXPECT_FALSE(RemoteCfg::loaded);
    // The flag is a request that the next frame consumes: it sets loaded and clears the flag
    // again.
    cfg.isEndLoad = true;
    engine_.Frame(kFrame);
    EXPECT_TRUE(RemoteCfg::loaded);
    EXPECT_FALSE(cfg.isEndLoad);
}

TEST_F(RemoteCfgTest, ServerSettingsOfTheSceneObjectMakeTheAddresses) {
    // Between BeginBuild and EndBuild the new component is held back, which leaves time to set
    // servers before the table and its addresses are made.
    engine_.BeginBuild();
    RemoteCfg& cfg = Create();
    cfg.servers = ServerSettings::Local("http://127.0.0.1:9000/");
    engine_.EndBuild();
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::DataPath), "http://127.0.0.1:9000/Song/");
    EXPECT_EQ(RemoteCfg::GetStringArray(RemoteKey::SongPath)[0], "http://127.0.0.1:9000/Song/");
}

TEST_F(RemoteCfgTest, ReadsWithoutATableAreLoggedAndEmpty) {
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 0);
    EXPECT_FALSE(RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue));
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::LastVersion), std::nullopt);
    EXPECT_EQ(RemoteCfg::GetIntArray(RemoteKey::Continues, '|', {4}), std::vector<int>{4});
    // Each of the four reads logs one error. Numbers fall back to 0, flags to false, strings to no
    // value and arrays to the caller's default.
    EXPECT_EQ(errors_.size(), 4u);

    // A destroyed table is gone for the getters too.
    RemoteCfg& cfg = Create();
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 150);
    EngineObject::Destroy(cfg.gameObject());
    // The destruction is carried out during a frame, and after it the instance handle tests as
    // empty.
    engine_.Frame(kFrame);
    EXPECT_FALSE(RemoteCfg::instance);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 0);
}

} // namespace
