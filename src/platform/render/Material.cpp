/*
 * Turns JSON into materials and answers lookups by slot name. LoadFile parses a file and passes
 * the result to FromJson, which checks each known key, fills a local material and hands it over
 * only when everything passed. Texture names go through a resolver supplied by the caller; one
 * LoadFile overload builds a resolver that reads PNG files under a root folder. A value of the
 * wrong kind fails the whole material, while a texture that cannot be found only logs a warning.
 */
#include "platform/render/Material.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/render/Texture.h"

namespace {

using nlohmann::json;

// Copies a JSON array of numbers into `out`, which must have room for maxSize floats. Entries past
// the array's length keep the caller's values, and a bad element stops the copy with the earlier
// ones already written, so callers pass a scratch array.
bool ReadVec(const json& value, std::size_t minSize, std::size_t maxSize, float* out, std::string& error,
             const std::string& key) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) {
        error = "\"" + key + "\" must be an array of " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                " numbers";
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            error = "\"" + key + "\" must hold numbers";
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

// Alpha may be left out: [1, 0, 0] reads as (1, 0, 0, 1), because the fourth entry keeps its
// starting 1.
bool ReadColor(const json& value, glm::vec4& out, std::string& error, const std::string& key) {
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!ReadVec(value, 3, 4, c, error, key)) return false;
    out = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
}

// Matches the exact spelling, case included, so "lit" is not "Lit". A value that is not a string
// falls through to the same error, and `out` keeps its default on failure.
template <typename Enum, std::size_t N>
bool ReadEnum(const json& value, const std::pair<const char*, Enum> (&names)[N], Enum& out, std::string& error,
              const std::string& key) {
    if (value.is_string()) {
        for (const auto& [name, e] : names) {
            if (value.get<std::string>() == name) {
                out = e;
                return true;
            }
        }
    }
    error = "unknown \"" + key + "\" " + value.dump();
    return false;
}

// An empty resolver counts as finding nothing, so a material can be read without loading textures;
// each name is then logged as not found.
std::shared_ptr<Texture> Resolve(const Material::TextureResolver& resolver, const std::string& name) {
    std::shared_ptr<Texture> texture = resolver ? resolver(name) : nullptr;
    if (!texture) Debug::LogWarning("Material: texture \"" + name + "\" not found");
    return texture;
}

constexpr std::pair<const char*, Material::Shader> kShaderNames[] = {
    {"Unlit", Material::Shader::Unlit},
    {"Lit", Material::Shader::Lit},
    {"Particles", Material::Shader::Particles},
    {"Skybox", Material::Shader::Skybox},
};
constexpr std::pair<const char*, Material::Blend> kBlendNames[] = {
    {"alpha", Material::Blend::Alpha},
    {"additive", Material::Blend::Additive},
};
constexpr std::pair<const char*, Material::Cull> kCullNames[] = {
    {"back", Material::Cull::Back},
    {"front", Material::Cull::Front},
    {"off", Material::Cull::Off},
};

} // namespace

// Sets starting values that depend on the shader. FromJson constructs the material before reading
// "transparent" and "fog", so the file can still override them.
Material::Material(Shader s) : shader(s) {
    if (s == Shader::Particles) transparent = true;
    if (s == Shader::Skybox) fog = false;
}

const char* Material::ShaderName(Shader s) {
    for (const auto& [name, e] : kShaderNames)
        if (e == s) return name;
    return "?";
}

glm::vec4 Material::GetColor(const std::string& slot) const {
    auto it = colors_.find(slot);
    if (it != colors_.end()) return it->second;
    return slot == kEmissionColor ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
}

// A null texture removes the slot, so the map never holds null pointers and a lookup has a single
// "no texture" answer.
void Material::SetTexture(const std::string& slot, std::shared_ptr<Texture> texture) {
    if (texture)
        textures_[slot] = std::move(texture);
    else
        textures_.erase(slot);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& slot) const {
    auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second;
}

// Borrowed pointer: it does not keep the texture alive once the slot is replaced or the material
// destroyed.
const Texture* Material::TexturePtr(const std::string& slot) const {
    auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Zero is a real queue; only negative values mean unset. An explicit queue beats the flag:
// transparent = true with renderQueue = 2000 gives 2000, which IsTransparent reports as opaque.
int Material::RenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    return transparent ? kTransparentQueue : kOpaqueQueue;
}

