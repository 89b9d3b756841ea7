#pragma once
// A townsperson's way onto and off the train, on the person's body beside its
// NavAgent. The navigation mesh ends at the platform edge and knows nothing
// of a moving train, so from the doorway on the rider walks by its own body:
// it waits on the platform until the train stands at this station with time
// left to board, steps in through the nearest doorway, stands while the train
// carries it (the train moves its passengers, this only keeps the agent from
// pulling the body back onto the mesh), and steps out onto the platform once
// the train has stopped at the other station. A person the train carries who
// did not board on an errand (one chasing the player in, say) is held the
// same way until the train stops. Tree operations: IsNearTrainStation,
// RideTrain. Uses started, tick.
#include "platform/ai/TaskStatus.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class Animator;
class HealthManager;
class NavAgent;
class RigidBody;
class TrainManager;

class TrainRider final : public Component {
public:
    enum class Phase { Idle, Waiting, Boarding, Riding, Alighting, Held };

    static constexpr float kReached = 0.2f;      // metres from a step's point
    static constexpr float kStepOutside = 1.2f;  // platform side of a doorway
    static constexpr float kStepInside = 1.4f;   // train side of a doorway
    static constexpr float kLongestStep = 8.0f;  // seconds before a blocked step counts as walked
    static constexpr const char* kPaceFloat = "Forward";

    float walkSpeed = 1.4f;       // m/s through the doors
    float walkPace = 0.5f;        // the walk animation's "Forward"
    float stationReach = 25.0f;   // metres from a station at which a person waits there
    float boardingMargin = 4.0f;  // counts of the train's wait that boarding needs
    float longestWait = 90.0f;    // seconds on the platform before giving up

    bool IsNearTrainStation() const;
    // Running while the person waits, boards, rides and steps off; Success on
    // the other station's platform; Failure when no train serves a station
    // near, the wait is too long or the doors close before the person is in.
    TaskStatus RideTrain();

    Phase phase() const { return m_phase; }

protected:
    void started() override;
    void tick() override;

private:
    struct StationNear {
        TrainManager* train = nullptr;
        SceneObject* station = nullptr;
    };

    StationNear nearestStation() const;
    bool standsAt(const TrainManager& train, const SceneObject* station) const;
    bool boardable(const TrainManager& train) const;
    bool isCarriedBy(const TrainManager& train) const;
    std::vector<Vec3> stepsThroughDoor(bool boarding) const;
    void beginWalk(Phase phase, bool boarding);
    void tickWaiting();
    void tickWalk();
    bool takenAlong();
    void tickRiding();
    void tickHeld();
    void watchForCarry();
    bool walkTowards(const Vec3& point);
    void standStill();
    void holdAgent(bool held);
    void finish(TaskStatus result);
    bool alive() const;

    Ref<NavAgent> m_agent;
    Ref<RigidBody> m_body;
    Ref<Animator> m_anim;
    Ref<HealthManager> m_health;
    // The scene's trains, found once and from the roster: walking the scene
    // for them from every person made the crowd's cost grow with its square.
    std::vector<Ref<TrainManager>> m_trains;
    Ref<TrainManager> m_train;
    Ref<SceneObject> m_boardedAt;
    Phase m_phase = Phase::Idle;
    TaskStatus m_result = TaskStatus::Running;
    std::vector<Vec3> m_steps;
    std::size_t m_nextStep = 0;
    float m_waited = 0.0f;
    float m_stepSeconds = 0.0f;
    bool m_askedSinceTick = false;
};

} // namespace torvel
