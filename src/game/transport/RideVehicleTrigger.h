#pragma once
// Getting into and out of one car, on a child of the car whose trigger volume
// surrounds the door. The player walking in sees the car's name and the
// get-in button; "getInBtn" hides the player inside the car, gives the driver
// the car's camera, listener and button panel, tags the car "PlayerCar",
// connects the car's damage forwarder to the player's health, switches the
// car's contact damage and wheels on and records the ride; "getOffBtn" puts
// the player back at the door and undoes all of it. The HUD's line, button
// and panel switcher are found in the scene when not set. Plays the engine and
// driving sounds by the car's speed. Writes "vehicleEntered", "vehicleLeft"
// and, once the left car rests, "vehicleParked" to the gameplay trace. Uses started, tick, zoneEntered,
// zoneLeft.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class AlternativeHealthManager;
class AudioListener;
class AudioSource;
class Damager;
class MyUiManager;
class RigidBody;
class UiText;
class WheelDrive;

class RideVehicleTrigger final : public Component {
public:
    static constexpr const char* kGetInButtonPath = "_HudCanvas/PanelWalk/getInBtn";
    static constexpr float kDrivingVolume = 1.5f;
    static constexpr float kRestingSpeed = 0.2f;  // m/s below which a left car counts as parked

    std::string name;
    std::string nameJapanese;  // shown instead of name in Japanese, when set
    Ref<AlternativeHealthManager> altHelthMgr;
    Ref<Damager> damager;
    Ref<WheelDrive> wheelDrive;
    Ref<SceneObject> dummyTyre;
    Ref<UiText> textInfo;
    Ref<SceneObject> btnRide;
    Ref<MyUiManager> m_uiMgr;
    Ref<AudioListener> m_audioListener;
    Ref<SceneObject> camera;
    AudioClipRef soundEngine;
    AudioClipRef soundDriving;
    Ref<RigidBody> m_vehicleBody;
    bool nowRiding = false;

    void RideOn();
    void GetOut();
    void ShowRideInfo();
    void HideRideInfo();
    void PlaySound();
    void SoundEngine();
    void SoundDriving();

    bool isRideReady() const { return m_nowRideReady; }

protected:
    void started() override;
    void tick() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    void findHudDefaults();
    void seatPlayer();
    void dropPlayer();
    void setCarInUse(bool inUse);
    void NoteParked();
    void traceEntered() const;
    const std::string& shownName() const;

    bool m_nowRideReady = false;
    Ref<AudioSource> m_audio;
    float m_currentSpeed = 0.0f;  // m/s in the previous frame
    Vec3 m_leftAt{0.0f};          // where the driver got out
    bool m_rollingEmpty = false;  // left and not yet at rest
    float m_driven = 0.0f;        // metres this ride
    Vec3 m_lastAt{0.0f};
};

} // namespace torvel
