/*
 * Checks how an Image turns its sprite into quads when sliced or filled, how sprite atlases are
 * parsed, cached and searched, and how a template picks the image kind. The quad tests build their
 * sprites in memory. The tests that look up packaged sprites clear the atlas cache at both ends,
 * because it is shared and would otherwise carry atlases from one test to the next.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "UITestSupport.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace {

using uitest::CanvasFixture;

// The texture is 128x128 opaque white, so a uv is a pixel position divided by 128. rect is x, y,
// width, height with y counted from the bottom; border is left, bottom, right, top.
std::shared_ptr<Sprite> SpriteOf(glm::vec4 rect, glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>(128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 255));
    s->rect = rect;
    s->border = border;
    return s;
}

TEST_F(CanvasFixture, SlicedImagesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    Image& image = Panel("Window", {300, 200});
    image.SetSprite(SpriteOf({0, 64, 64, 64}, {20, 20, 20, 20}));
    image.SetType(Image::Type::Sliced);
    std::vector<UIQuad> quads;
    image.Populate(quads);
    ASSERT_EQ(quads.size(), 9u);
    // Quad 0 is the lower left corner, quad 8 the upper right. The centre pivot puts the 300x200
    // panel's corner at (-150, -100), the 20-unit borders end at (-130, -80), and the uv counts
    // from the rect's y of 64.
    EXPECT_EQ(quads[0].min, glm::vec2(-150, -100));
    EXPECT_EQ(quads[0].max, glm::vec2(-130, -80));
    EXPECT_EQ(quads[0].uvMax, glm::vec2(20.0f / 128, (64.0f + 20) / 128));
    EXPECT_EQ(quads[8].max, glm::vec2(150, 100));

    // 30 wide cannot hold two 20-unit borders: both become 15 and the middle column goes.
    image.GetComponent<RectTransform>()->SetSizeDelta({30, 200});
    quads.clear();
    image.Populate(quads);
    // Two columns by three rows remain, and quad 0 runs from -15 to -15 + 15 = 0.
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].max.x, 0.0f);
}

TEST_F(CanvasFixture, FilledImagesShowTheirFillFromEitherSide) {
    Image& bar = Panel("Bar", {200, 20});
    bar.SetSprite(SpriteOf({0, 0, 128, 16}, {}));
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.25f);
    std::vector<UIQuad> quads;
    bar.Populate(quads);
    ASSERT_EQ(quads.size(), 1u);
    // The bar spans -100 to 100. A quarter of 200 is 50, so a fill from the left ends at -50, and
    // the texture is cut at the same quarter rather than squeezed.
    EXPECT_EQ(quads[0].max.x, -50.0f);
    EXPECT_EQ(quads[0].uvMax.x, 0.25f);
    bar.SetFillOrigin(Image::FillOrigin::Right);
    quads.clear();
    bar.Populate(quads);
    // From the right, the same 50 units start at 100 - 50 = 50.
    EXPECT_EQ(quads[0].min.x, 50.0f);
    // A negative amount is clamped to 0, and an empty fill yields no quad at all.
    bar.SetFillAmount(-1.0f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    quads.clear();
    bar.Populate(quads);
    EXPECT_TRUE(quads.empty());
}

TEST(SpriteAtlasIndex, ReadsSpritesAndRefusesADamagedIndex) {
    auto texture = std::make_shared<Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0));
    auto atlas = SpriteAtlas::Parse(R"({"size": [64, 64], "sprites": {"a": {"rect": [0, 32, 32, 32], "border": [4, 4, 4, 4]}}})",
                                    texture, "t");
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->Find("a"));
    // Uv takes a point inside the sprite: (0 + 32) / 64 = 0.5 and (32 + 32) / 64 = 1.0.
    EXPECT_EQ(atlas->Find("a")->Uv({32, 32}), glm::vec2(0.5f, 1.0f));
    EXPECT_FALSE(atlas->Find("b"));
    // This index has no size, and its rect holds two numbers instead of four.
    EXPECT_FALSE(SpriteAtlas::Parse(R"({"sprites": {"a": {"rect": [0, 1]}}})", texture, "t"));
    EXPECT_FALSE(SpriteAtlas::Parse("not json", texture, "t"));
}

TEST(SpriteAtlasIndex, ThePackagedInterfaceAtlasHasTheSprites) {
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    SpriteAtlas::ClearCache();
    for (const char* name : {"ui/bg_popup", "ui/btn_green", "ui/rounded_rect", "ui/btn_close", "ui/icon_star"}) {
        auto sprite = SpriteAtlas::Get(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_GT(sprite->size().x, 0.0f);
        ASSERT_TRUE(sprite->texture);
    }
    EXPECT_NE(SpriteAtlas::Get("ui/bg_popup")->border, glm::vec4(0.0f));
    EXPECT_FALSE(SpriteAtlas::Get("ui/no_such_sprite"));
    SpriteAtlas::ClearCache();
}

// An atlas read ahead (as start-up reads the home's during its loading animation) is the one a
// later look-up finds, even once the packaged files are out of reach; a name with no atlas is no error.
TEST(SpriteAtlasIndex, APreloadedAtlasIsReadThenAndNotAgain) {
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    SpriteAtlas::ClearCache();
    enginetest::LogCapture log;
    SpriteAtlas::Preload("songlist");
    SpriteAtlas::Preload("no_such_atlas");
    engine.resources().SetRoot("/nonexistent");
    EXPECT_TRUE(SpriteAtlas::Get("songlist/disc"));
    EXPECT_EQ(log.Count("No sprite"), 0);
    SpriteAtlas::ClearCache();
}

// A sprite looked up in several sheets in turn is reported missing once, and only when no sheet
// has it; a sheet tried first without it says nothing, then or on a later direct look-up.
TEST(SpriteAtlasIndex, ASpriteSoughtInSeveralSheetsIsReportedOnlyWhenNoneHasIt) {
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    SpriteAtlas::ClearCache();
    enginetest::LogCapture log;
    const auto found = SpriteAtlas::GetFirst({"ui", "shop", "rewards"}, "icon_video");
    ASSERT_TRUE(found) << "the third sheet has it";
    EXPECT_EQ(found, SpriteAtlas::Get("rewards/icon_video"));
    EXPECT_EQ(log.Count("No sprite"), 0);
    EXPECT_FALSE(SpriteAtlas::GetFirst({"ui", "shop"}, "no_such_sprite"));
    EXPECT_FALSE(SpriteAtlas::GetFirst({"ui", "shop"}, "no_such_sprite"));
    EXPECT_EQ(log.Count("No sprite"), 1) << "once, for the whole look-up";
    EXPECT_TRUE(SpriteAtlas::Has("shop/icon_infinity"));
    // Has only answers: asking a sheet for a sprite it lacks leaves the message count at 1.
    EXPECT_FALSE(SpriteAtlas::Has("ui/icon_infinity"));
    EXPECT_EQ(log.Count("No sprite"), 1);
    SpriteAtlas::ClearCache();
}

} // namespace

#include "platform/engine/Prefab.h"
#include "platform/ui/RegisterUIComponents.h"

namespace {

using uitest::CanvasFixture;

TEST_F(CanvasFixture, TemplatesSetTheImageKindBesideTheComponentType) {
    // Registration comes first so that the name "Image" in the template can become a component.
    // There "type" already names the component, so the image kind has its own key, "imageType".
    RegisterUIComponents(engine.registry());
    auto prefab = Prefab::Parse(R"({"name": "Bar", "rect": {},
        "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.25}]})", "Bar");
    GameObject* bar = prefab->Instantiate(&canvasObject->transform());
    auto* image = bar->GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type(), Image::Type::Filled);
}

} // namespace