bool Material::FromJson(const json& j, const TextureResolver& resolver, Material& out, std::string& error) {
    if (!j.is_object()) {
        error = "a material must be a JSON object";
        return false;
    }
    Shader s = Shader::Lit;
    // The shader is read first because the constructor needs it. Each key is tested with
    // contains() before indexing, since operator[] on a const json must not be given a missing
    // key.
    if (j.contains("shader") && !ReadEnum(j["shader"], kShaderNames, s, error, "shader")) return false;
    Material m(s);
    if (j.contains("name") && j["name"].is_string()) m.name = j["name"].get<std::string>();
    if (j.contains("color")) {
        glm::vec4 c;
        if (!ReadColor(j["color"], c, error, "color")) return false;
        m.SetMainColor(c);
    }
    if (j.contains("colors")) {
        if (!j["colors"].is_object()) {
            error = "\"colors\" must be an object";
            return false;
        }
        // Runs after "color", so a "_Color" entry here replaces the main colour set above.
        for (const auto& [slot, value] : j["colors"].items()) {
            glm::vec4 c;
            if (!ReadColor(value, c, error, slot)) return false;
            m.SetColor(slot, c);
        }
    }
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) {
            error = "\"texture\" must be a name";
            return false;
        }
        m.SetMainTexture(Resolve(resolver, j["texture"].get<std::string>()));
    }
    if (j.contains("textures")) {
        if (!j["textures"].is_object()) {
            error = "\"textures\" must be an object";
            return false;
        }
        for (const auto& [slot, value] : j["textures"].items()) {
            if (!value.is_string()) {
                error = "texture slot " + slot + " must name a texture";
                return false;
            }
            // A name that does not resolve clears its slot: an unknown "_MainTex" here removes the
            // texture that "texture" set.
            m.SetTexture(slot, Resolve(resolver, value.get<std::string>()));
        }
    }
    float v[2];
    if (j.contains("textureOffset")) {
        if (!ReadVec(j["textureOffset"], 2, 2, v, error, "textureOffset")) return false;
        m.mainTextureOffset = {v[0], v[1]};
    }
    if (j.contains("textureScale")) {
        if (!ReadVec(j["textureScale"], 2, 2, v, error, "textureScale")) return false;
        m.mainTextureScale = {v[0], v[1]};
    }
    // An absent key counts as success and leaves the target at its default; only a value of
    // another type fails.
    auto readBool = [&](const char* key, bool& target) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) {
            error = std::string("\"") + key + "\" must be true or false";
            return false;
        }
        target = j[key].get<bool>();
        return true;
    };
    if (!readBool("transparent", m.transparent) || !readBool("fog", m.fog)) return false;
    // Stored only when the key is present. Left unset, WritesDepth follows the final queue, which
    // may be changed by "renderQueue" below.
    if (j.contains("depthWrite")) {
        bool d = true;
        if (!readBool("depthWrite", d)) return false;
        m.depthWrite = d;
    }
    if (j.contains("renderQueue")) {
        if (!j["renderQueue"].is_number_integer()) {
            error = "\"renderQueue\" must be an integer";
            return false;
        }
        m.renderQueue = j["renderQueue"].get<int>();
    }
    if (j.contains("blend") && !ReadEnum(j["blend"], kBlendNames, m.blend, error, "blend")) return false;
    if (j.contains("cull") && !ReadEnum(j["cull"], kCullNames, m.cull, error, "cull")) return false;
    // The only write to `out`, so an error on any path above leaves the caller's material
    // untouched.
    out = std::move(m);
    return true;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, const TextureResolver& resolver) {
    std::ifstream in(file);
    if (!in) {
        Debug::LogError("Material: cannot open " + file.string());
        return nullptr;
    }
    // The false turns off exceptions: bad JSON comes back as a discarded value, tested next.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError("Material: " + file.string() + " is not valid JSON");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    std::string error;
    if (!FromJson(j, resolver, *material, error)) {
        Debug::LogError("Material: " + file.string() + ": " + error);
        return nullptr;
    }
    if (material->name.empty()) material->name = file.stem().string();
    return material;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file,
                                             const std::filesystem::path& assetsRoot) {
    // Capturing `assetsRoot` by reference works because the resolver is used only during this call
    // and is not stored in the material.
    return LoadFile(file, [&assetsRoot](const std::string& name) -> std::shared_ptr<Texture> {
        // Names come from packaged files, but a name that climbs out of the assets folder is refused all the same.
        const std::filesystem::path relative(name);
        // Joining an absolute path with operator/ would replace `assetsRoot` instead of extending
        // it.
        if (relative.is_absolute()) return nullptr;
        for (const auto& part : relative)
            if (part == "..") return nullptr;
        std::filesystem::path png = assetsRoot / relative;
        // Appended rather than set as an extension, so a name with a dot keeps it: "road.v2"
        // becomes "road.v2.png".
        png += ".png";
        return Texture::LoadFile(png);
    });
}
