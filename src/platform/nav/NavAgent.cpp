#include "platform/nav/NavAgent.h"

#include "platform/nav/NavigationService.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

const auto registeredNavAgent = ComponentType<NavAgent>("NavAgent")
                            .field("speed", &NavAgent::speed)
                            .field("acceleration", &NavAgent::acceleration)
                            .field("angularSpeed", &NavAgent::angularSpeed)
                            .field("stoppingDistance", &NavAgent::stoppingDistance)
                            .field("radius", &NavAgent::radius)
                            .field("height", &NavAgent::height)
                            .field("baseOffset", &NavAgent::baseOffset)
                            .field("updatePosition", &NavAgent::updatePosition)
                            .field("updateRotation", &NavAgent::updateRotation)
                            .field("obstacleAvoidance", &NavAgent::obstacleAvoidance)
                            .operation("SetDestination", &NavAgent::SetDestination)
                            .operation("MoveTo", &NavAgent::MoveTo)
                            .operation("Stop", &NavAgent::Stop)
                            .operation("Resume", &NavAgent::Resume)
                            .operation("Warp", &NavAgent::Warp)
                            .operation("IsStopped", &NavAgent::isStopped)
                            .operation("HasArrived", &NavAgent::hasArrived)
                            .operation("HasPath", &NavAgent::hasPath)
                            .operation("PathPending", &NavAgent::pathPending)
                            .operation("RemainingDistance", &NavAgent::remainingDistance);

// A moved object is told from float noise in our own writes by this much.
constexpr float kMovedThreshold = 1e-3f;
// Farther than this in one step is a jump (game code placing it), not a push.
constexpr float kPushDistance = 1.0f;
constexpr float kMinTurnSpeed = 0.1f;  // m/s; slower than this keeps the heading

bool isPlanning(unsigned char state)
{
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 toVec3(const float* p) { return Vec3(p[0], p[1], p[2]); }

} // namespace

void NavAgent::enabled() { NavigationService::of(scene()).addAgent(*this); }

void NavAgent::disabled()
{
    if (NavigationService* nav = navigation())
        nav->removeAgent(*this);
}

bool NavAgent::SetDestination(Vec3 target)
{
    NavigationService* nav = navigation();
    if (nav)
        nav->bake();
    if (!nav || !nav->mesh() || m_slot < 0)
        return false;
    const auto onMesh = nav->mesh()->nearestPoint(target, NavigationService::kSnapHalfExtents);
    if (!onMesh)
        return false;
    m_destination = *onMesh;
    m_hasDestination = true;
    m_arrived = false;
    return m_stopped || requestMove();
}

TaskStatus NavAgent::MoveTo(Vec3 target)
{
    const bool sameGoal = m_hasDestination && glm::distance(target, m_destination) <= kArrivalTolerance * 2.0f;
    if (!sameGoal && !SetDestination(target))
        return TaskStatus::Failure;
    if (hasArrived())
        return TaskStatus::Success;
    const dtCrowdAgent* agent = crowdAgent();
    if (!agent || agent->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return TaskStatus::Failure;
    return TaskStatus::Running;
}

void NavAgent::Stop()
{
    m_stopped = true;
    if (NavigationService* nav = navigation(); nav && nav->crowd() && m_slot >= 0)
        nav->crowd()->resetMoveTarget(m_slot);
}

void NavAgent::Resume()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    if (m_hasDestination && !m_arrived)
        requestMove();
}

bool NavAgent::Warp(Vec3 position)
{
    NavigationService* nav = navigation();
    if (nav)
        nav->bake();
    if (!nav || !nav->mesh())
        return false;
    const auto onMesh = nav->mesh()->nearestPoint(position - Vec3(0, baseOffset, 0), NavigationService::kSnapHalfExtents);
    if (!onMesh)
        return false;
    // Dropped first: entering the crowd again would re-plan a held destination.
    m_hasDestination = false;
    m_arrived = false;
    if (!nav->place(*this, *onMesh))
        return false;
    if (updatePosition) {
        m_written = *onMesh + Vec3(0, baseOffset, 0);
        transform().setPosition(m_written);
    }
    return true;
}

