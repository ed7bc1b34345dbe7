/*
 * Draws one camera at a time with OpenGL ES: clears its viewport, paints the sky, then draws the
 * items DrawSorter kept, in its order. GPU copies of meshes and textures sit in slots on the Mesh
 * and Texture objects; State::Prepare makes or refreshes a copy when its version differs from the
 * object's. Each copy shares the renderer's AliveToken, which tells whose copy it is and whether
 * its GL names may still be deleted. Initialize has to succeed before the first Render, and
 * BeginFrame sets the target size and zeroes the counters that the Render calls of a frame add to.
 */
#include "platform/render/GlesRenderer.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Debug.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/DrawSorter.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Texture.h"

namespace {

// These numbers must match the layout(location = N) lines in the shader sources below; Prepare and
// Render address the vertex attributes by them without asking the program.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kUv = 2;
constexpr GLuint kColor = 3;

// There is no #version line here because Link puts it in front, together with the defines. The
// normal leaves this stage at any length, as the lit fragment shader normalizes it after
// interpolation. vDistance is measured in world units, the same units as the fog's start and end.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
out float vDistance;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vNormal = uNormalMatrix * aNormal;
    vDistance = distance(world.xyz, uCameraPosition);
}
)";

// Linked twice: with LIT defined it adds ambient, one directional light and emission, without it
// the texture, material and vertex colours are simply multiplied. Fog follows the same formula as
// Fog::Visibility: with start 0 and end 300, a point 75 units away keeps 225/300 = 0.75 of its own
// colour. Alpha is left alone by fog, so blending still sees the surface's own opacity.
constexpr const char* kSurfaceFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
in float vDistance;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec4 uFogColor;
uniform vec3 uFog; // start, end, on
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
#ifdef LIT
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    c.rgb = c.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse) + uEmission.rgb;
#endif
    if (uFog.z > 0.5) {
        float visible = uFog.y > uFog.x ? clamp((uFog.y - vDistance) / (uFog.y - uFog.x), 0.0, 1.0)
                                        : (vDistance < uFog.x ? 1.0 : 0.0);
        c.rgb = mix(uFogColor.rgb, c.rgb, visible);
    }
    fragColor = c;
}
)";

// Has no world matrix: Render folds the rotation and scale of the sky cube into uViewProjection.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

// Tells GPU copies whether the renderer that made them (and so its context) is still there.
struct AliveToken {
    // Turned false as the last step of ~GlesRenderer. Copies still held by meshes and textures
    // read it through their shared pointer, which outlives the renderer.
    bool alive = true;
};

class GlMesh : public GpuResource {
public:
    // The base class is initialized before token_, so token.get() is read before the pointer is
    // moved from. Holding the token also keeps its address from being reused by a later renderer
    // while this copy exists, so comparing Owner() with a token's address cannot mistake one
    // renderer for another.
    explicit GlMesh(std::shared_ptr<AliveToken> token) : GpuResource(token.get()), token_(std::move(token)) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    }
    // Once the renderer is gone its context may be too, and the same numbers could name other
    // objects in a new one, so the delete calls are skipped.
    ~GlMesh() override {
        if (!token_->alive) return;
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        glDeleteVertexArrays(1, &vao);
    }
    GLuint vao = 0;
    // Prepare fills the buffers by index, so the order here and there must agree.
    std::array<GLuint, 5> buffers{}; // positions, normals, uvs, colours, indices
    GLsizei indexCount = 0;

private:
    std::shared_ptr<AliveToken> token_;
};

// Follows the same ownership rule as GlMesh: the name is deleted only while the renderer that made
// it is alive.
class GlTexture : public GpuResource {
public:
    explicit GlTexture(std::shared_ptr<AliveToken> token) : GpuResource(token.get()), token_(std::move(token)) {
        glGenTextures(1, &name);
    }
    ~GlTexture() override {
        if (token_->alive) glDeleteTextures(1, &name);
    }
    GLuint name = 0;

private:
    std::shared_ptr<AliveToken> token_;
};

// A location of -1 means the linked program has no such uniform, and GL ignores a write to it.
// That lets Render set the light uniforms on the unlit program with the same code as on the lit
// one. An id of 0 means not linked.
struct Program {
    GLuint id = 0;
    GLint world = -1, viewProjection = -1, normalMatrix = -1, texST = -1, cameraPosition = -1;
    GLint texture = -1, color = -1, emission = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    GLint fogColor = -1, fog = -1;
};

