/*
 * Runs the shuttle from three places that share isRunning, currentSpeed and destination. The
 * Driving routine counts down at a station and calls Departure, SpeedControl adjusts the speed,
 * and physicsTick moves the train and calls Arrival. The zone callbacks keep the passenger list
 * that Carry moves along with the train.
 */
#include "game/transport/TrainManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyDebug.h"
#include "game/progress/ChallengeRecordManager.h"
#include "game/transport/TrainRoster.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace torvel {
namespace {

using Train = TrainManager;

// The lambda lets two registrations run within a single static initialisation; the value it
// returns has no other use.
const bool registeredTrainManager = [] {
    registerEnum<Train::Direction>("TrainManager.Direction", {{"Forward", 0}, {"Back", 1}});
    ComponentType<Train>("TrainManager")
        .field("soundDoorOpen", &Train::soundDoorOpen)
        .field("soundDoorClose", &Train::soundDoorClose)
        .field("soundDeparture", &Train::soundDeparture)
        .field("soundRunning", &Train::soundRunning)
        .field("soundArrival", &Train::soundArrival)
        .field("isRunning", &Train::isRunning)
        .field("maxSpeed", &Train::maxSpeed)
        .field("remainForDeparture", &Train::remainForDeparture)
        .field("direction", &Train::direction)
        .field("destination", &Train::destination)
        .field("stationFrom", &Train::stationFrom)
        .field("stationTo", &Train::stationTo)
        .field("m_trainObject", &Train::m_trainObject)
        .operation("DoorOpen", &Train::DoorOpen)
        .operation("DoorClose", &Train::DoorClose)
        .operation("Departure", &Train::Departure)
        .operation("Arrival", &Train::Arrival)
        .operation("ChangeDirection", &Train::ChangeDirection);
    return true;
}();

// A substring match, so a longer tag such as "PlayerCar" qualifies as well as the plain one.
bool isPassengerTag(const SceneObject& o) { return o.tag().find(MyCommon::playerRelationTag) != std::string::npos; }

std::string passengerLine(const char* head, SceneObject& collider)
{
    return std::string(head) + collider.root()->name() + " - " + collider.name();
}

template <class T>
Ref<T> own(const SceneObject& o)
{
    T* found = o.getComponent<T>();
    return found ? found->template ref<T>() : Ref<T>();
}

} // namespace

// A TrainRider copies the roster's trains once, in its own started, so a train that joins after
// that goes unseen by it.
void TrainManager::created() { TrainRoster::ensure(scene()).add(*this); }

void TrainManager::started()
{
    m_audio = own<AudioSource>(object());
    m_anim = own<Animator>(object());
    m_passengers.clear();
    currentRemainForDeparture = 0.0f;
    // With a maxSpeed of 1 braking begins 300 m out. It is worked out here once, so a later change
    // of maxSpeed does not move the braking point.
    beginSpeedDownDistance = maxSpeed * kBrakingStepsAtTop;
    reportUnset({{bool(destination), "destination"},
                 {bool(stationFrom), "stationFrom"},
                 {bool(stationTo), "stationTo"},
                 {bool(m_trainObject), "m_trainObject"}});
    startRoutine(SpeedControl());
    startRoutine(Driving());
    // m_isDoorOpen starts false, so this really opens the doors. It needs the animator and audio
    // references fetched above.
    DoorOpen();
}

// The sign is 0 until the first tick, so Carry moves nothing before then. Arrival turns direction
// round after clearing isRunning, so the new sign is not applied to the ride just ended.
void TrainManager::tick() { m_currentDir = direction == Direction::Back ? -1 : 1; }

void TrainManager::physicsTick()
{
    if (!isRunning) {
        // Held at zero while standing, so each departure gathers speed from nothing.
        currentSpeed = 0.0f;
        return;
    }
    if (IsArrived()) {
        // Starts the count for this stop afresh; during the ride it still held the full value from
        // the last one.
        currentRemainForDeparture = 0.0f;
        currentSpeed = 0.0f;
        Arrival();
        m_nowSpeedDown = false;
        return;
    }
    Carry(currentSpeed * static_cast<float>(m_currentDir));
    m_nowSpeedDown = IsNear();
}

void TrainManager::zoneEntered(Collider& other)
{
    SceneObject& entering = other.object();
    if (!isPassengerTag(entering))
        return;
    MyDebug::Log(passengerLine("Passenger In: ", entering));
    const SceneObject& root = *entering.root();
    // Counted before the new entry goes in, so zero means this is the first collider of that root
    // and the entry is traced once per person or car.
    if (PassengersOf(root) == 0)
        TracePassenger(GameplayEvents::kVehicleEntered, root);
    m_passengers.push_back(entering.ref());
    if (root.name() == MyCommon::playerRootName)
        if (ChallengeRecordManager* records = ChallengeRecordManager::instance())
            records->DoneGetInTrain();
}

void TrainManager::zoneLeft(Collider& other)
{
    SceneObject& leaving = other.object();
    if (!isPassengerTag(leaving))
        return;
    MyDebug::Log(passengerLine("Passenger Out: ", leaving));
    // Removes one entry for one leaving collider, and others of the same object stay listed. The
    // end test matters because erasing end() is undefined.
    if (const auto it = std::find(m_passengers.begin(), m_passengers.end(), leaving.ref()); it != m_passengers.end())
        m_passengers.erase(it);
    SceneObject& root = *leaving.root();
    // Counted after the removal, so zero means the last collider of that root is out.
    if (PassengersOf(root) == 0)
        TracePassenger(GameplayEvents::kVehicleLeft, root);
    if (RagdollPuppet* puppet = root.getComponentInChildren<RagdollPuppet>())
        puppet->setMode(PuppetMode::Active);
}

