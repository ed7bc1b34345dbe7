#include "platform/render/RenderAssets.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {

// Packaged assets with a road material naming its texture, loaded by resource path.
class RenderAssetsTest : public ::testing::Test {
protected:
    RenderAssetsTest() {
        dir_.Write("Materials/Road/Road_0.json", R"({"shader": "Unlit", "texture": "Textures/Road/road_0"})");
        dir_.Write("Materials/Road/Road_1.json", R"({"shader": "Unlit", "texture": "Textures/Road/road_0"})");
        std::filesystem::create_directories(dir_.path() / "Textures" / "Road");
        ImageFile::SavePng(dir_.path() / "Textures/Road/road_0.png", 1, 1, {9, 9, 9, 255}, true);
        engine_.resources().SetRoot(dir_.str());
    }
    enginetest::TempDir dir_;
    Engine engine_;
};

TEST_F(RenderAssetsTest, SharesWhatIsStillHeldAndReloadsWhatWasLetGo) {
    RenderAssets assets;
    auto a = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    auto b = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    auto other = RenderAssets::LoadMaterial("Materials/Road/Road_1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    ASSERT_NE(a->mainTexture(), nullptr);
    EXPECT_EQ(a->mainTexture(), other->mainTexture()); // one texture for both materials
    EXPECT_EQ(a->mainTexture()->name, "Textures/Road/road_0");
    a.reset();
    b.reset();
    auto again = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mainTexture()->Width(), 1);
}

TEST_F(RenderAssetsTest, WorksUncachedAndMissingResourcesAreEmpty) {
    auto a = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    auto b = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    RenderAssets assets;
    EXPECT_EQ(RenderAssets::LoadMaterial("Materials/Road/Road_9"), nullptr);
    EXPECT_EQ(RenderAssets::LoadTexture("Textures/SkyBox/3_front"), nullptr);
    EXPECT_EQ(RenderAssets::LoadTexture("../outside"), nullptr);
}

} // namespace
