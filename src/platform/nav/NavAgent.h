#pragma once
// A person's seat in Detour's crowd: walks its object over the navigation mesh
// to a destination, avoiding other agents, and writes the walked position (and,
// with updateRotation, the heading) to the object's transform after each fixed
// step. Registers with the NavigationService in enabled() and leaves in
// disabled(). Game code that moves the object itself (a spawn, a teleport) is
// seen at the next step and taken as a warp, keeping the destination.
// Operations: SetDestination, MoveTo, Stop, Resume, Warp and the queries below.
#include "platform/ai/TaskStatus.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <limits>

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace torvel {

class NavigationService;
class RigidBody;

class NavAgent final : public Component {
public:
    // Closer than this to the destination (or stoppingDistance, if larger) is
    // arrived. Detour slows agents near the goal rather than snapping to it.
    static constexpr float kArrivalTolerance = 0.1f;

    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s²
    float angularSpeed = 360.0f;  // degrees/s, for updateRotation
    float stoppingDistance = 0.0f;
    float radius = 0.3f;
    float height = 1.8f;
    float baseOffset = 0.0f;  // the object's origin above the mesh surface
    bool updatePosition = true;
    bool updateRotation = true;
    bool obstacleAvoidance = true;

    // Takes the point to the nearest on the mesh and plans a walk there; false
    // when it is off the mesh or the agent has no place in the crowd. A stopped
    // agent keeps the destination and walks once resumed.
    bool SetDestination(Vec3 target);
    // For behaviour trees: sets the destination when it changed, then Running
    // until arrived (Success); Failure when there is no way there.
    TaskStatus MoveTo(Vec3 target);
    void Stop();
    void Resume();
    // Jumps to the nearest point on the mesh; drops the destination.
    bool Warp(Vec3 position);

    bool isStopped() const { return m_stopped; }
    bool hasDestination() const { return m_hasDestination; }
    bool hasArrived() const { return m_hasDestination && m_arrived; }
    bool hasPath() const;
    bool pathPending() const;
    bool pathPartial() const;  // the walk ends short of the destination
    bool isOnNavMesh() const;
    // Along the path; infinity while it is being planned or when there is none.
    float remainingDistance() const;
    Vec3 destination() const { return m_destination; }
    Vec3 velocity() const;
    Vec3 nextPosition() const;  // where the crowd has the agent, even without updatePosition

    // Called by NavigationService.
    void fillParameters(dtCrowdAgentParams& params) const;
    void enteredCrowd(NavigationService& navigation, int slot);
    void leftCrowd()
    {
        m_slot = -1;
        m_seatedIn = nullptr;
    }
    int slot() const { return m_slot; }
    void beforeStep();
    // After a step in which the crowd moved the agent by `advanced` seconds
    // (a far agent's update covers the step it sat out as well).
    void afterStep(float dt, float advanced);
    // After a step the crowd left the agent out of: its body walks on at the
    // agent's last velocity, so that a far person does not stand still on one
    // step and take two strides on the next.
    void coast(float dt);

protected:
    void enabled() override;
    void disabled() override;

private:
    const dtCrowdAgent* crowdAgent() const;
    NavigationService* navigation() const;
    void applyParameters();
    void noteAppliedParameters();
    bool requestMove();
    void checkArrival(float stride);
    void writeTransform(float dt);
    void placeBody(const Vec3& position);
    void turn(const dtCrowdAgent& agent, float dt);
    void holdBody();
    RigidBody* ownBody();

    int m_slot = -1;
    // The service whose crowd holds the seat, told to forget it before the
    // service goes; saves a lookup of the scene's services on every question.
    NavigationService* m_seatedIn = nullptr;
    Vec3 m_destination{0.0f};
    bool m_hasDestination = false;
    bool m_stopped = false;
    bool m_arrived = false;
    Vec3 m_written{std::numeric_limits<float>::quiet_NaN()};  // last position written to the transform
    Vec3 m_lead{0.0f};  // how far a coasting body has gone ahead of the agent's crowd position
    float m_appliedSpeed = -1.0f;  // parameters as the crowd has them, to notice changes
    float m_appliedAcceleration = -1.0f;
    float m_appliedRadius = -1.0f;
    bool m_appliedAvoidance = false;
    // The object's body, found once: every step placed each agent's body, and
    // the search cast each of a person's score of components in turn.
    Ref<RigidBody> m_body;
};

} // namespace torvel