void TrainManager::DoorOpen()
{
    if (m_isDoorOpen)
        return;
    if (Animator* anim = m_anim.get())
        anim->SetTrigger(kDoorOpenTrigger);
    PlayOnce(soundDoorOpen);
    m_isDoorOpen = true;
}

void TrainManager::DoorClose()
{
    // Driving closes the doors five seconds before Departure, which calls this again. The guard
    // keeps that second call from repeating the trigger and the sound.
    if (!m_isDoorOpen)
        return;
    if (Animator* anim = m_anim.get())
        anim->SetTrigger(kDoorCloseTrigger);
    PlayOnce(soundDoorClose);
    m_isDoorOpen = false;
}

void TrainManager::Departure()
{
    DoorClose();
    // From here IsArrived measures against the far station, which stops the count in Driving and
    // lets physicsTick run the train.
    destination = direction == Direction::Back ? stationFrom : stationTo;
    // Must come before the running sound is set up, because PlayOnce turns looping off on the same
    // source.
    PlayOnce(soundDeparture);
    isRunning = true;
    if (AudioSource* audio = m_audio.get()) {
        audio->setLoop(true);
        audio->setClip(soundRunning);
        audio->Play();
    }
    TraceStation(GameplayEvents::kTrainDeparted);
}

void TrainManager::Arrival()
{
    DoorOpen();
    PlayOnce(soundArrival);
    isRunning = false;
    // Only direction turns here. destination stays on the station just reached, which the trace
    // below names and which keeps IsArrived true so that Driving can count.
    ChangeDirection();
    TraceStation(GameplayEvents::kTrainArrived);
}

void TrainManager::ChangeDirection() { direction = direction == Direction::Back ? Direction::Forward : Direction::Back; }

// The count waits in real time, so a slowed game keeps the timetable.
TimedRoutine TrainManager::Driving()
{
    co_await waitRealtime(1.0f);
    for (;;) {
        if (IsArrived()) {
            // With a limit of 15 the count goes from 0 to 15 in fifteen passes a second apart, and
            // the sixteenth closes the doors. Departure follows five seconds later.
            if (currentRemainForDeparture >= remainForDeparture) {
                DoorClose();
                co_await waitRealtime(5.0f);
                Departure();
                co_await waitRealtime(1.0f);
                continue;
            }
            currentRemainForDeparture += 1.0f;
        }
        co_await waitRealtime(1.0f);
    }
}

TimedRoutine TrainManager::SpeedControl()
{
    for (;;) {
        // Near the target the train can only slow down. Stations must therefore lie farther apart
        // than beginSpeedDownDistance, or a train starting from 0 would never pick up speed.
        if (IsNear()) {
            // The last reduction can start from 0.25, so the speed settles just below it, around
            // 0.24, and the train rolls on at that pace until it arrives.
            if (isRunning && currentSpeed >= kSlowestBraking)
                currentSpeed -= kSpeedChange;
        } else if (isRunning && currentSpeed <= maxSpeed) {
            // The test allows equality, so the speed can end up to one step above maxSpeed, about
            // 1.01 for a limit of 1.
            currentSpeed += kSpeedChange;
        }
        co_await waitRealtime(0.1f);
    }
}

// A missing train or destination counts as not arrived, so neither the countdown nor Arrival
// happens. The window spans 10 m in total, well over the roughly 1 m a step covers at the default
// top speed, so the train cannot jump across it between two checks.
bool TrainManager::IsArrived() const
{
    const SceneObject* train = m_trainObject.get();
    const SceneObject* station = destination.get();
    return train && station &&
           std::abs(train->transform().position().z - station->transform().position().z) <= kArrivedWithin;
}

bool TrainManager::IsNear() const
{
    const SceneObject* train = m_trainObject.get();
    const SceneObject* station = destination.get();
    return train && station &&
           std::abs(station->transform().position().z - train->transform().position().z) <= beginSpeedDownDistance;
}

// Each object once, however often it entered: the list's entries count its
// colliders in and out, not how far it is carried.
void TrainManager::Carry(float dz)
{
    std::vector<SceneObject*> carried;
    if (SceneObject* train = m_trainObject.get())
        carried.push_back(train);
    // References whose object is gone are skipped. The search also covers the train itself, so it
    // is not moved twice if it appears among the passengers.
    for (const Ref<SceneObject>& ref : m_passengers)
        if (SceneObject* o = ref.get(); o && std::find(carried.begin(), carried.end(), o) == carried.end())
            carried.push_back(o);
    for (SceneObject* o : carried)
        o->transform().setPosition(o->transform().position() + Vec3(0.0f, 0.0f, dz));
}

void TrainManager::PlayOnce(const AudioClipRef& clip)
{
    if (AudioSource* audio = m_audio.get()) {
        audio->setLoop(false);
        audio->PlayOneShot(clip, 1.0f);
    }
}

// Counts entries, not people: a person with three listed colliders counts as 3. The callers just
// compare the result with zero.
int TrainManager::PassengersOf(const SceneObject& root) const
{
    return static_cast<int>(std::count_if(m_passengers.begin(), m_passengers.end(), [&](const Ref<SceneObject>& r) {
        SceneObject* o = r.get();
        return o && o->root() == &root;
    }));
}

void TrainManager::TracePassenger(const char* event, const SceneObject& root) const
{
    GameplayTrace::event(scene(), event)
        .object(GameplayEvents::kWho, &root)
        .object(GameplayEvents::kVehicle, &object())
        .text(GameplayEvents::kKind, "Train");
}

void TrainManager::TraceStation(const char* event) const
{
    GameplayTrace::event(scene(), event).object("station", destination.get());
}

} // namespace torvel
