#pragma once
// A train that shuttles for ever along z between stationFrom (low z) and
// stationTo (high z): it stands at a station with its doors open while a real
// second count runs up to remainForDeparture, closes them, leaves 5 s later,
// speeds up by 0.01 m a step every 0.1 s, brakes inside beginSpeedDownDistance
// of the next station, stops within 5 m of it, opens its doors and turns about.
// Whatever the passenger volume holds whose tag contains "Player" (the player,
// townspeople, a driven car) is carried with it each physics step; the player
// boarding records the train ride. Speeds are metres per physics step.
// The train hurts nobody itself: a Damager of kind Train does. Writes
// "vehicleEntered", "vehicleLeft", "trainDeparted" and "trainArrived" to the
// gameplay trace. Uses created (joins the scene's TrainRoster), started, tick,
// physicsTick, zoneEntered, zoneLeft.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace torvel {

class Animator;
class AudioSource;

class TrainManager final : public Component {
public:
    enum class Direction : std::int32_t { Forward = 0, Back = 1 };

    static constexpr const char* kDoorOpenTrigger = "DoorOpen";
    static constexpr const char* kDoorCloseTrigger = "DoorClose";
    static constexpr float kArrivedWithin = 5.0f;     // metres along z, both ends included
    static constexpr float kBrakingStepsAtTop = 300.0f;  // braking distance in steps of top speed
    static constexpr float kSpeedChange = 0.01f;      // per 0.1 s of real time
    static constexpr float kSlowestBraking = 0.25f;

    AudioClipRef soundDoorOpen;
    AudioClipRef soundDoorClose;
    AudioClipRef soundDeparture;
    AudioClipRef soundRunning;
    AudioClipRef soundArrival;
    bool isRunning = false;
    float maxSpeed = 1.0f;
    float beginSpeedDownDistance = 0.0f;  // set when started
    float remainForDeparture = 15.0f;
    float currentRemainForDeparture = 0.0f;
    float currentSpeed = 0.0f;
    Direction direction = Direction::Forward;
    Ref<SceneObject> destination;
    Ref<SceneObject> stationFrom;
    Ref<SceneObject> stationTo;
    Ref<SceneObject> m_trainObject;

    void DoorOpen();
    void DoorClose();
    void Departure();
    void Arrival();
    void ChangeDirection();

    bool isDoorOpen() const { return m_isDoorOpen; }
    bool isSpeedingDown() const { return m_nowSpeedDown; }
    const std::vector<Ref<SceneObject>>& passengers() const { return m_passengers; }

protected:
    void created() override;
    void started() override;
    void tick() override;
    void physicsTick() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    TimedRoutine Driving();
    TimedRoutine SpeedControl();
    bool IsArrived() const;
    bool IsNear() const;
    void Carry(float dz);
    void PlayOnce(const AudioClipRef& clip);
    void TracePassenger(const char* event, const SceneObject& root) const;
    void TraceStation(const char* event) const;
    int PassengersOf(const SceneObject& root) const;

    Ref<AudioSource> m_audio;
    Ref<Animator> m_anim;
    std::vector<Ref<SceneObject>> m_passengers;  // one entry per entering collider
    int m_currentDir = 0;
    bool m_isDoorOpen = false;
    bool m_nowSpeedDown = false;
};

} // namespace torvel
