#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/ParticleSimulation.h"

class Material;

// A particle effect on an object (a collected ball's burst, a pickup's sparkle): steps its simulation each
// frame with the object as the emitter and is drawn by the scene walker with its material. Play and Stop
// act on the effects below it too, as an effect is often a parent with parts ("Explore" with "Beam",
// "Dust", ...).
// Template settings: "duration", "looping", "playOnAwake", "lifetime" [min,max], "speed" [min,max],
// "size" [min,max], "color", "gravity", "rate", "bursts" [[time, count], ...], "shape" ("Point",
// "Sphere", "Cone"), "radius", "angle", "endSize", "maxParticles", "worldSpace", "material",
// "colorOverLifetime" [[r,g,b,a] at 0, [r,g,b,a] at 1], "seed".
class ParticleSystem : public Component {
public:
    ParticleSimulation::Settings& main() { return simulation.settings; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool isPlaying() const { return simulation.IsPlaying(); }
    bool IsAlive() const { return simulation.IsAlive(); }

    void OnEnable() override;
    void Update() override;
    void Load(const PrefabNode& node, Resolver& resolver) override;

    ParticleSimulation simulation;
    std::shared_ptr<Material> material;
    bool playOnAwake = true;
};
