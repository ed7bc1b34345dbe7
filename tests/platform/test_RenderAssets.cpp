#include "platform/render/RenderAssets.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/GpuResource.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/engine/Debug.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Given workers, a texture comes at once with its size and no pixels; its pixels, the same as a
// decode on the spot gives, arrive at the TakeDecoded after the decode is done. A file damaged past
// its header logs one error there and stays without pixels (it draws white); a texture let go
// before then is simply dropped.
TEST_F(RenderAssetsTest, TexturesDecodeOnTheWorkersAndArriveWhenTaken) {
    std::vector<std::uint8_t> rgba(64 * 32 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    ImageFile::SavePng(dir_.path() / "Textures/Road/road_1.png", 64, 32, rgba, true);
    const std::string png = enginetest::ReadFile(dir_.path() / "Textures/Road/road_1.png");
    std::ofstream(dir_.path() / "Textures/Road/road_2.png", std::ios::binary) << png.substr(0, png.size() / 2);

    RenderAssets assets;
    assets.SetWorkers(&engine_.workers());
    auto texture = RenderAssets::LoadTexture("Textures/Road/road_1");
    auto damaged = RenderAssets::LoadTexture("Textures/Road/road_2");
    auto dropped = RenderAssets::LoadTexture("Textures/Road/road_0");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(damaged, nullptr) << "its header is whole";
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_FALSE(texture->HasPixels());
    EXPECT_EQ(texture->GetPixel(1, 1), glm::vec4(0.0f));
    EXPECT_EQ(RenderAssets::LoadTexture("Textures/Road/road_1"), texture) << "shared while pending";
    EXPECT_EQ(assets.PendingCount(), 3u);
    dropped.reset();

    engine_.workers().WaitIdle(-1.0);
    std::vector<std::string> errors;
    Debug::SetListener(
        [](Debug::Level level, std::string_view line, void* to) {
            if (level == Debug::Level::Error) static_cast<std::vector<std::string>*>(to)->emplace_back(line);
        },
        &errors);
    assets.TakeDecoded();
    Debug::SetListener(nullptr, nullptr);
    EXPECT_EQ(assets.PendingCount(), 0u);
    ASSERT_TRUE(texture->HasPixels());
    const auto now = Texture::LoadFile(dir_.path() / "Textures/Road/road_1.png");
    EXPECT_EQ(texture->Pixels(), now->Pixels());
    // Its mip levels came from the worker with the pixels: 32x16 down to 1x1.
    EXPECT_EQ(texture->MipLevels().size(), 6u);
    EXPECT_EQ(texture->MipLevels(), now->MipLevels());
    EXPECT_FALSE(damaged->HasPixels());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("road_2"), std::string::npos) << errors[0];

    // A screenshot's frame waits for what is still decoding.
    auto again = RenderAssets::LoadTexture("Textures/Road/road_0");
    EXPECT_FALSE(again->HasPixels());
    assets.FinishDecoding();
    EXPECT_TRUE(again->HasPixels());
    EXPECT_EQ(assets.PendingCount(), 0u);
}

// In a window the GL keeps its own copy: a decoded texture gives up its pixels and mip levels at the
// first TakeDecoded after its upload, never before, keeping its size and version (so it is not sent
// again). One marked readable keeps its pixels for code that reads them, but not its mip levels.
TEST_F(RenderAssetsTest, AWindowsTexturesLetGoOfTheirPixelsOnceUploaded) {
    ImageFile::SavePng(dir_.path() / "Textures/Road/road_1.png", 8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 200), true);
    RenderAssets assets;
    assets.SetWorkers(&engine_.workers());
    assets.SetReleaseAfterUpload(true);
    auto plain = RenderAssets::LoadTexture("Textures/Road/road_0");
    auto readable = RenderAssets::LoadTexture("Textures/Road/road_1");
    readable->readable = true;
    engine_.workers().WaitIdle(-1.0);
    assets.TakeDecoded();
    ASSERT_TRUE(plain->HasPixels());
    ASSERT_FALSE(readable->MipLevels().empty());
    assets.TakeDecoded();
    EXPECT_TRUE(plain->HasPixels()) << "not drawn yet";

    // What a renderer records once it has uploaded a texture.
    const int token = 0;
    const auto uploaded = [&](Texture& texture) {
        texture.Gpu().resource = std::make_unique<GpuResource>(&token);
        texture.Gpu().version = texture.Version();
    };
    uploaded(*plain);
    uploaded(*readable);
    const std::uint64_t version = plain->Version();
    assets.TakeDecoded();
    EXPECT_FALSE(plain->HasPixels());
    EXPECT_TRUE(plain->MipLevels().empty());
    EXPECT_EQ(plain->Width(), 1);
    EXPECT_EQ(plain->Version(), version);
    EXPECT_TRUE(readable->HasPixels());
    EXPECT_EQ(readable->GetPixel(7, 3), glm::vec4(200.0f / 255.0f));
    EXPECT_TRUE(readable->MipLevels().empty());
}

} // namespace
