/*
 * Takes a person through a train ride as a small state machine. A caller polls RideTrain, which
 * starts the errand and later collects its result, while tick does the work: Waiting, Boarding,
 * Riding, Alighting, then Idle again. Held is the side entry for someone a train carries off
 * without an errand, and it leaves through Alighting too. From Boarding or Held on, the navigation
 * agent is kept off the body, and the ways back to Idle hand it over again.
 */
#include "game/transport/TrainRider.h"

#include "game/combat/HealthManager.h"
#include "game/transport/TrainDoors.h"
#include "game/transport/TrainManager.h"
#include "game/transport/TrainRoster.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace torvel {
namespace {

const auto registeredTrainRider = ComponentType<TrainRider>("TrainRider")
                                      .field("walkSpeed", &TrainRider::walkSpeed)
                                      .field("walkPace", &TrainRider::walkPace)
                                      .field("stationReach", &TrainRider::stationReach)
                                      .field("boardingMargin", &TrainRider::boardingMargin)
                                      .field("longestWait", &TrainRider::longestWait)
                                      .operation("IsNearTrainStation", &TrainRider::IsNearTrainStation)
                                      .operation("RideTrain", &TrainRider::RideTrain);

// Height is left out, so a station whose origin lies above or below the person is not judged
// farther away for it.
float trainRiderGroundDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

template <class T>
Ref<T> trainRiderOwn(const SceneObject* o)
{
    T* found = o ? o->getComponent<T>() : nullptr;
    return found ? found->template ref<T>() : Ref<T>();
}

} // namespace

void TrainRider::started()
{
    m_agent = trainRiderOwn<NavAgent>(&object());
    m_body = trainRiderOwn<RigidBody>(&object());
    m_anim = trainRiderOwn<Animator>(&object());
    // Health is read from the root, the other components from this object itself. Without a health
    // manager alive() is false and no ride starts.
    m_health = trainRiderOwn<HealthManager>(object().root());
    m_trains.clear();
    if (const TrainRoster* roster = scene().service<TrainRoster>())
        for (TrainManager* train : roster->activeTrains())
            m_trains.push_back(train->ref<TrainManager>());
}

bool TrainRider::IsNearTrainStation() const { return nearestStation().train != nullptr; }

TaskStatus TrainRider::RideTrain()
{
    // Set before any return, so each call counts as asking, even one that merely learns the ride
    // is still going on.
    m_askedSinceTick = true;
    // Covers Held as well: someone asking while being carried gets Running, and then the result of
    // the walk out.
    if (m_phase != Phase::Idle)
        return TaskStatus::Running;
    // Running in m_result means that no result is waiting. The exchange hands a finished one over
    // once, and the call after that may start a new ride.
    if (m_result != TaskStatus::Running)
        return std::exchange(m_result, TaskStatus::Running);
    const StationNear near = nearestStation();
    if (!near.train || !alive())
        return TaskStatus::Failure;
    m_train = near.train->ref<TrainManager>();
    m_boardedAt = near.station->ref();
    m_waited = 0.0f;
    m_phase = Phase::Waiting;
    return TaskStatus::Running;
}

void TrainRider::tick()
{
    if (!alive()) {
        // In the phases from Boarding on, the agent had been taken off the body. Death gives it
        // back its position updates but does not resume it.
        if (m_phase != Phase::Idle && m_phase != Phase::Waiting)
            if (NavAgent* agent = m_agent.get())
                agent->updatePosition = true;
        m_phase = Phase::Idle;
        m_result = TaskStatus::Running;
        return;
    }
    switch (m_phase) {
    case Phase::Idle:
        // A result nobody collected since the last tick is dropped, so it cannot answer a later
        // errand.
        if (!m_askedSinceTick)
            m_result = TaskStatus::Running;
        watchForCarry();
        break;
    case Phase::Waiting:
        // Waiting lasts only as long as RideTrain keeps being called. The agent has not been held
        // yet, so going back to Idle needs no clean-up; later phases carry on without being asked.
        if (m_askedSinceTick)
            tickWaiting();
        else
            m_phase = Phase::Idle;
        break;
    case Phase::Boarding:
    case Phase::Alighting: tickWalk(); break;
    case Phase::Riding: tickRiding(); break;
    case Phase::Held: tickHeld(); break;
    }
    // Cleared last, so in the next tick the flag tells whether RideTrain was called in between.
    m_askedSinceTick = false;
}

void TrainRider::tickWaiting()
{
    const TrainManager* train = m_train.get();
    m_waited += scene().clock().deltaTime();
    if (!train || m_waited > longestWait) {
        finish(TaskStatus::Failure);
        return;
    }
    if (boardable(*train)) {
        // The agent is stopped before the walk starts, since from here the velocity set in
        // walkTowards moves the body.
        holdAgent(true);
        beginWalk(Phase::Boarding, true);
    }
}

