#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Gradient.h"
#include "platform/render/Mesh.h"

class RenderCamera;

// A small CPU particle system: particles born in bursts or at a steady rate from a point, sphere or cone,
// moving under gravity, coloured and sized over their lifetime, drawn as camera-facing quads. Effect
// components (a collected ball's burst, a pickup's sparkle) own one, step it each frame and submit its
// mesh with their material. Random draws come from its own seeded generator, so a run repeats exactly.
class ParticleSimulation {
public:
    enum class Shape { Point, Sphere, Cone };
    struct Burst {
        float time = 0.0f; // seconds into each cycle
        int count = 10;
    };
    struct Settings {
        float duration = 1.0f;
        bool looping = false;
        float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
        float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
        float startSizeMin = 1.0f, startSizeMax = 1.0f;
        glm::vec4 startColor{1.0f};
        // Multiples of 9.81 units/s^2 pulling along -y.
        float gravityModifier = 0.0f;
        float rateOverTime = 0.0f; // particles per second while emitting
        std::vector<Burst> bursts;
        Shape shape = Shape::Sphere;
        float shapeRadius = 0.0f;
        float coneAngle = 25.0f; // degrees from the emitter's +z
        // Multiplies the start colour over a particle's life, when set.
        std::optional<Gradient> colorOverLifetime;
        // Size at the end of life as a fraction of the start size (linear in between).
        float endSizeFactor = 1.0f;
        int maxParticles = 1000;
        // World-space particles stay where they were born when the emitter moves; local ones move with it.
        bool worldSpace = true;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        float rotation = 0.0f;
        glm::vec4 startColor{1.0f};
    };

    ParticleSimulation();
    explicit ParticleSimulation(Settings settings, std::uint32_t seed = 1);
    // A copy (a cloned effect) has the same settings and particles and a mesh of its own.
    ParticleSimulation(const ParticleSimulation& other);
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // Restarts the random sequence (effects that must look the same every time).
    void Reseed(std::uint32_t seed) { rng_ = seed == 0 ? 0x9e3779b9u : seed; }
    void Play();
    // Stops emitting; particles already born live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not.
    void Emit(int count, const glm::mat4& emitterWorld = glm::mat4(1.0f));
    // Advances by `dt` seconds with the emitter at `emitterWorld`: ages and moves particles, emits.
    void Simulate(float dt, const glm::mat4& emitterWorld = glm::mat4(1.0f));

    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float Time() const { return time_; }

    // Colour and size of a particle now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Rebuilds the quads facing `camera`; draw the mesh with the identity matrix for world-space
    // particles, or the emitter's matrix for local ones.
    const Mesh& UpdateMesh(const RenderCamera& camera, const glm::mat4& emitterWorld = glm::mat4(1.0f));
    void BuildMesh(MeshData& out, const RenderCamera& camera, const glm::mat4& emitterWorld) const;
    const Mesh& GetMesh() const { return *mesh_; }

    Settings settings;

private:
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    std::vector<Particle> particles_;
    std::unique_ptr<Mesh> mesh_;
    std::uint32_t rng_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
};
