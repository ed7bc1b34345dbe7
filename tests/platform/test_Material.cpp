/*
 * Loads material descriptions from a temporary assets folder and checks the Material that results,
 * then tests copying and named texture slots on materials built in memory. Write replaces one
 * fixed file, and Material::LoadFile reads it back together with the folder's root, against which
 * texture names are resolved. The malformed descriptions tried here give a null material, whereas
 * a texture that cannot be used costs just its slot.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {

// A throwaway assets folder with one texture in it.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests of this fixture can run side by
        // side without removing each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("songroad_mat_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_ / "Textures" / "Road");
        std::filesystem::create_directories(root_ / "Materials" / "Road");
        // The 16 bytes are 2 x 2 pixels of four channels.
        ASSERT_TRUE(ImageFile::SavePng(root_ / "Textures" / "Road" / "road_0.png", 2, 2,
                                       std::vector<std::uint8_t>(16, 200), true));
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path Write(const std::string& text) {
        const auto file = root_ / "Materials" / "Road" / "Road_0.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to the loader.
        std::ofstream(file) << text;
        return file;
    }
    std::filesystem::path root_;
};

TEST_F(MaterialFileTest, ReadsEveryField) {
    const auto m = Material::LoadFile(Write(R"({
        "shader": "Unlit", "color": [0.5, 0.25, 1], "texture": "Textures/Road/road_0",
        "textureOffset": [0, 0.75], "textureScale": [1, 4], "transparent": true, "renderQueue": 3100,
        "blend": "additive", "cull": "off", "depthWrite": true, "fog": false,
        "colors": {"_EmissionColor": [1, 0, 0, 1]}, "textures": {"_DetailTex": "Textures/Road/road_0"}})"),
                                      root_);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Road_0");
    EXPECT_EQ(m->shader, Material::Shader::Unlit);
    // The file gives three numbers; the missing fourth, alpha, is filled in as 1.
    EXPECT_EQ(m->color(), glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->Width(), 2);
    // Texture names in the file carry no extension, although the image on disk is road_0.png.
    EXPECT_NE(m->GetTexture("_DetailTex"), nullptr);
    EXPECT_EQ(m->mainTextureOffset, glm::vec2(0.0f, 0.75f));
    EXPECT_EQ(m->mainTextureScale, glm::vec2(1.0f, 4.0f));
    EXPECT_EQ(m->RenderQueue(), 3100);
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_TRUE(m->WritesDepth());
    EXPECT_EQ(m->blend, Material::Blend::Additive);
    EXPECT_EQ(m->cull, Material::Cull::Off);
    EXPECT_FALSE(m->fog);
    EXPECT_EQ(m->GetColor(Material::kEmissionColor), glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialFileTest, DefaultsForWhatIsLeftOut) {
    const auto m = Material::LoadFile(Write("{}"), root_);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, Material::Shader::Lit);
    EXPECT_EQ(m->color(), glm::vec4(1.0f));
    // An unset emission colour is opaque black, so it adds no light, unlike the main colour's
    // white.
    EXPECT_EQ(m->GetColor(Material::kEmissionColor), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m->RenderQueue(), Material::kOpaqueQueue);
    EXPECT_TRUE(m->WritesDepth());
    EXPECT_EQ(m->mainTexture(), nullptr);
    const auto p = Material::LoadFile(Write(R"({"shader": "Particles"})"), root_);
    ASSERT_NE(p, nullptr);
    // Naming the Particles shader is enough to turn transparency on and depth writing off, with
    // neither key in the file.
    EXPECT_TRUE(p->IsTransparent());
    EXPECT_FALSE(p->WritesDepth());
}

TEST_F(MaterialFileTest, DamagedFilesGiveNoMaterial) {
    // The rows cover broken syntax, a root that is not an object, unknown names, wrong lengths and
    // wrong types. There is no conversion between types: 1 is not taken for true, and 2.5 is not
    // rounded to a queue number.
    const char* bad[] = {
        "{ not json",
        "[1, 2]",
        R"({"shader": "Toon"})",
        R"({"color": [1, 0]})",
        R"({"color": "red"})",
        R"({"textureOffset": [0, "a"]})",
        R"({"transparent": 1})",
        R"({"renderQueue": 2.5})",
        R"({"blend": "multiply"})",
        R"({"textures": ["a"]})",
        R"({"texture": 7})",
    };
    for (const char* text : bad) EXPECT_EQ(Material::LoadFile(Write(text), root_), nullptr) << text;
    EXPECT_EQ(Material::LoadFile(root_ / "Materials" / "nope.json", root_), nullptr);
}

TEST_F(MaterialFileTest, TextureNamesStayInsideTheAssetsFolder) {
    // A missing or escaping texture leaves the slot empty; the material still loads.
    for (const char* name : {"Textures/Road/none", "../outside", "/etc/passwd"}) {
        const auto m = Material::LoadFile(Write(std::string(R"({"texture": ")") + name + "\"}"), root_);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->mainTexture(), nullptr) << name;
    }
}

TEST(MaterialTest, CopiesAreIndependentInstancesSharingTextures) {
    Material shared(Material::Shader::Lit);
    shared.SetMainTexture(Texture::Solid({1, 1, 1, 1}));
    Material own = shared;
    own.SetMainColor({1, 0, 0, 1});
    own.mainTextureOffset.y = 0.5f;
    EXPECT_EQ(shared.color(), glm::vec4(1.0f));
    EXPECT_EQ(shared.mainTextureOffset.y, 0.0f);
    // Comparing pointers shows that both materials hold the same texture, not two equal ones.
    EXPECT_EQ(own.mainTexture(), shared.mainTexture());
}

TEST(MaterialTest, SkyboxHasSixNamedSlots) {
    Material sky(Material::Shader::Skybox);
    // The Skybox shader switches fog off by itself.
    EXPECT_FALSE(sky.fog);
    // Slots are filled by the names in the constant and read back below by literal names, so a
    // renamed slot would show.
    for (const char* slot : Material::kSkyboxSlots) sky.SetTexture(slot, Texture::Solid({0, 0, 1, 1}));
    EXPECT_NE(sky.GetTexture("_FrontTex"), nullptr);
    EXPECT_NE(sky.GetTexture("_DownTex"), nullptr);
    sky.SetTexture("_UpTex", nullptr); // a face whose texture is missing reads as none
    EXPECT_EQ(sky.GetTexture("_UpTex"), nullptr);
}

} // namespace