// Through the doorway in two straight steps; boarding is given up while the
// person is still on the platform when the doors close.
void TrainRider::tickWalk()
{
    // Checked first because it may change the phase, after which the rest of this walk no longer
    // applies.
    if (takenAlong())
        return;
    const TrainManager* train = m_train.get();
    // Only the first step, to the point outside the door, can be called off. Once the person heads
    // inward the walk continues even if the doors close.
    const bool shutOut =
        m_phase == Phase::Boarding && m_nextStep == 0 && (!train || !train->isDoorOpen() || train->isRunning);
    // The size test also ends a walk with no steps, which happens when no doorway was found,
    // before m_steps is indexed.
    if (shutOut || m_nextStep >= m_steps.size()) {
        standStill();
        holdAgent(false);
        finish(shutOut ? TaskStatus::Failure : TaskStatus::Success);
        return;
    }
    // Someone standing in the doorway must not keep the person pushing for ever.
    m_stepSeconds += scene().clock().deltaTime();
    // A step is over when its point is reached or when kLongestStep has passed, whichever comes
    // first.
    if (!walkTowards(m_steps[m_nextStep]) && m_stepSeconds <= kLongestStep)
        return;
    m_stepSeconds = 0.0f;
    if (++m_nextStep < m_steps.size())
        return;
    standStill();
    // Boarding ends with the agent still held, because the train now moves the body. Alighting
    // falls through and lets the agent go.
    if (m_phase == Phase::Boarding) {
        m_phase = Phase::Riding;
        return;
    }
    holdAgent(false);
    finish(TaskStatus::Success);
}

// A walk the train leaves in the middle of is taken up again at its next
// stop, from inside.
bool TrainRider::takenAlong()
{
    const TrainManager* train = m_train.get();
    if (!train || !train->isRunning || !isCarriedBy(*train))
        return false;
    standStill();
    // An empty m_boardedAt marks a person carried without an errand: watchForCarry clears it and
    // RideTrain sets it.
    m_phase = m_boardedAt ? Phase::Riding : Phase::Held;
    return true;
}

void TrainRider::tickRiding()
{
    // The train shifts its passengers by position, so the rider's own sideways velocity is kept at
    // zero.
    standStill();
    const TrainManager* train = m_train.get();
    if (!train) {
        holdAgent(false);
        finish(TaskStatus::Failure);
        return;
    }
    // Before departure the train also stands with open doors, at the boarding station. Excluding
    // that station keeps the rider from walking straight out again.
    const bool stoppedElsewhere = !train->isRunning && train->isDoorOpen() && !standsAt(*train, m_boardedAt.get()) &&
                                  standsAt(*train, train->destination.get());
    if (stoppedElsewhere)
        beginWalk(Phase::Alighting, false);
}

// Carried without an errand: stood still until the train stops, then out
// onto whatever platform it stopped at.
void TrainRider::tickHeld()
{
    standStill();
    const TrainManager* train = m_train.get();
    // No result is set here, so a caller who asked meanwhile starts a new errand with the next
    // RideTrain.
    if (!train) {
        holdAgent(false);
        m_phase = Phase::Idle;
        return;
    }
    if (!train->isRunning && train->isDoorOpen())
        beginWalk(Phase::Alighting, false);
}

void TrainRider::watchForCarry()
{
    for (const Ref<TrainManager>& ref : m_trains) {
        TrainManager* train = ref.get();
        // A train at rest is passed over, so someone who merely stands inside during a stop keeps
        // control of their own movement.
        if (!train || !train->isRunning || !isCarriedBy(*train))
            continue;
        m_train = train->ref<TrainManager>();
        m_boardedAt = {};
        holdAgent(true);
        m_phase = Phase::Held;
        return;
    }
}

void TrainRider::beginWalk(Phase phase, bool boarding)
{
    // The points are worked out once, in world space, so they fit only as long as the train stands
    // still. takenAlong breaks off the walk when it leaves with the person.
    m_steps = stepsThroughDoor(boarding);
    m_nextStep = 0;
    m_stepSeconds = 0.0f;
    m_phase = phase;
}

bool TrainRider::walkTowards(const Vec3& point)
{
    Vec3 to = point - transform().position();
    to.y = 0.0f;
    const float distance = glm::length(to);
    // Returning here also keeps the division below away from a zero length.
    if (distance <= kReached)
        return true;
    const Vec3 heading = to / distance;
    // The vertical speed is kept, so falling and settling on the floor go on during the walk.
    if (RigidBody* body = m_body.get())
        body->setVelocity(heading * walkSpeed + Vec3(0.0f, body->velocity().y, 0.0f));
    // The look rotation needs a direction of unit length; with its height removed above, the
    // person also stays upright.
    transform().setRotation(glm::quatLookAtLH(heading, Vec3(0.0f, 1.0f, 0.0f)));
    if (Animator* anim = m_anim.get())
        anim->SetFloat(kPaceFloat, walkPace);
    return false;
}

void TrainRider::standStill()
{
    if (RigidBody* body = m_body.get())
        body->setVelocity(Vec3(0.0f, body->velocity().y, 0.0f));
    if (Animator* anim = m_anim.get())
        anim->SetFloat(kPaceFloat, 0.0f);
}

