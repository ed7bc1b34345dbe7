#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <nlohmann/json_fwd.hpp>

class Texture;

// How a surface is drawn: which shader, its colours and textures by slot name, the main texture's offset and
// scale (the road scrolls its V offset), blending and the queue it is drawn in. Loaded from the small JSON
// files under assets/Materials/ or made in code; renderers and particle systems hold them by shared_ptr,
// and copying one gives an independent instance (as a renderer's own material does).
class Material {
public:
    // Unlit: colour x texture x vertex colour. Lit: the same under one directional light and ambient, plus
    // "_EmissionColor". Particles: unlit, transparent by default. Skybox: six faces from the six slots.
    enum class Shader { Unlit, Lit, Particles, Skybox };
    enum class Blend { Alpha, Additive };
    enum class Cull { Back, Front, Off };

    // Queues as the phone engine numbers them: below kTransparentQueue draws opaque, front to back.
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    static constexpr int kFirstTransparentQueue = 2501;

    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    // The skybox's faces: front is +z, back -z, left -x, right +x, up +y, down -y.
    static constexpr std::array<const char*, 6> kSkyboxSlots = {"_FrontTex", "_BackTex", "_LeftTex",
                                                                 "_RightTex", "_UpTex",   "_DownTex"};

    // Turns a texture name from a material file ("Textures/Road/road_0") into a texture, or null.
    using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& name)>;

    explicit Material(Shader shader = Shader::Lit);

    // Reads a material file: {"shader": "Lit", "color": [r,g,b,a], "texture": "Textures/..",
    // "textureOffset": [u,v], "textureScale": [u,v], "transparent": false, "renderQueue": 2000,
    // "blend": "alpha"|"additive", "cull": "back"|"front"|"off", "depthWrite": true, "fog": true,
    // "colors": {"_EmissionColor": [..]}, "textures": {"_FrontTex": ".."}}. A missing or damaged file, or an
    // unknown shader, logs an error and gives null; a texture that does not resolve is left empty.
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, const TextureResolver& resolver);
    // The same, with texture names read as PNG files under `assetsRoot` (name + ".png").
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file,
                                              const std::filesystem::path& assetsRoot);
    // Builds from parsed JSON; false and `error` on a value of the wrong kind.
    static bool FromJson(const nlohmann::json& json, const TextureResolver& resolver, Material& out,
                         std::string& error);
    static const char* ShaderName(Shader shader);

    // Named colour and texture slots. A colour never set reads as white ("_EmissionColor": black).
    void SetColor(const std::string& slot, const glm::vec4& value) { colors_[slot] = value; }
    glm::vec4 GetColor(const std::string& slot) const;
    bool HasColor(const std::string& slot) const { return colors_.count(slot) != 0; }
    void SetTexture(const std::string& slot, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& slot) const;
    const Texture* TexturePtr(const std::string& slot) const;

    // The main colour and texture ("_Color", "_MainTex").
    glm::vec4 color() const { return GetColor(kColor); }
    void SetMainColor(const glm::vec4& value) { SetColor(kColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }

    // The queue this material draws in: `renderQueue` when set (>= 0), else by the transparent flag.
    int RenderQueue() const;
    bool IsTransparent() const { return RenderQueue() >= kFirstTransparentQueue; }
    bool WritesDepth() const { return depthWrite.value_or(!IsTransparent()); }

    std::string name;
    Shader shader = Shader::Lit;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    bool transparent = false;
    int renderQueue = -1;
    Blend blend = Blend::Alpha;
    Cull cull = Cull::Back;
    std::optional<bool> depthWrite;
    bool fog = true;

private:
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};
