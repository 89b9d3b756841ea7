#pragma once
// A particle effect: emits particles from its object along its forward
// direction within a cone, in cycles of `duration` after a start delay, and
// moves them in world space under scaled gravity until their lifetime ends.
// Uses started (play on awake), tick (simulation on game time), enabled and
// disabled (hiding the object clears it; showing it again plays on awake).
#include "platform/core/Math.h"
#include "platform/render/MinMaxCurve.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Vec4 color{1.0f};
};

class ParticleEffect final : public Component {
public:
    // Main settings.
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    MinMaxCurve startDelay{0.0f};
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    Vec4 startColor{1.0f};
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    // Emission and shape.
    float rateOverTime = 10.0f;  // particles a second while emitting
    int burstCount = 0;          // particles at the start of every cycle
    float coneAngle = 25.0f;     // degrees off the forward direction

    void play();
    // Stops emitting; particles already out live their lifetime.
    void stop();
    void clear() { m_particles.clear(); }
    // Emitting, or waiting out the start delay.
    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    // Seconds into the current cycle; 0 during the start delay.
    float time() const;
    const std::vector<Particle>& particles() const { return m_particles; }

    // One step of game time; tick calls it with the frame's delta time.
    void simulate(float deltaTime);

protected:
    void started() override;
    void tick() override;
    void enabled() override;
    void disabled() override;

private:
    void age(float deltaTime);
    void emitDuring(float from, float to);
    void emit(int count, float cycleTime);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_hasStarted = false;
    float m_elapsed = 0.0f;  // since play, including the delay
    float m_delay = 0.0f;    // drawn at play
    float m_rateCarry = 0.0f;  // the fraction of a particle owed by the rate
    int m_nextBurstCycle = 0;
};

} // namespace torvel
