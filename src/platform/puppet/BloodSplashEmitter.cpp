/*
 * Turns a blow into a short-lived particle effect. SplashBlood filters the strength, records the
 * splash and asks particleCountFor how many drops it is worth; spray then builds a separate scene
 * object carrying a ParticleEffect and schedules its removal. The emitter keeps no hold on that
 * object, so overlapping splashes run independently and share only the tuning fields read when
 * each is made.
 */
#include "platform/puppet/BloodSplashEmitter.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

const auto registeredBloodSplashEmitter = ComponentType<BloodSplashEmitter>("BloodSplashEmitter")
                            .field("particlesPerStrength", &BloodSplashEmitter::particlesPerStrength)
                            .field("minParticles", &BloodSplashEmitter::minParticles)
                            .field("maxParticles", &BloodSplashEmitter::maxParticles)
                            .field("lifetime", &BloodSplashEmitter::lifetime)
                            .field("speed", &BloodSplashEmitter::speed)
                            .field("size", &BloodSplashEmitter::size)
                            .field("coneAngle", &BloodSplashEmitter::coneAngle)
                            .field("gravityModifier", &BloodSplashEmitter::gravityModifier)
                            .field("color", &BloodSplashEmitter::color)
                            .operation("SplashBlood", &BloodSplashEmitter::SplashBlood);

// The spray leaves upward: the effect emits along its object's forward axis.
const Quat kUpward = glm::rotation(Vec3(0, 0, 1), Vec3(0, 1, 0));

} // namespace

void BloodSplashEmitter::SplashBlood(float strength, Vec3 point)
{
    // Written as a negated comparison because a NaN fails every comparison and so is caught here
    // too; infinity needs the separate test.
    if (!(strength > 0.0f) || !std::isfinite(strength))
        return;
    m_splashes.push_back({strength, point, scene().clock().time()});
    // The oldest splash leaves first, so the 17th pushes out the 1st.
    if (m_splashes.size() > kKeptSplashes)
        m_splashes.pop_front();
    spray(particleCountFor(strength), point);
}

// With the default fields, strength 1000 gives 20 drops, 100 gives 2 and is raised to 4, and 5000
// gives 100 and is cut to 40.
int BloodSplashEmitter::particleCountFor(float strength) const
{
    const float wanted = std::max(strength, 0.0f) * std::max(particlesPerStrength, 0.0f);
    const int low = std::max(minParticles, 0);
    // A maximum set below the minimum is lifted to it, since std::clamp requires its bounds in
    // order.
    const int high = std::max(maxParticles, low);
    return static_cast<int>(std::clamp(std::round(wanted), static_cast<float>(low), static_cast<float>(high)));
}

void BloodSplashEmitter::spray(int count, const Vec3& point)
{
    // Reached when both limits are 0 or less; this also keeps an empty effect object out of the
    // scene.
    if (count <= 0)
        return;
    SceneObject& holder = scene().createObject(kSplashObjectName);
    holder.setLayer(object().layer());
    holder.transform().setPositionAndRotation(point, kUpward);
    auto& effect = holder.addComponent<ParticleEffect>();
    effect.looping = false;
    effect.playOnAwake = true;
    effect.duration = kSprayDuration;
    // A steady rate over the short spray rather than a burst: it lands the same
    // number of drops whatever the frame steps are.
    effect.rateOverTime = static_cast<float>(count) / kSprayDuration;
    effect.burstCount = 0;
    // For 20 drops the rate is about 333 per second over 0.06 s, and this cap holds the total
    // alive to the same 20.
    effect.maxParticles = count;
    effect.startLifetime = MinMaxCurve(lifetime);
    effect.startSpeed = MinMaxCurve(speed);
    effect.startSize = MinMaxCurve(size);
    effect.startColor = color;
    effect.coneAngle = coneAngle;
    effect.gravityModifier = gravityModifier;
    // The last drop can be born as the spray ends and then flies its whole lifetime, so both are
    // added, plus a small margin: 0.86 s with the defaults.
    scene().removeAfter(holder, kSprayDuration + lifetime + 0.1f);
}

} // namespace torvel
