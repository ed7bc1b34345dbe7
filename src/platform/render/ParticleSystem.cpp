/*
 * Connects a particle simulation to the object's life: template settings fill it in, enabling the
 * component may start it, and each update steps it by the frame time at the object's current world
 * matrix. The play, stop and clear controls can reach the whole subtree through one helper, while
 * Emit acts on this component alone.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"

namespace {
template <typename F>
void ForEach(ParticleSystem& self, bool withChildren, F f) {
    // With children, f runs on what the search returns and is not called separately on self.
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* ps : self.gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}
} // namespace

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& ps) { ps.simulation.Play(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(*this, withChildren, [clear](ParticleSystem& ps) { ps.simulation.Stop(clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& ps) { ps.simulation.Clear(); });
}

void ParticleSystem::Emit(int count) { simulation.Emit(count, transform().localToWorldMatrix()); }

void ParticleSystem::OnEnable() {
    // Play resets the clock of a stopped simulation only, so enabling one that is still playing
    // continues its cycle.
    if (playOnAwake) simulation.Play();
}

void ParticleSystem::Update() { simulation.Simulate(Time::deltaTime(), transform().localToWorldMatrix()); }

void ParticleSystem::Load(const PrefabNode& node, Resolver&) {
    // Reads below pass the current value as the fallback, so a key left out keeps the setting as
    // it was.
    auto& s = simulation.settings;
    // One number sets both ends of the range and two set low and high, so [2, 5] draws between 2
    // and 5. An empty list changes nothing.
    auto range = [&node](const char* key, float& lo, float& hi) {
        const std::vector<float> v = node.GetFloats(key);
        if (v.size() == 1) lo = hi = v[0];
        if (v.size() >= 2) {
            lo = v[0];
            hi = v[1];
        }
    };
    s.duration = node.GetFloat("duration", s.duration);
    s.looping = node.GetBool("looping", s.looping);
    playOnAwake = node.GetBool("playOnAwake", playOnAwake);
    range("lifetime", s.startLifetimeMin, s.startLifetimeMax);
    range("speed", s.startSpeedMin, s.startSpeedMax);
    range("size", s.startSizeMin, s.startSizeMax);
    s.startColor = node.GetVec4("color", s.startColor);
    s.gravityModifier = node.GetFloat("gravity", s.gravityModifier);
    s.rateOverTime = node.GetFloat("rate", s.rateOverTime);
    if (node.Has("bursts")) {
        // The template's list replaces earlier bursts instead of adding to them.
        s.bursts.clear();
        for (const auto& entry : node.json()["bursts"]) {
            // An entry is [time, count], so [0.5, 20] gives 20 particles half a second into the
            // cycle. Entries of another form are skipped, including a count written as 20.0, which
            // is not an integer in JSON.
            if (entry.is_array() && entry.size() == 2 && entry[0].is_number() && entry[1].is_number_integer())
                s.bursts.push_back({entry[0].get<float>(), entry[1].get<int>()});
        }
    }
    // A missing or unknown name matches none of these tests and leaves the shape unchanged.
    const std::string shape = node.GetString("shape", "");
    if (shape == "Point") s.shape = ParticleSimulation::Shape::Point;
    if (shape == "Sphere") s.shape = ParticleSimulation::Shape::Sphere;
    if (shape == "Cone") s.shape = ParticleSimulation::Shape::Cone;
    s.shapeRadius = node.GetFloat("radius", s.shapeRadius);
    s.coneAngle = node.GetFloat("angle", s.coneAngle);
    s.endSizeFactor = node.GetFloat("endSize", s.endSizeFactor);
    s.maxParticles = node.GetInt("maxParticles", s.maxParticles);
    s.worldSpace = node.GetBool("worldSpace", s.worldSpace);
    if (node.Has("colorOverLifetime")) {
        const auto& keys = node.json()["colorOverLifetime"];
        if (keys.is_array() && keys.size() == 2) {
            // The two colours are wrapped in a small object with named keys so that GetVec4 can
            // read them as it reads other colours; a value that is not a pair leaves the gradient
            // alone.
            const nlohmann::json ends{{"from", keys[0]}, {"to", keys[1]}};
            const PrefabNode pair(ends, node.where());
            s.colorOverLifetime = Gradient::Between(pair.GetVec4("from"), pair.GetVec4("to"));
        }
    }
    // Without a seed the generator keeps its state. A negative seed wraps to a large unsigned
    // value, and 0 gets the substitute chosen in Reseed.
    if (node.Has("seed")) simulation.Reseed(static_cast<std::uint32_t>(node.GetInt("seed")));
    if (node.Has("material")) material = RenderAssets::LoadMaterial(node.GetString("material"));
}