// Returns 0 on failure, with the compiler's log in `error` and the shader object already deleted.
// On success the caller owns the shader.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Writes to `out` only after a successful link, so a failed program keeps id 0 and the destructor
// passes over it. The header comes first because GLSL requires #version ahead of everything but
// comments and white space.
bool Link(const char* vertex, const char* fragment, const std::string& defines, Program& out) {
    const std::string header = "#version 300 es\n" + defines;
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    // The fragment shader is not tried after a failed vertex shader, so `error` still holds the
    // vertex log. It also means that on failure the vertex shader is the one object that may be
    // left to delete.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Debug::LogError("GlesRenderer: shader does not compile: " + error);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes, so nothing
    // else has to remember the two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Debug::LogError(std::string("GlesRenderer: shader does not link: ") + log.data());
        glDeleteProgram(program);
        return false;
    }
    out.id = program;
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    out.world = at("uWorld");
    out.viewProjection = at("uViewProjection");
    out.normalMatrix = at("uNormalMatrix");
    out.texST = at("uTexST");
    out.cameraPosition = at("uCameraPosition");
    out.texture = at("uTexture");
    out.color = at("uColor");
    out.emission = at("uEmission");
    out.lightDirection = at("uLightDirection");
    out.lightColor = at("uLightColor");
    out.ambient = at("uAmbient");
    out.fogColor = at("uFogColor");
    out.fog = at("uFog");
    return true;
}

// Leaves the buffer bound to `target`. Prepare relies on that: glVertexAttribPointer records
// whichever buffer is bound to GL_ARRAY_BUFFER at the time of the call.
template <typename T>
void Upload(GLuint buffer, const std::vector<T>& data, GLenum target, GLenum usage) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.empty() ? nullptr : data.data(),
                 usage);
}

} // namespace

struct GlesRenderer::State {
    std::shared_ptr<AliveToken> token = std::make_shared<AliveToken>();
    Program unlit, lit, sky;
    // Used for a missing, empty or unavailable texture. White multiplies to no change, so such a
    // surface shows its material and vertex colours.
    std::shared_ptr<Texture> white = Texture::Solid(glm::vec4(1.0f));
    std::array<std::unique_ptr<Mesh>, 6> skyFaces;

    // Returns the mesh's copy ready to draw, uploading only when the version differs. It leaves no
    // vertex array bound after an upload, so the caller binds the returned one itself.
    const GlMesh* Prepare(const Mesh& mesh) {
        GpuSlot& slot = mesh.Gpu();
        // Names made by another renderer mean nothing here. The old copy's own token decides
        // whether its destructor still calls GL.
        if (slot.resource && slot.resource->Owner() != token.get()) slot.resource.reset();
        if (!slot.resource) {
            slot.resource = std::make_unique<GlMesh>(token);
            // Marks the new copy as holding nothing yet, so a mesh with any version other than 0
            // is uploaded below.
            slot.version = 0;
        }
        auto* gl = static_cast<GlMesh*>(slot.resource.get());
        if (slot.version != mesh.Version()) {
            const MeshData& d = mesh.Data();
            const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            // The vertex array must be bound before the uploads: it records the enabled
            // attributes, their pointers and the index buffer binding, which is all that a later
            // draw has to bind.
            glBindVertexArray(gl->vao);
            Upload(gl->buffers[0], d.positions, GL_ARRAY_BUFFER, usage);
            glEnableVertexAttribArray(kPosition);
            glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            auto optional = [&](GLuint location, GLuint buffer, std::size_t count, auto& data, GLint components) {
                if (count == 0) {
                    // An earlier version of the mesh may have had this attribute. Left enabled, it
                    // would go on reading the old buffer; disabled, it takes the constant Render
                    // sets before the draw.
                    glDisableVertexAttribArray(location);
                    return;
                }
                Upload(buffer, data, GL_ARRAY_BUFFER, usage);
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
            };
            optional(kNormal, gl->buffers[1], d.normals.size(), d.normals, 3);
            optional(kUv, gl->buffers[2], d.uvs.size(), d.uvs, 2);
            optional(kColor, gl->buffers[3], d.colors.size(), d.colors, 4);
            Upload(gl->buffers[4], d.indices, GL_ELEMENT_ARRAY_BUFFER, usage);
            gl->indexCount = static_cast<GLsizei>(d.indices.size());
            // Unbinding keeps a later GL_ELEMENT_ARRAY_BUFFER binding from replacing the index
            // buffer recorded in this vertex array.
            glBindVertexArray(0);
            slot.version = mesh.Version();
        }
        return gl;
    }

    // Textures whose mip levels the GPU had to build, since the frame began.
    std::size_t mipmapsBuilt = 0;

