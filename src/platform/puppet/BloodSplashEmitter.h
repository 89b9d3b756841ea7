#pragma once
// Blood of one character: SplashBlood(strength, point) throws a short spray of
// particles at a world point, more of them the stronger the blow, from a
// ParticleEffect on an object of its own that removes itself once the last
// drop has landed. The latest splashes are kept (strength, point, game time)
// for whoever wants to draw more than particles, such as decals. No hooks.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <deque>

namespace torvel {

struct BloodSplash {
    float strength = 0.0f;
    Vec3 point{0.0f};
    float time = 0.0f;  // game time of the splash
};

class BloodSplashEmitter final : public Component {
public:
    static constexpr const char* kSplashObjectName = "BloodSplash";
    static constexpr std::size_t kKeptSplashes = 16;
    static constexpr float kSprayDuration = 0.06f;  // seconds over which one splash emits

    float particlesPerStrength = 0.02f;  // a blow of 10 arrives as strength 1000: 20 drops
    int minParticles = 4;
    int maxParticles = 40;
    float lifetime = 0.7f;  // seconds a drop flies
    float speed = 2.5f;     // m/s
    float size = 0.04f;     // m
    float coneAngle = 60.0f;
    float gravityModifier = 1.0f;
    Vec4 color{0.5f, 0.02f, 0.02f, 1.0f};

    // A strength of 0 or less, or one that is not a number, splashes nothing.
    void SplashBlood(float strength, Vec3 point);
    int particleCountFor(float strength) const;
    const std::deque<BloodSplash>& splashes() const { return m_splashes; }

private:
    void spray(int count, const Vec3& point);

    std::deque<BloodSplash> m_splashes;
};

} // namespace torvel
