#pragma once
// The ambience of one zone of the town: while a collider of the layer named
// `Layer` is inside this object's trigger volume, the scene's sun, fog and sky
// drift toward the zone's alternate settings; when one leaves they drift back
// to what the scene had when this zone started. One set of drifts runs in the
// whole scene: entering or leaving any zone first stops every zone's drifts.
//
// A drift is not a timed tween: each frame every value moves toward its target
// by a fraction t that grows by TransTime x frame time / 50, so the change
// starts slowly and then closes fast; TransTime is a speed, not a duration.
//
// Entering and leaving are the "zoneEntered" and "zoneLeft" events of the
// gameplay trace. Uses started, zoneEntered, zoneLeft; the drifts are
// TimedRoutines of this component.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace torvel {

class Light;
class RenderSettings;
class TimedRoutine;

class ZoneEffect final : public Component {
public:
    float TransTime = 0.5f;
    std::string Layer = "Player";
    bool UseLight = true;
    Ref<Light> AlternateLight;
    bool UseFog = true;
    float AltFogDensity = 0.0f;
    Vec4 AltFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool UseSky = true;
    Material AlternateSky;  // left as the plain default material: no alternate sky

    // Stops the drifts of every ZoneEffect of the scene.
    void StopAllTransitions();
    void AltLightTrans();
    void AltFogTrans();
    void AltSkyTrans();
    void DefaultLightTrans();
    void DefaultFogTrans();
    void DefaultSkyTrans();

    bool hasAlternateSky() const { return AlternateSky != Material(); }

protected:
    void started() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    struct LightValues {
        float intensity = 1.0f;
        Vec4 color{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float shadow = 1.0f;
    };

    bool counts(const Collider& other) const;
    void driftLight(const LightValues& target);
    void driftFog(float density, const Vec4& color);
    void driftSky(const Material& target);
    // Runs `step` with the growing fraction, once a frame, until it reaches 1.
    TimedRoutine Drift(std::function<void(float)> step);
    RenderSettings* settings() const;

    Ref<Light> _sceneLight;
    LightValues m_sceneLightStart;  // _sceneLightIntensity, _sceneLightColor, _sceneLightRotate, _sceneLightShadow
    float _fogDensity = 0.0f;
    Vec4 _fogColor{0.5f};
    Material _defaultSky;
    int m_layer = -1;
};

} // namespace torvel