bool NavAgent::hasPath() const
{
    if (!m_hasDestination || m_arrived)
        return false;
    const dtCrowdAgent* agent = crowdAgent();
    return m_stopped || (agent && agent->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavAgent::pathPending() const
{
    const dtCrowdAgent* agent = crowdAgent();
    return !m_stopped && m_hasDestination && !m_arrived && agent && isPlanning(agent->targetState);
}

bool NavAgent::pathPartial() const
{
    const dtCrowdAgent* agent = crowdAgent();
    return m_hasDestination && agent && agent->partial;
}

bool NavAgent::isOnNavMesh() const
{
    const dtCrowdAgent* agent = crowdAgent();
    return agent && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavAgent::remainingDistance() const
{
    if (!m_hasDestination || m_arrived)
        return 0.0f;
    const dtCrowdAgent* agent = crowdAgent();
    NavigationService* nav = navigation();
    if (!agent || !nav || !nav->mesh() || isPlanning(agent->targetState))
        return std::numeric_limits<float>::infinity();
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0) {
        // Stopped agents keep no corners; ask the mesh.
        const auto length = nav->mesh()->pathLength(toVec3(agent->npos), m_destination,
                                                    NavigationService::kSnapHalfExtents);
        return length.value_or(std::numeric_limits<float>::infinity());
    }
    float length = 0.0f;
    Vec3 from = toVec3(agent->npos);
    for (int i = 0; i < agent->ncorners; ++i) {
        const Vec3 corner = toVec3(&agent->cornerVerts[3 * i]);
        length += glm::distance(from, corner);
        from = corner;
    }
    // Only the next few corners are known; the rest is taken as straight.
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        length += glm::distance(from, m_destination);
    return length;
}

Vec3 NavAgent::velocity() const
{
    const dtCrowdAgent* agent = crowdAgent();
    return agent ? toVec3(agent->vel) : Vec3(0.0f);
}

Vec3 NavAgent::nextPosition() const
{
    const dtCrowdAgent* agent = crowdAgent();
    return agent ? toVec3(agent->npos) + Vec3(0, baseOffset, 0) : transform().position();
}

void NavAgent::fillParameters(dtCrowdAgentParams& params) const
{
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    params.collisionQueryRange = radius * 12.0f;
    params.pathOptimizationRange = radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (obstacleAvoidance)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = nullptr;
}

void NavAgent::enteredCrowd(NavigationService& navigation, int slot)
{
    m_slot = slot;
    m_seatedIn = &navigation;
    // Placed from where the object stands now; a move after this is a warp.
    m_written = transform().position();
    m_lead = Vec3(0.0f);
    noteAppliedParameters();
    if (m_hasDestination && !m_arrived && !m_stopped)
        requestMove();
}

void NavAgent::beforeStep()
{
    if (m_slot < 0)
        return;
    applyParameters();
    if (!updatePosition || std::isnan(m_written.x))
        return;
    // Height is the ground's business (a body on it may stand a little off
    // the mesh); a move across is someone else's: a push is followed along
    // the mesh with the path kept, a jump is a new placement. A body that
    // coasted is ahead of its agent: the agent is moved by the push alone.
    const Vec3 here = transform().position();
    const float moved = glm::length(Vec2(here.x - m_written.x, here.z - m_written.z));
    if (moved <= kMovedThreshold)
        return;
    NavigationService* nav = navigation();
    const Vec3 feet = here - Vec3(0, baseOffset, 0);
    if (moved > kPushDistance || !nav->nudge(m_slot, feet - m_lead))
        if (auto onMesh = nav->mesh()->nearestPoint(feet, NavigationService::kSnapHalfExtents))
            nav->place(*this, *onMesh);
    m_written = here;
}

void NavAgent::afterStep(float dt, float advanced)
{
    if (m_slot < 0)
        return;
    checkArrival(advanced / dt);
    writeTransform(dt);
}

// Only a walking agent coasts: one the crowd does not move (off the mesh) may
// keep a velocity it no longer walks at.
void NavAgent::coast(float dt)
{
    const dtCrowdAgent* agent = crowdAgent();
    if (!agent || !updatePosition || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    m_lead += toVec3(agent->vel) * dt;
    placeBody(toVec3(agent->npos) + Vec3(0, baseOffset, 0) + m_lead);
    turn(*agent, dt);
}

const dtCrowdAgent* NavAgent::crowdAgent() const
{
    NavigationService* nav = navigation();
    if (m_slot < 0 || !nav || !nav->crowd())
        return nullptr;
    const dtCrowdAgent* agent = nav->crowd()->getAgent(m_slot);
    return agent && agent->active ? agent : nullptr;
}

NavigationService* NavAgent::navigation() const
{
    return m_seatedIn ? m_seatedIn : NavigationService::find(scene());
}

void NavAgent::applyParameters()
{
    if (speed == m_appliedSpeed && acceleration == m_appliedAcceleration && radius == m_appliedRadius &&
        obstacleAvoidance == m_appliedAvoidance)
        return;
    dtCrowdAgentParams params{};
    fillParameters(params);
    navigation()->crowd()->updateAgentParameters(m_slot, &params);
    noteAppliedParameters();
}

void NavAgent::noteAppliedParameters()
{
    m_appliedSpeed = speed;
    m_appliedAcceleration = acceleration;
    m_appliedRadius = radius;
    m_appliedAvoidance = obstacleAvoidance;
}

bool NavAgent::requestMove()
{
    NavigationService* nav = navigation();
    if (!nav || !nav->crowd() || !nav->mesh() || m_slot < 0)
        return false;
    dtPolyRef ref = 0;
    Vec3 onMesh(0.0f);
    const dtQueryFilter* filter = nav->crowd()->getFilter(0);
    nav->mesh()->query().findNearestPoly(&m_destination.x, &NavigationService::kSnapHalfExtents.x, filter, &ref,
                                         &onMesh.x);
    return ref != 0 && nav->crowd()->requestMoveTarget(m_slot, ref, &onMesh.x);
}

// The arrival circle grows with the agent's stride, the steps its update
// covered: one that moves twice as far per update would otherwise step over
// it as often as into it near the goal, and, turned back there by the push off
// its neighbours, may come to rest just outside it, walking for ever.
void NavAgent::checkArrival(float stride)
{
    const dtCrowdAgent* agent = crowdAgent();
    if (!m_hasDestination || m_arrived || m_stopped || !agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return;
    if (agent->ncorners == 0 || !(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        return;
    if (remainingDistance() > std::max(stoppingDistance, kArrivalTolerance * stride))
        return;
    m_arrived = true;
    navigation()->crowd()->resetMoveTarget(m_slot);
}

// The agent, not the solver, places a body it walks, so the body keeps no
// velocity of its own between placements. Left to itself it would keep what
// every step gave it, gravity above all, since the mesh holds it a hair above
// the ground: a person standing for a minute would be falling at hundreds of
// metres a second where it stands, and every blow that reads its speed would
// be that hard. A push still moves it within the step, and is then followed.
void NavAgent::holdBody()
{
    if (RigidBody* body = ownBody(); body && !body->movesKinematically())
        body->setVelocity(Vec3(0.0f));
}

RigidBody* NavAgent::ownBody()
{
    if (RigidBody* known = m_body.get())  // empty once the body is removed
        return known;
    RigidBody* found = object().getComponent<RigidBody>();
    m_body = found ? found->ref<RigidBody>() : Ref<RigidBody>();
    return found;
}

void NavAgent::writeTransform(float dt)
{
    const dtCrowdAgent* agent = crowdAgent();
    if (!agent || !updatePosition)
        return;
    m_lead = Vec3(0.0f);
    placeBody(toVec3(agent->npos) + Vec3(0, baseOffset, 0));
    turn(*agent, dt);
}

void NavAgent::placeBody(const Vec3& position)
{
    m_written = position;
    transform().setPosition(m_written);
    holdBody();
}

void NavAgent::turn(const dtCrowdAgent& agent, float dt)
{
    const Vec3 flat(agent.vel[0], 0.0f, agent.vel[2]);
    if (!updateRotation || glm::length(flat) < kMinTurnSpeed)
        return;
    const Quat facing = glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0));
    transform().setRotation(rotateTowards(transform().rotation(), facing, glm::radians(angularSpeed) * dt));
}

} // namespace torvel
