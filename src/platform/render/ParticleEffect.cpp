/*
 * Simulates particles on the CPU: each step ages and moves the live ones, then emits new ones for
 * the stretch of time it covered. play resets the clock, the rate carry and the burst counter and
 * draws a delay. simulate advances that clock, and emitDuring turns the interval into bursts and
 * steady emission, both through emit. Stopping ends emission alone.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/core/Random.h"
#include "platform/render/RenderFields.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

constexpr float kGravity = 9.81f;
// Floor for the cycle length, so that a zero or negative duration never becomes a zero divisor.
constexpr float kShortestCycle = 0.01f;

const auto registeredParticleEffect = ComponentType<ParticleEffect>("ParticleEffect")
                            .field("duration", &ParticleEffect::duration)
                            .field("looping", &ParticleEffect::looping)
                            .field("playOnAwake", &ParticleEffect::playOnAwake)
                            .field("startDelay", &ParticleEffect::startDelay)
                            .field("startLifetime", &ParticleEffect::startLifetime)
                            .field("startSpeed", &ParticleEffect::startSpeed)
                            .field("startSize", &ParticleEffect::startSize)
                            .field("startColor", &ParticleEffect::startColor)
                            .field("gravityModifier", &ParticleEffect::gravityModifier)
                            .field("maxParticles", &ParticleEffect::maxParticles)
                            .field("rateOverTime", &ParticleEffect::rateOverTime)
                            .field("burstCount", &ParticleEffect::burstCount)
                            .field("coneAngle", &ParticleEffect::coneAngle)
                            .operation("Play", &ParticleEffect::play)
                            .operation("Stop", &ParticleEffect::stop);

Vec3 coneDirection(const Quat& rotation, float coneDegrees)
{
    const float spread = glm::radians(std::clamp(coneDegrees, 0.0f, 90.0f));
    // For a uniform draw from 0 to 1, the square root keeps directions from bunching at the axis:
    // a draw of 0.25 already gives half the spread.
    const float off = spread * std::sqrt(Random::value());
    const float around = Random::range(0.0f, 6.2831853f);
    const Vec3 local(std::sin(off) * std::cos(around), std::sin(off) * std::sin(around), std::cos(off));
    return rotation * local;
}

} // namespace

void ParticleEffect::started()
{
    m_hasStarted = true;
    if (playOnAwake)
        play();
}

void ParticleEffect::tick() { simulate(scene().clock().deltaTime()); }

void ParticleEffect::enabled()
{
    // Does nothing until started has run, so the first automatic play comes from started and later
    // ones from here.
    if (m_hasStarted && playOnAwake)
        play();
}

void ParticleEffect::disabled()
{
    m_playing = false;
    clear();
}

void ParticleEffect::play()
{
    // A call while playing keeps the current clock and delay; restarting takes a stop first.
    if (m_playing)
        return;
    m_playing = true;
    m_elapsed = 0.0f;
    m_rateCarry = 0.0f;
    m_nextBurstCycle = 0;
    m_delay = std::max(0.0f, startDelay.evaluate(0.0f, Random::value()));
}

void ParticleEffect::stop() { m_playing = false; }

float ParticleEffect::time() const
{
    const float t = std::max(0.0f, m_elapsed - m_delay);
    const float cycle = std::max(duration, kShortestCycle);
    return looping ? std::fmod(t, cycle) : std::min(t, cycle);
}

void ParticleEffect::simulate(float deltaTime)
{
    // Runs before the playing check so that particles already out finish their lives after a stop,
    // and before emission so that new ones stay at the origin for their first step.
    age(deltaTime);
    if (!m_playing)
        return;
    // Negative while the delay lasts: with a delay of 1, a step from 0.9 to 1.1 gives -0.1 and
    // 0.1.
    const float before = m_elapsed - m_delay;
    m_elapsed += deltaTime;
    const float after = m_elapsed - m_delay;
    if (after < 0.0f)
        return;
    emitDuring(before, after);
    if (!looping && after >= std::max(duration, kShortestCycle))
        m_playing = false;
}

void ParticleEffect::age(float deltaTime)
{
    const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (Particle& p : m_particles) {
        p.age += deltaTime;
        // Velocity changes first, so the move below already uses this step's gravity.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Emits for the part of (from, to] that lies in the cycles: the bursts of the
// cycles begun by `to` and not yet burst, and the steady rate over its length.
void ParticleEffect::emitDuring(float from, float to)
{
    const float cycle = std::max(duration, kShortestCycle);
    const float end = looping ? to : std::min(to, cycle);
    const float begin = std::max(from, 0.0f);
    const int lastCycle = looping ? static_cast<int>(std::floor(to / cycle)) : 0;
    // Catches up on each cycle the step entered: with a cycle of 1, next burst 1 and `to` at 3.2,
    // cycles 1, 2 and 3 burst.
    for (; m_nextBurstCycle <= lastCycle; ++m_nextBurstCycle)
        emit(burstCount, 0.0f);
    if (end <= begin)
        return;
    // The fraction carries over: at 10 a second, a step of 0.25 s owes 2.5, emits 2 and keeps 0.5,
    // so the next one emits 3.
    m_rateCarry += rateOverTime * (end - begin);
    const int count = static_cast<int>(m_rateCarry);
    m_rateCarry -= static_cast<float>(count);
    emit(count, std::fmod(end, cycle) / cycle);
}

void ParticleEffect::emit(int count, float cycleTime)
{
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = coneDirection(rotation, coneAngle) * startSpeed.evaluate(cycleTime, Random::value());
        p.lifetime = startLifetime.evaluate(cycleTime, Random::value());
        p.size = startSize.evaluate(cycleTime, Random::value());
        p.color = startColor;
        if (p.lifetime > 0.0f)
            m_particles.push_back(p);
    }
}

} // namespace torvel
