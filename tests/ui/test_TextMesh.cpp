/*
 * Follows one world-space label through engine frames: setters change the text, size or alpha, and
 * the next frame brings the mesh and material up to date. The shared rasterizer's counters show
 * whether a change asked for a new picture.
 */
#include "platform/ui/TextMesh.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextRasterizer.h"

namespace {

TEST(TextMesh, ShowsItsTextOnAQuadSizedByTheCharacterSizeAndRendersOnlyOnChange) {
    Engine engine;
    GameObject& label = GameObject::Create("Score");
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetText("+12");
    text.SetFontSize(64);
    text.SetCharacterSize(0.5f);
    TextRasterizer::Shared().ResetStats();
    engine.Frame(1.0 / 60.0);
    auto* filter = label.GetComponent<MeshFilter>();
    auto* renderer = label.GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    ASSERT_TRUE(filter->mesh());
    EXPECT_EQ(filter->mesh()->Data().VertexCount(), 4u);
    // A line is about characterSize high; "+12" is wider than tall.
    EXPECT_GT(text.height(), 0.4f);
    EXPECT_LT(text.height(), 1.0f);
    EXPECT_GT(text.width(), 0.5f);
    // Renders and hits are added because an earlier test in the process may have left this picture
    // in the cache; either way the label asked once.
    const auto renders = TextRasterizer::Shared().stats().renders + TextRasterizer::Shared().stats().hits;
    EXPECT_EQ(renders, 1u);

    text.SetAlpha(0.25f);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer->sharedMaterial()->color().a, 0.25f);
    // Fading only changes the material's colour, so the rasterizer is not asked again.
    EXPECT_EQ(TextRasterizer::Shared().stats().renders + TextRasterizer::Shared().stats().hits, renders);
    EXPECT_TRUE(renderer->sharedMaterial()->IsTransparent());

    const float narrow = text.width();
    text.SetText("+1200");
    engine.Frame(1.0 / 60.0);
    EXPECT_GT(text.width(), narrow);
    text.SetText("");
    engine.Frame(1.0 / 60.0);
    // An empty text keeps the mesh object but leaves it without geometry.
    EXPECT_TRUE(filter->mesh()->Empty());
}

} // namespace
