/*
 * Runs particles from birth to quads. Simulate ages and moves the living, drops the expired, then
 * walks the emission clock through bursts and the steady rate, both of which go through Emit.
 * UpdateMesh then turns the current particles into quads for one camera, so it belongs after
 * Simulate in a frame. Random draws share one generator state, which makes their order part of the
 * result.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/render/Billboard.h"
#include "platform/render/RenderCamera.h"

ParticleSimulation::ParticleSimulation() : ParticleSimulation(Settings{}) {}

// A zero seed is replaced because xorshift would stay at zero forever.
ParticleSimulation::ParticleSimulation(Settings s, std::uint32_t seed)
    : settings(std::move(s)), mesh_(std::make_unique<Mesh>()), rng_(seed == 0 ? 0x9e3779b9u : seed) {
    mesh_->name = "Particles";
    mesh_->dynamic = true;
}

// The generator state, clock and carry are copied too, so given equal steps and settings the copy
// emits what the original would. Its mesh has no quads until UpdateMesh runs.
ParticleSimulation::ParticleSimulation(const ParticleSimulation& other)
    : settings(other.settings), particles_(other.particles_), mesh_(std::make_unique<Mesh>()), rng_(other.rng_),
      time_(other.time_), emitCarry_(other.emitCarry_), playing_(other.playing_) {
    mesh_->name = other.mesh_->name;
    mesh_->dynamic = true;
}

float ParticleSimulation::Random01() {
    // xorshift32: the same sequence on every platform and standard library.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulation::Play() {
    // Calling Play on a running system does not restart its cycle.
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
}

void ParticleSimulation::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSimulation::Emit(int count, const glm::mat4& emitterWorld) {
    const float pi = std::numbers::pi_v<float>;
    // Requests beyond the cap are dropped: with 990 alive and a cap of 1000, asking for 30 adds
    // 10.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
        glm::vec3 dir(0.0f, 0.0f, 1.0f);
        glm::vec3 offset(0.0f);
        switch (settings.shape) {
        case Shape::Point:
        case Shape::Sphere: {
            // A uniform z with a uniform angle spreads directions evenly over the sphere; a
            // uniform latitude would crowd the poles.
            const float z = Range(-1.0f, 1.0f);
            const float a = Range(0.0f, 2.0f * pi);
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
            // The cube root fills the ball evenly by volume, where a plain random radius would
            // bunch particles at the centre.
            if (settings.shape == Shape::Sphere) offset = dir * (settings.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case Shape::Cone: {
            const float maxAngle = glm::radians(std::clamp(settings.coneAngle, 0.0f, 90.0f));
            // The cosine is drawn, not the angle, so directions cover the cone evenly. A 60 degree
            // cone draws between 0.5 and 1.
            const float cosT = Range(std::cos(maxAngle), 1.0f);
            const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            const float a = Range(0.0f, 2.0f * pi);
            dir = glm::vec3(sinT * std::cos(a), sinT * std::sin(a), cosT);
            // The square root spreads births evenly over the base disc, and reusing angle a sends
            // each particle outwards from its own side.
            const float rr = settings.shapeRadius * std::sqrt(Random01());
            offset = glm::vec3(rr * std::cos(a), rr * std::sin(a), 0.0f);
            break;
        }
        }
        Particle p;
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(Range(settings.startLifetimeMin, settings.startLifetimeMax), 1e-3f);
        p.startSize = Range(settings.startSizeMin, settings.startSizeMax);
        p.rotation = Range(0.0f, 2.0f * pi);
        p.startColor = settings.startColor;
        const float speed = Range(settings.startSpeedMin, settings.startSpeedMax);
        if (settings.worldSpace) {
            p.position = glm::vec3(emitterWorld * glm::vec4(offset, 1.0f));
            p.velocity = glm::vec3(emitterWorld * glm::vec4(dir, 0.0f));
            // Normalising after the transform keeps the emitter's scale out of the speed.
            const float len = glm::length(p.velocity);
            p.velocity = len > 0.0f ? p.velocity / len * speed : glm::vec3(0.0f);
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

void ParticleSimulation::Simulate(float dt, const glm::mat4& emitterWorld) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    const glm::vec3 gravity(0.0f, -9.81f * settings.gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // The expired go before emission, which frees room under the cap, and newborns start at age 0
    // whatever the step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const float duration = std::max(settings.duration, 1e-3f);
    float from = time_;
    float remaining = dt;
    // A long step may cross several cycles of a looping system; each fires its bursts once.
    while (remaining > 0.0f && playing_) {
        // A step ends at the cycle's end at the latest. With duration 1, time 0.75 and dt 0.5, a
        // looping system takes two steps of 0.25 and stops at time 0.25.
        const float step = std::min(remaining, duration - from);
        const float to = from + step;
        // The window includes its start but not its end, so a burst on the border of two steps
        // fires once.
        for (const Burst& b : settings.bursts)
            if (b.time >= from && b.time < to) Emit(b.count, emitterWorld);
        emitCarry_ += settings.rateOverTime * step;
        // The fraction is carried over: at 10 per second, a step of 0.25 emits 2 and leaves 0.5,
        // and the next emits 3.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n, emitterWorld);
        remaining -= step;
        from = to;
        if (from >= duration) {
            if (settings.looping)
                from = 0.0f;
            else
                playing_ = false;
        }
    }
    time_ = from;
}

glm::vec4 ParticleSimulation::ColorOf(const Particle& p) const {
    glm::vec4 c = p.startColor;
    if (settings.colorOverLifetime) c *= settings.colorOverLifetime->Evaluate(p.age / p.lifetime);
    return c;
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With start size 2 and an end factor of 0.5, a particle halfway through its life measures
    // 1.5.
    return p.startSize * (1.0f + (settings.endSizeFactor - 1.0f) * t);
}

void ParticleSimulation::BuildMesh(MeshData& out, const RenderCamera& camera, const glm::mat4& emitterWorld) const {
    out.Clear();
    glm::vec3 right = camera.Right();
    glm::vec3 up = camera.Up();
    if (!settings.worldSpace) {
        // Quads are built in the emitter's space; bring the camera's axes into it.
        const glm::mat4 toLocal = glm::inverse(emitterWorld);
        // The zero w leaves out the emitter's translation, and normalising removes its scale from
        // the axes.
        right = glm::normalize(glm::vec3(toLocal * glm::vec4(right, 0.0f)));
        up = glm::normalize(glm::vec3(toLocal * glm::vec4(up, 0.0f)));
    }
    for (const Particle& p : particles_)
        Billboard::AppendQuad(out, p.position, right, up, SizeOf(p), p.rotation, ColorOf(p));
}

const Mesh& ParticleSimulation::UpdateMesh(const RenderCamera& camera, const glm::mat4& emitterWorld) {
    MeshData data;
    BuildMesh(data, camera, emitterWorld);
    // One mesh is refilled on each call, so a second camera's call overwrites the quads built for
    // the first.
    mesh_->SetData(std::move(data));
    return *mesh_;
}