// Held, the agent leaves the body to this component and the train; let go,
// it takes the body up again from where it now stands.
void TrainRider::holdAgent(bool held)
{
    NavAgent* agent = m_agent.get();
    if (!agent)
        return;
    if (held) {
        agent->Stop();
        agent->updatePosition = false;
        return;
    }
    agent->updatePosition = true;
    // The body may have ridden far from where the agent was stopped, so the agent is moved to it
    // before it resumes.
    agent->Warp(transform().position());
    agent->Resume();
}

void TrainRider::finish(TaskStatus result)
{
    // Back in Idle, the result waits for the next RideTrain call, or is dropped by the next tick
    // if none comes.
    m_phase = Phase::Idle;
    m_result = result;
    m_steps.clear();
}

TrainRider::StationNear TrainRider::nearestStation() const
{
    StationNear best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vec3 here = transform().position();
    for (const Ref<TrainManager>& trainRef : m_trains) {
        TrainManager* train = trainRef.get();
        if (!train)
            continue;
        for (const Ref<SceneObject>& ref : {train->stationFrom, train->stationTo})
            if (SceneObject* station = ref.get()) {
                const float d = trainRiderGroundDistance(here, station->transform().position());
                // The strict comparison keeps the earlier station when two are equally far.
                // Stations beyond stationReach are not considered, so best may stay empty.
                if (d <= stationReach && d < bestDistance) {
                    best = {train, station};
                    bestDistance = d;
                }
            }
    }
    return best;
}

bool TrainRider::standsAt(const TrainManager& train, const SceneObject* station) const
{
    // Uses the train's own arrival tolerance, so rider and train agree on when it is at a station.
    const SceneObject* body = train.m_trainObject.get();
    return body && station &&
           std::abs(body->transform().position().z - station->transform().position().z) <= TrainManager::kArrivedWithin;
}

bool TrainRider::boardable(const TrainManager& train) const
{
    // The margin leaves time to walk in. With a limit of 15 and a margin of 4, boarding may begin
    // up to a count of 11; at 12 the person waits for another stop.
    return !train.isRunning && train.isDoorOpen() && standsAt(train, m_boardedAt.get()) &&
           train.currentRemainForDeparture + boardingMargin <= train.remainForDeparture;
}

// Listed by the train and within its door line: one leaning on the train
// from the platform is touched by the volume but stays where it stands.
bool TrainRider::isCarriedBy(const TrainManager& train) const
{
    const auto& riders = train.passengers();
    // The entry must be this very object, so a listed collider elsewhere under the same root does
    // not count.
    const bool listed =
        std::any_of(riders.begin(), riders.end(), [this](const Ref<SceneObject>& r) { return r.get() == &object(); });
    const TrainDoors* doors = train.object().getComponent<TrainDoors>();
    const SceneObject* body = train.m_trainObject.get();
    if (!listed || !doors || !body)
        return false;
    const float axis = body->transform().position().x;
    const float across = std::abs(transform().position().x - axis);
    const std::vector<Vec3> doorways = doors->doorways();
    // With the train's middle at x = 0 and a doorway at x = 1.5, a person at 1.2 is carried and
    // one at 1.8 is not. Doorways are the closed places, so an open door does not shift the line.
    return std::any_of(doorways.begin(), doorways.end(), [&](const Vec3& d) { return across < std::abs(d.x - axis); });
}

// The nearest doorway, and a point either side of it across the track
// (which runs along z): out on the platform and in the train.
std::vector<Vec3> TrainRider::stepsThroughDoor(bool boarding) const
{
    const TrainManager* train = m_train.get();
    const TrainDoors* doors = train ? train->object().getComponent<TrainDoors>() : nullptr;
    const SceneObject* body = train ? train->m_trainObject.get() : nullptr;
    if (!doors || !body)
        return {};
    const Vec3 here = transform().position();
    const std::vector<Vec3> doorways = doors->doorways();
    const auto nearest = std::min_element(doorways.begin(), doorways.end(), [&](const Vec3& a, const Vec3& b) {
        return trainRiderGroundDistance(here, a) < trainRiderGroundDistance(here, b);
    });
    // An empty doorway list makes min_element return end(), which must not be dereferenced below.
    if (nearest == doorways.end())
        return {};
    // The side of the train on which the doorway lies gives the sign. With the train at x = 10 and
    // the doorway at 8.5, outward is -1, so the outside point has the smaller x and the inside
    // point the larger.
    const Vec3 outward(nearest->x >= body->transform().position().x ? 1.0f : -1.0f, 0.0f, 0.0f);
    const Vec3 outside = *nearest + outward * kStepOutside;
    const Vec3 inside = *nearest - outward * kStepInside;
    // Boarding starts from the outside point so that the second step leads straight across through
    // the doorway; alighting takes the same two points in reverse.
    return boarding ? std::vector<Vec3>{outside, inside} : std::vector<Vec3>{inside, outside};
}

bool TrainRider::alive() const
{
    // A missing health manager counts as not alive, which makes RideTrain fail and keeps tick in
    // Idle.
    const HealthManager* health = m_health.get();
    return health && health->GetCurrentHealth() > 0.0f;
}

} // namespace torvel
