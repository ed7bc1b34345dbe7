/*
 * Drives a particle simulation through its public calls and checks how many particles are born,
 * when they die, how they move and look, and the quads built from them. A test fills in settings,
 * starts the system with Play, then advances time by calling Simulate directly or through Step in
 * sixtieths of a second. Random ranges are pinned by giving minimum and maximum the same value
 * wherever an exact result is expected. Each test owns its simulations, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderCamera.h"
#include "platform/render/ParticleSimulation.h"

namespace {

// One burst of count particles at time 0. Equal lifetime bounds make every particle die at the
// same age, so the tests can expect exact counts.
ParticleSimulation::Settings Burst(int count, bool looping, float duration = 1.0f) {
    ParticleSimulation::Settings s;
    s.duration = duration;
    s.looping = looping;
    s.bursts = {{0.0f, count}};
    s.startLifetimeMin = s.startLifetimeMax = 0.5f;
    return s;
}

void Step(ParticleSimulation& ps, float seconds, float dt = 1.0f / 60.0f) {
    // The slack stops a rounded sum that lands just below seconds from adding one more step: 0.3 s
    // at the default dt is 18 steps, not 19.
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) ps.Simulate(dt);
}

TEST(ParticleSimulationTest, BurstFiresOnceAndTheSystemDiesAfterItsParticles) {
    ParticleSimulation ps(Burst(30, false));
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    ps.Simulate(1.0f / 60.0f);
    EXPECT_EQ(ps.Particles().size(), 30u);
    // The clock now stands near 0.32 s, short of the 0.5 s lifetime. The next call takes it to
    // about 0.62 s, where the particles are gone but the 1 s duration still keeps the system
    // playing.
    Step(ps, 0.3f);
    EXPECT_EQ(ps.Particles().size(), 30u);
    Step(ps, 0.3f); // past the half-second lifetime
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_TRUE(ps.IsPlaying());
    Step(ps, 0.5f); // past the duration: a one-shot stops
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSimulationTest, LoopingRefiresBurstsEachCycleEvenInOneLongStep) {
    ParticleSimulation ps(Burst(5, true, 0.25f));
    // Ten seconds outlasts the step, so the count equals what was emitted: four cycles of 0.25 s
    // with 5 each give 20. A burst for the cycle that begins at exactly 1 s would make it 25.
    ps.settings.startLifetimeMin = ps.settings.startLifetimeMax = 10.0f;
    ps.Play();
    ps.Simulate(1.0f); // four cycles in one step
    EXPECT_EQ(ps.Particles().size(), 20u);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST(ParticleSimulationTest, ContinuousEmissionFollowsTheRateAndTheCap) {
    struct Case {
        float rate;
        int cap;
        std::size_t expected;
    };
    // After one second 7.5 per second has produced only 7 whole particles, and 100 per second is
    // held at the cap of 40. The long duration and lifetime keep either from lowering the counts.
    for (const Case c : {Case{30.0f, 1000, 30u}, Case{7.5f, 1000, 7u}, Case{100.0f, 40, 40u}}) {
        ParticleSimulation::Settings s;
        s.duration = 5.0f;
        s.rateOverTime = c.rate;
        s.maxParticles = c.cap;
        s.startLifetimeMin = s.startLifetimeMax = 10.0f;
        ParticleSimulation ps(s);
        ps.Play();
        Step(ps, 1.0f);
        EXPECT_EQ(ps.Particles().size(), c.expected) << c.rate;
    }
}

TEST(ParticleSimulationTest, StopKeepsLivingParticlesUnlessCleared) {
    ParticleSimulation ps(Burst(10, true));
    ps.Play();
    ps.Simulate(0.01f);
    // A plain stop ends playing, but the ten young particles keep the system alive; passing true
    // removes them as well.
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop(true);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSimulationTest, SameSeedSameParticles) {
    ParticleSimulation a(Burst(20, false), 42), b(Burst(20, false), 42), c(Burst(20, false), 43);
    for (ParticleSimulation* ps : {&a, &b, &c}) {
        ps->Play();
        Step(*ps, 0.2f);
    }
    // Equal sizes must be certain before the loop indexes both lists.
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (std::size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
}

TEST(ParticleSimulationTest, MovesUnderGravityFromTheEmitter) {
    ParticleSimulation::Settings s = Burst(50, false);
    // With no start speed and a point shape, gravity is the only thing that can move a particle,
    // so x must stay at the emitter's 10 while y drops below 5.
    s.startSpeedMin = s.startSpeedMax = 0.0f;
    s.gravityModifier = 1.0f;
    s.shape = ParticleSimulation::Shape::Point;
    ParticleSimulation ps(s);
    ps.Play();
    const glm::mat4 emitter = glm::translate(glm::mat4(1.0f), {10.0f, 5.0f, 0.0f});
    ps.Simulate(0.1f, emitter); // born at the emitter
    ps.Simulate(0.1f, emitter); // then falling
    ASSERT_EQ(ps.Particles().size(), 50u);
    for (const auto& p : ps.Particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 10.0f);
        EXPECT_LT(p.position.y, 5.0f);
    }
}

TEST(ParticleSimulationTest, ColourAndSizeChangeOverLifetime) {
    ParticleSimulation::Settings s = Burst(1, false);
    s.startLifetimeMin = s.startLifetimeMax = 1.0f;
    s.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    s.colorOverLifetime = Gradient({{glm::vec3(1.0f), 0.0f}}, {{0.5f, 0.0f}, {0.0f, 1.0f}});
    s.endSizeFactor = 0.0f;
    ParticleSimulation ps(s);
    ps.Play();
    ps.Simulate(0.01f); // born
    // Alpha is halfway from 0.5 to 0, so 0.25, and the size is half. The birth step must add no
    // age: at 0.51 alpha would be 0.245, outside the tolerance.
    ps.Simulate(0.5f);  // half its life on
    ASSERT_EQ(ps.Particles().size(), 1u);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(ps.ColorOf(p).a, 0.25f, 1e-4f);
    EXPECT_NEAR(ps.ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.SizeOf(p), 0.5f, 1e-4f);
}

TEST(ParticleSimulationTest, MeshHasOneCameraFacingQuadPerParticle) {
    ParticleSimulation::Settings s = Burst(12, false);
    ParticleSimulation ps(s);
    ps.Play();
    ps.Simulate(0.05f);
    RenderCamera camera;
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.LookAt({0.0f, 0.0f, 0.0f});
    const Mesh& mesh = ps.UpdateMesh(camera);
    ASSERT_EQ(mesh.Data().VertexCount(), 12u * 4);
    EXPECT_EQ(mesh.Data().TriangleCount(), 12u * 2);
    // A dot product of 1 with the reversed view direction means unit normals pointing straight
    // back along the view.
    for (const glm::vec3& n : mesh.Data().normals) EXPECT_NEAR(glm::dot(n, -camera.Forward()), 1.0f, 1e-4f);
}

} // namespace
