/*
 * Turns trigger events into frame-by-frame drifts of the sun, fog and sky. started records the
 * scene's own values as the way back; zoneEntered and zoneLeft filter the collider by layer, stop
 * the running drifts and start new ones. driftLight, driftFog and driftSky each wrap a step
 * function in Drift, a coroutine that calls it once a frame. All zones write to the same sun and
 * render settings, so the stop must come before the new drifts.
 */
#include "game/world/ZoneEffect.h"

#include "game/frame/GameplayEvents.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderSettings.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const auto registeredZoneEffect = ComponentType<ZoneEffect>("ZoneEffect")
                                      .field("TransTime", &ZoneEffect::TransTime)
                                      .field("Layer", &ZoneEffect::Layer)
                                      .field("UseLight", &ZoneEffect::UseLight)
                                      .field("AlternateLight", &ZoneEffect::AlternateLight)
                                      .field("UseFog", &ZoneEffect::UseFog)
                                      .field("AltFogDensity", &ZoneEffect::AltFogDensity)
                                      .field("AltFogColor", &ZoneEffect::AltFogColor)
                                      .field("UseSky", &ZoneEffect::UseSky)
                                      .field("AlternateSky", &ZoneEffect::AlternateSky);

// Component-wise, then normalised: the way the sun has always been turned here.
Quat lerpRotation(const Quat& from, const Quat& to, float t)
{
    const Quat q(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t), glm::mix(from.y, to.y, t),
                 glm::mix(from.z, to.z, t));
    const float length = glm::length(q);
    // Opposite quaternions can cancel out: q and -q mixed at 0.5 have length 0, and dividing by
    // that would give NaN, so the old rotation is kept.
    return length > 0.0f ? q / length : from;
}

} // namespace

void ZoneEffect::started()
{
    m_layer = scene().layerIndex(Layer);
    if (Light* sun = RenderSettings::sunOf(scene())) {
        _sceneLight = sun->ref<Light>();
        // Filled in the member order of LightValues. These are copies, so drifting the sun does
        // not change the way back.
        m_sceneLightStart = {sun->intensity, sun->color, sun->transform().rotation(), sun->shadowStrength};
    }
    // The alternate light only supplies target values and must not shine beside the sun. It is
    // switched off before the sun is switched on, so a light used as both ends up active.
    if (Light* alternate = AlternateLight.get())
        alternate->object().setActive(false);
    if (Light* sun = _sceneLight.get())
        sun->object().setActive(true);
    // These become the values a drift returns to, so they must be read before a drift has changed
    // them.
    if (RenderSettings* s = settings()) {
        _fogDensity = s->fogDensity;
        _fogColor = s->fogColor;
        _defaultSky = s->skybox;
        // The working copy the drifts change, so the sky read as the default stays as it was.
        Material tempSky(*Shader::find(kProceduralSkyShader));
        tempSky.copyPropertiesFrom(_defaultSky);
        s->skybox = tempSky;
    }
}

void ZoneEffect::zoneEntered(Collider& other)
{
    if (!counts(other))
        return;
    GameplayTrace::event(scene(), GameplayEvents::kZoneEntered).text(GameplayEvents::kZone, object().name());
    StopAllTransitions();
    // A part that is switched off, or has no alternate, gets no new drift: it stays where the
    // stopped one left it.
    if (UseLight && AlternateLight)
        AltLightTrans();
    if (UseFog)
        AltFogTrans();
    if (UseSky && hasAlternateSky())
        AltSkyTrans();
}

void ZoneEffect::zoneLeft(Collider& other)
{
    if (!counts(other))
        return;
    GameplayTrace::event(scene(), GameplayEvents::kZoneLeft).text(GameplayEvents::kZone, object().name());
    StopAllTransitions();
    // All three return whatever the Use flags say, so values changed by another zone are brought
    // back too.
    DefaultLightTrans();
    DefaultFogTrans();
    DefaultSkyTrans();
}

void ZoneEffect::StopAllTransitions()
{
    // A drift belongs to the zone that started it, so stopping only this zone's routines would
    // leave another zone pulling the same values elsewhere.
    for (ZoneEffect* zone : scene().findObjectsOfType<ZoneEffect>(true))
        zone->stopAllRoutines();
}

void ZoneEffect::AltLightTrans()
{
    if (Light* alternate = AlternateLight.get())
        driftLight({alternate->intensity, alternate->color, alternate->transform().rotation(), alternate->shadowStrength});
}

void ZoneEffect::DefaultLightTrans() { driftLight(m_sceneLightStart); }

void ZoneEffect::AltFogTrans() { driftFog(AltFogDensity, AltFogColor); }

void ZoneEffect::DefaultFogTrans() { driftFog(_fogDensity, _fogColor); }

void ZoneEffect::AltSkyTrans() { driftSky(AlternateSky); }

void ZoneEffect::DefaultSkyTrans() { driftSky(_defaultSky); }

// A scene without a sun gets no light drift.
void ZoneEffect::driftLight(const LightValues& target)
{
    if (!_sceneLight)
        return;
    // The target is captured by value and the sun by Ref, since the drift runs on after this call
    // and the sun may go away meanwhile.
    startRoutine(Drift([sun = _sceneLight, target](float t) {
        Light* light = sun.get();
        if (!light)
            return;
        // Each mix starts from the current value, so the steps compound: from 1 toward 0 with t at
        // 0, 0.1 and 0.2, the intensity goes 1, 0.9, 0.72.
        light->intensity = glm::mix(light->intensity, target.intensity, t);
        light->color = glm::mix(light->color, target.color, t);
        light->shadowStrength = glm::mix(light->shadowStrength, target.shadow, t);
        light->transform().setRotation(lerpRotation(light->transform().rotation(), target.rotation, t));
    }));
}

void ZoneEffect::driftFog(float density, const Vec4& color)
{
    startRoutine(Drift([zone = ref<ZoneEffect>(), density, color](float t) {
        if (ZoneEffect* z = zone.get())
            if (RenderSettings* s = z->settings()) {
                s->fogDensity = glm::mix(s->fogDensity, density, t);
                s->fogColor = glm::mix(s->fogColor, color, t);
            }
    }));
}

void ZoneEffect::driftSky(const Material& target)
{
    startRoutine(Drift([zone = ref<ZoneEffect>(), target](float t) {
        if (ZoneEffect* z = zone.get())
            if (RenderSettings* s = z->settings())
                s->skybox.lerp(s->skybox, target, t);
    }));
}

// The step is taken by value because the coroutine outlives the call; a reference to the caller's
// temporary would dangle.
TimedRoutine ZoneEffect::Drift(std::function<void(float)> step)
{
    float t = 0.0f;
    do {
        step(t);
        // With TransTime 0.5, t grows by 0.01 a second and needs 100 seconds to reach 1. At 60
        // frames a second the compounding still leaves under 1 percent of the gap after about 4
        // seconds.
        t += TransTime * scene().clock().deltaTime() / 50.0f;
        co_await nextFrame();
    } while (t < 1.0f);
}

// A negative index matches nothing, so a zone without a valid layer ignores every collider.
bool ZoneEffect::counts(const Collider& other) const { return m_layer >= 0 && other.object().layer() == m_layer; }

RenderSettings* ZoneEffect::settings() const { return RenderSettings::find(scene()); }

} // namespace torvel