    // Besides returning the name it binds the texture to the active unit, even when nothing needs
    // uploading. Both callers in Render use that binding and ignore the name, so they must select
    // unit 0 first.
    GLuint Prepare(const Texture* texture) {
        if (texture == nullptr || texture->Width() == 0) texture = white.get();
        if (texture->Gpu().resource && texture->Gpu().resource->Owner() != token.get()) texture->Gpu().resource.reset();
        // A texture whose pixels were let go after their upload draws from the copy made then.
        const bool uploaded = texture->Gpu().resource && texture->Gpu().version == texture->Version();
        // With neither a current copy nor pixels to make one from, there is nothing to upload, so
        // white is drawn. The slot is fetched after this line because `texture` may have changed.
        if (!uploaded && !texture->HasPixels()) texture = white.get();
        GpuSlot& slot = texture->Gpu();
        if (!slot.resource) {
            slot.resource = std::make_unique<GlTexture>(token);
            slot.version = 0;
        }
        auto* gl = static_cast<GlTexture*>(slot.resource.get());
        glBindTexture(GL_TEXTURE_2D, gl->name);
        if (slot.version != texture->Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->Pixels().data());
            // Mip levels are used with bilinear filtering alone; point sampling reads the base
            // image at any distance.
            const bool mip = texture->mipmaps && texture->filter == Texture::Filter::Bilinear;
            // Levels made with the image upload as they are; building them here (glGenerateMipmap)
            // costs a software GL tens of milliseconds a texture, so it is left to small ones made in code.
            const Texture::MipChain& levels = texture->MipLevels();
            if (mip && !levels.empty()) {
                // levels[0] goes to level 1, since the full image above is level 0. GL needs the
                // chain down to 1x1 for the mipmap filter: an 8x4 image takes 4x2, 2x1 and 1x1,
                // three entries.
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    const int level = static_cast<int>(i) + 1;
                    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, Texture::LevelSize(texture->Width(), level),
                                 Texture::LevelSize(texture->Height(), level), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 levels[i].data());
                }
            } else if (mip && (texture->Width() > 1 || texture->Height() > 1)) {
                // A 1x1 image does not come here, as its base level is already the whole chain.
                glGenerateMipmap(GL_TEXTURE_2D);
                ++mipmapsBuilt;
            }
            const GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            const bool point = texture->filter == Texture::Filter::Point;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
            // GL's default minifying filter reads mip levels, and a texture without them would
            // count as incomplete and sample as black. So the filter names mipmaps only when the
            // levels were provided above. Wrap and filter are set inside this block, so they take
            // effect together with an upload.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            point ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
            slot.version = texture->Version();
        }
        return gl->name;
    }
};

// Returns nullptr when Initialize fails; the destructor then deletes whichever programs had been
// linked by that point.
std::unique_ptr<Renderer> Renderer::CreateGles() {
    auto renderer = std::make_unique<GlesRenderer>();
    if (!renderer->Initialize()) return nullptr;
    return renderer;
}

GlesRenderer::GlesRenderer() : state_(std::make_unique<State>()) {}

// The order matters: the sky meshes and the white texture go while the token is still alive, so
// their destructors delete their GL names. The flag drops last, after which copies held by other
// meshes and textures make no GL calls. The context must still be current here.
GlesRenderer::~GlesRenderer() {
    for (auto& face : state_->skyFaces) face.reset();
    state_->white.reset();
    for (Program* p : {&state_->unlit, &state_->lit, &state_->sky})
        if (p->id) glDeleteProgram(p->id);
    state_->token->alive = false;
}

