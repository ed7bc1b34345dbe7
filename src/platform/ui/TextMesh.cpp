/*
 * Keeps a textured quad in step with the text's settings. Most setters only store values; Refresh,
 * run from Awake and LateUpdate, joins them into a key and rebuilds texture and mesh when the key
 * differs from the one last shown. Colour is left out of that key and goes straight to the
 * material. Load fills the same fields from a prefab node, so its values show at the next Refresh.
 */
#include "platform/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextRasterizer.h"

// The shown key, size, texture and material keep their defaults, so the first Refresh of the copy
// sees a changed key and builds everything anew.
TextMesh::TextMesh(const TextMesh& other)
    : Component(other), text_(other.text_), fontSize_(other.fontSize_), characterSize_(other.characterSize_),
      color_(other.color_), bold_(other.bold_), outlineWidth_(other.outlineWidth_), outlineColor_(other.outlineColor_),
      anchor_(other.anchor_) {}

void TextMesh::SetColor(glm::vec4 color) {
    color_ = color;
    // Before the first Refresh there is no material; EnsureParts applies the stored colour when it
    // makes one.
    if (material_) material_->SetMainColor(color_);
}

void TextMesh::SetAlpha(float alpha) {
    glm::vec4 c = color_;
    c.a = alpha;
    SetColor(c);
}

void TextMesh::EnsureParts() {
    GameObject& o = gameObject();
    if (!o.GetComponent<MeshFilter>()) o.AddComponent<MeshFilter>();
    auto* renderer = o.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &o.AddComponent<MeshRenderer>();
    // A renderer holding some other material gets a fresh one too, so tinting this text leaves
    // other objects alone.
    if (!material_ || renderer->sharedMaterial() != material_) {
        material_ = std::make_shared<Material>(Material::Shader::Unlit);
        material_->name = "text";
        material_->transparent = true;
        material_->cull = Material::Cull::Off;
        material_->depthWrite = false;
        material_->fog = false;
        material_->SetMainColor(color_);
        // The current texture is set here because Refresh returns early on an unchanged key.
        material_->SetMainTexture(texture_);
        renderer->SetSharedMaterial(material_);
    }
}

void TextMesh::Awake() { Refresh(); }

void TextMesh::LateUpdate() { Refresh(); }

void TextMesh::Refresh() {
    EnsureParts();
    TextRasterizer::Outline outline;
    outline.width = std::max(0, outlineWidth_);
    for (int c = 0; c < 4; ++c) outline.color[c] = static_cast<std::uint8_t>(std::lround(std::clamp(outlineColor_[c], 0.0f, 1.0f) * 255.0f));
    const std::string key = std::to_string(fontSize_) + '/' + std::to_string(characterSize_) + (bold_ ? "b" : "r") + '/' +
                            std::to_string(outline.width) + '/' + std::to_string(static_cast<int>(anchor_)) + '/' +
                            std::to_string(outline.color[0] | outline.color[1] << 8 | outline.color[2] << 16 | outline.color[3] << 24) +
                            '/' + TextRasterizer::Shared().language() + '\x1f' + text_;
    if (key == shownKey_) return;
    shownKey_ = key;
    texture_ = text_.empty() ? nullptr
                             : TextRasterizer::Shared().Render(text_, std::max(1, fontSize_), bold_, 0, TextRasterizer::Align::Center,
                                                               1.0f, outline);
    material_->SetMainTexture(texture_);
    MeshData data;
    size_[0] = size_[1] = 0.0f;
    if (texture_) {
        // World units per font pixel: at font size 64 and character size 1, a 128 by 80 texture
        // gives a quad of 2 by 1.25. An outline enlarges the texture and so the quad.
        const float k = characterSize_ / static_cast<float>(std::max(1, fontSize_));
        const float w = static_cast<float>(texture_->Width()) * k;
        const float h = static_cast<float>(texture_->Height()) * k;
        size_[0] = w;
        size_[1] = h;
        const float lo = anchor_ == Anchor::LowerCenter ? 0.0f : -h / 2;
        data.positions = {{-w / 2, lo, 0}, {w / 2, lo, 0}, {w / 2, lo + h, 0}, {-w / 2, lo + h, 0}};
        data.normals.assign(4, glm::vec3(0, 0, -1));
        data.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        data.indices = {0, 2, 1, 0, 3, 2};
    }
    // Without a texture the empty mesh replaces the old quad.
    gameObject().GetComponent<MeshFilter>()->SetMeshData(std::move(data));
}

void TextMesh::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    text_ = node.GetString("text", text_);
    fontSize_ = node.GetInt("fontSize", fontSize_);
    characterSize_ = node.GetFloat("characterSize", characterSize_);
    color_ = node.GetVec4("color", color_);
    bold_ = node.GetBool("bold", bold_);
    outlineColor_ = node.GetVec4("outline", outlineColor_);
    // An outline colour without a width gets a rim of 4 pixels.
    outlineWidth_ = node.GetInt("outlineWidth", node.Has("outline") ? 4 : outlineWidth_);
    if (node.GetString("anchor") == "LowerCenter") anchor_ = Anchor::LowerCenter;
}