bool GlesRenderer::Initialize() {
    // glGetString gives null when no context is current, which is checked before any shader work
    // is tried.
    if (glGetString(GL_VERSION) == nullptr) {
        Debug::LogError("GlesRenderer: no current OpenGL ES context");
        return false;
    }
    if (!Link(kSurfaceVertex, kSurfaceFragment, "", state_->unlit) ||
        !Link(kSurfaceVertex, kSurfaceFragment, "#define LIT 1\n", state_->lit) ||
        !Link(kSkyVertex, kSkyFragment, "", state_->sky))
        return false;
    // Only the mesh data is built here; each face reaches the GPU the first time a sky is drawn.
    // Face i is later paired with Material::kSkyboxSlots[i], so both must use the same order of
    // sides.
    for (std::size_t i = 0; i < state_->skyFaces.size(); ++i)
        state_->skyFaces[i] = std::make_unique<Mesh>(MeshPrimitives::SkyboxFace(static_cast<int>(i)), "SkyFace");
    Debug::Log(std::string("GlesRenderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// A negative size becomes 0, which makes Render return early on an empty viewport.
void GlesRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stats_ = {};
    state_->mipmapsBuilt = 0;
}

// Expects BeginFrame to have set the target size. GL state is set as needed rather than assumed,
// and the depth mask, blending, scissor and winding are put back at the end.
void GlesRenderer::Render(const RenderCamera& camera, const RenderEnvironment& env, std::span<const DrawItem> items) {
    ++stats_.cameras;
    // The viewport is given in fractions of the target: on a 1280 pixel wide target, x 0.5 and
    // width 0.5 give vx 640 and vw 640.
    const GLint vx = static_cast<GLint>(std::lround(camera.viewportRect.x * width_));
    const GLint vy = static_cast<GLint>(std::lround(camera.viewportRect.y * height_));
    const GLsizei vw = static_cast<GLsizei>(std::lround(camera.viewportRect.z * width_));
    const GLsizei vh = static_cast<GLsizei>(std::lround(camera.viewportRect.w * height_));
    // Also keeps the aspect ratio below from dividing by zero. The camera has already been counted
    // in the stats.
    if (vw <= 0 || vh <= 0) return;
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so without this a camera covering part
    // of the target would wipe what the others drew.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // glClear obeys the write masks too; with depth writes off the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
    case RenderCamera::ClearFlags::Skybox:
    case RenderCamera::ClearFlags::SolidColor:
        // A Skybox camera clears to its background colour as well, which is what shows when the
        // environment has no skybox.
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case RenderCamera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case RenderCamera::ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix(aspect);
    const glm::mat4 viewProjection = projection * view;

    if (camera.clearFlags == RenderCamera::ClearFlags::Skybox && env.skybox != nullptr) {
        // The sky sits around the camera, rotated with it but never moved, behind everything.
        glm::mat4 skyView = glm::mat4(glm::mat3(view));
        // The cube is sized from the near plane, and being small does not put it in front of the
        // scene because depth is neither tested nor written. A near clip of 0.3 gives 0.6; 0.001
        // would give 0.002 and is raised to 0.01.
        const float scale = std::max(camera.nearClip * 2.0f, 0.01f);
        const glm::mat4 skyVP = projection * skyView * glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        // The camera sits inside the cube, so the faces are drawn whichever way their triangles
        // wind.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(state_->sky.id);
        glUniformMatrix4fv(state_->sky.viewProjection, 1, GL_FALSE, glm::value_ptr(skyVP));
        const glm::vec4 tint = env.skybox->GetColor(Material::kColor);
        glUniform4fv(state_->sky.color, 1, glm::value_ptr(tint));
        glUniform1i(state_->sky.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        for (std::size_t face = 0; face < state_->skyFaces.size(); ++face) {
            const GlMesh* mesh = state_->Prepare(*state_->skyFaces[face]);
            // Leaves the face's texture bound on unit 0. The wrap calls have to follow it, since
            // they act on the bound texture and an upload sets the texture's own wrap mode.
            state_->Prepare(env.skybox->TexturePtr(Material::kSkyboxSlots[face]));
            // A face never wraps: sampled across its edge it would bleed the opposite edge's
            // colour into a thin line where two faces meet.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindVertexArray(mesh->vao);
            glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
            stats_.triangles += static_cast<std::size_t>(mesh->indexCount / 3);
        }
        glBindVertexArray(0);
    }

    // The sorter leaves out items without a mesh or a material, which is why the loop below
    // dereferences both unchecked.
    const DrawSorter::Result sorted = DrawSorter::Sort(items, camera, aspect);
    // Added once per camera, so a list of 100 items rendered by two cameras counts as 200.
    stats_.itemsSubmitted += items.size();
    stats_.itemsCulled += sorted.culled;

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later surface at exactly the same depth draw over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    const glm::vec3 eye = camera.Position();
    // The direction must have a length; normalizing a zero vector divides by zero and gives no
    // usable light.
    const glm::vec3 lightDir = glm::normalize(env.lightDirection);
    // Starts at null for every camera, so the first item sends this camera's matrices even if the
    // program was in use before. A sequence lit, lit, unlit, lit sets these shared uniforms three
    // times.
    const Program* current = nullptr;
    for (std::size_t index : sorted.order) {
        const DrawItem& item = items[index];
        const Material& m = *item.material;
        // The sky comes from the environment above, so an item with a sky material is passed over
        // here, though it still counts as submitted.
        if (m.shader == Material::Shader::Skybox) continue;
        const Program* program = m.shader == Material::Shader::Lit ? &state_->lit : &state_->unlit;
        if (program != current) {
            current = program;
            glUseProgram(program->id);
            glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(program->cameraPosition, 1, glm::value_ptr(eye));
            glUniform3fv(program->lightDirection, 1, glm::value_ptr(lightDir));
            glUniform4fv(program->lightColor, 1, glm::value_ptr(env.lightColor));
            glUniform4fv(program->ambient, 1, glm::value_ptr(env.ambientColor));
            glUniform1i(program->texture, 0);
        }
        const bool transparent = m.IsTransparent();
        if (transparent) {
            glEnable(GL_BLEND);
            // Both modes weight the colour by source alpha but treat the target's alpha
            // differently. Additive leaves it as it was; normal blending accumulates coverage, so
            // 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (m.blend == Material::Blend::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glDepthMask(m.WritesDepth() ? GL_TRUE : GL_FALSE);
        if (item.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative width or height and would keep the previous rectangle; clamped
            // to 0, the item draws no pixels.
            glScissor(item.clipRect.x, item.clipRect.y, std::max(item.clipRect.z, 0), std::max(item.clipRect.w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A mirrored object (negative scale on an odd number of axes) turns its triangles' winding round.
        glFrontFace(glm::determinant(glm::mat3(item.world)) < 0.0f ? GL_CW : GL_CCW);
        if (m.cull == Material::Cull::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(m.cull == Material::Cull::Back ? GL_BACK : GL_FRONT);
        }
        // Additive surfaces fade to nothing in fog rather than to the fog's colour.
        const bool fogOn = env.fog.enabled && m.fog;
        // Both conditions are needed: an Additive material that is not transparent is drawn
        // without blending, where a black fog colour would show as black.
        const glm::vec4 fogColor = m.blend == Material::Blend::Additive && transparent ? glm::vec4(0.0f) : env.fog.color;
        glUniform4fv(program->fogColor, 1, glm::value_ptr(fogColor));
        glUniform3f(program->fog, env.fog.start, env.fog.end, fogOn ? 1.0f : 0.0f);
        glUniformMatrix4fv(program->world, 1, GL_FALSE, glm::value_ptr(item.world));
        // Keeps normals perpendicular under uneven scale. With scale (2,1,1), the slope direction
        // (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0); their dot product is
        // still 0.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.world));
        glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        // Scale goes in xy and offset in zw, as the vertex shader reads them: a coordinate of 0.5
        // with scale 2 and offset 0.25 becomes 1.25.
        const glm::vec4 st(m.mainTextureScale, m.mainTextureOffset);
        glUniform4fv(program->texST, 1, glm::value_ptr(st));
        const glm::vec4 color = m.color();
        const glm::vec4 emission = m.GetColor(Material::kEmissionColor);
        glUniform4fv(program->color, 1, glm::value_ptr(color));
        glUniform4fv(program->emission, 1, glm::value_ptr(emission));
        glActiveTexture(GL_TEXTURE0);
        state_->Prepare(m.TexturePtr(Material::kMainTex));
        const GlMesh* mesh = state_->Prepare(*item.mesh);
        // Attributes a mesh leaves out read these constants.
        glVertexAttrib3f(kNormal, 0.0f, 1.0f, 0.0f);
        glVertexAttrib2f(kUv, 0.0f, 0.0f);
        // White leaves the product of texture and material colour unchanged for meshes without
        // vertex colours.
        glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
        glBindVertexArray(mesh->vao);
        // The index type requires 32-bit indices in MeshData. The null pointer is an offset of 0
        // into the index buffer recorded in the vertex array.
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<std::size_t>(mesh->indexCount / 3);
    }
    glBindVertexArray(0);
    // Has to be on again after a last item that did not write depth, or a depth clear made
    // elsewhere would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    // Assigned rather than added, because State's counter already runs over the whole frame.
    stats_.mipmapsBuilt = state_->mipmapsBuilt;
    // Reading the error also clears it. It may stem from any earlier GL call on this context, not
    // just from this camera, and is logged in decimal: 1282 is GL_INVALID_OPERATION.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) Debug::LogError("GlesRenderer: GL error " + std::to_string(error) + " in a frame");
}

// Returns four bytes per pixel, so 2 by 3 pixels give 24 bytes, with the bottom row first as GL
// counts y upwards. A width or height of zero or less gives an empty vector and no GL call.
std::vector<std::uint8_t> GlesRenderer::ReadPixels(int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    if (rgba.empty()) return rgba;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}
