/*
 * Moves an object from point to point of a path, with m_target as the index of the point it is
 * heading for. A tick reads the points afresh and either steers a NavAgent or moves the transform;
 * both ways call advance to choose the next point by mode. SetPath resets the progress through
 * begin, whereas StartMoving and StopMoving keep the place on the path.
 */
#include "platform/ai/PathMover.h"

#include "platform/ai/WaypointPath.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <limits>

namespace torvel {
namespace {

// The comma expression runs registerEnum during static initialisation and keeps the 0. Statics of
// one file are initialised in order, so the enum is registered before the type whose field uses
// it.
const auto registeredPathMoverMode =
    (registerEnum<PathMode>("PathMode", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}}), 0);

const auto registeredPathMover = ComponentType<PathMover>("PathMover")
                            .field("pathName", &PathMover::pathName)
                            .field("speed", &PathMover::speed)
                            .field("arriveDistance", &PathMover::arriveDistance)
                            .field("mode", &PathMover::mode)
                            .field("moveOnStart", &PathMover::moveOnStart)
                            .field("startAtNearest", &PathMover::startAtNearest)
                            .field("faceDirection", &PathMover::faceDirection)
                            .operation("SetPath", &PathMover::SetPath)
                            .operation("StartMoving", &PathMover::StartMoving)
                            .operation("StopMoving", &PathMover::StopMoving)
                            .operation("IsFinished", &PathMover::IsFinished)
                            .operation("FollowPath", &PathMover::FollowPath);

float groundDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

} // namespace

void PathMover::started()
{
    if (!pathName.empty())
        SetPath(pathName);
    if (moveOnStart)
        StartMoving();
}

void PathMover::tick()
{
    WaypointPath* path = m_path.get();
    if (!m_moving || m_finished || !path)
        return;
    const std::vector<Vec3> points = path->points();
    if (points.empty())
        return;
    // The path may have fewer points than when the target was chosen: target 5 on a path of 4
    // points becomes 3.
    m_target = std::min(m_target, static_cast<int>(points.size()) - 1);
    if (NavAgent* agent = object().getComponent<NavAgent>(); agent && agent->isActiveAndEnabled())
        steerAgent(*agent, points);
    else
        moveDirect(points, speed * scene().clock().deltaTime());
}

bool PathMover::SetPath(std::string name)
{
    pathName = std::move(name);
    WaypointPath* path = WaypointPath::find(scene(), pathName);
    m_path = path ? path->ref<WaypointPath>() : Ref<WaypointPath>();
    begin();
    return path != nullptr;
}

void PathMover::StartMoving()
{
    m_moving = true;
    if (NavAgent* agent = object().getComponent<NavAgent>())
        agent->Resume();
}

void PathMover::StopMoving()
{
    m_moving = false;
    if (NavAgent* agent = object().getComponent<NavAgent>())
        agent->Stop();
}

TaskStatus PathMover::FollowPath()
{
    if (!m_path)
        return TaskStatus::Failure;
    if (!m_moving)
        StartMoving();
    // Loop and PingPong leave m_finished false, so they stay Running. After a Once path has ended,
    // further calls give Success until SetPath starts it over.
    return m_finished ? TaskStatus::Success : TaskStatus::Running;
}

void PathMover::begin()
{
    m_target = 0;
    m_direction = 1;
    m_finished = false;
    // -1 matches no point, so the agent is sent out again even if the new target has the same
    // index as the old.
    m_agentTarget = -1;
    WaypointPath* path = m_path.get();
    if (!path || !startAtNearest)
        return;
    const std::vector<Vec3> points = path->points();
    const Vec3 here = transform().position();
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (const float d = glm::distance(points[i], here); d < best) {
            best = d;
            m_target = static_cast<int>(i);
        }
}

void PathMover::moveDirect(const std::vector<Vec3>& points, float step)
{
    // Several points may be passed in one long frame; the rest of the step
    // carries on towards the next.
    const int pointCount = static_cast<int>(points.size());
    // Points in the same place use up none of the step, so the guard ends the loop after
    // pointCount + 1 passes. With a step of 0.5, a point 0.2 away is reached and the remaining 0.3
    // goes towards the next.
    for (int guard = 0; guard <= pointCount && step > 0.0f; ++guard) {
        const Vec3 here = transform().position();
        const Vec3 to = points[static_cast<std::size_t>(m_target)] - here;
        const float distance = glm::length(to);
        if (distance > step) {
            transform().setPosition(here + to * (step / distance));
            face(to);
            return;
        }
        transform().setPosition(points[static_cast<std::size_t>(m_target)]);
        face(to);
        step -= distance;
        if (!advance(pointCount))
            return;
    }
}

void PathMover::steerAgent(NavAgent& agent, const std::vector<Vec3>& points)
{
    const Vec3 point = points[static_cast<std::size_t>(m_target)];
    const bool passed = agent.hasArrived() || groundDistance(agent.nextPosition(), point) <= arriveDistance;
    // Arrival counts only once the agent has been sent to this very point; before that, hasArrived
    // may speak of an earlier destination.
    if (m_agentTarget == m_target && passed) {
        if (!advance(static_cast<int>(points.size())))
            return;
    }
    if (m_agentTarget != m_target) {
        agent.speed = speed;
        agent.SetDestination(points[static_cast<std::size_t>(m_target)]);
        m_agentTarget = m_target;
    }
}

bool PathMover::advance(int pointCount)
{
    // With a single point, PingPong would turn round and still step to -1, outside the list.
    if (pointCount <= 1) {
        m_finished = mode == PathMode::Once;
        return false;
    }
    switch (mode) {
    case PathMode::Once:
        if (m_target + 1 >= pointCount) {
            m_finished = true;
            return false;
        }
        ++m_target;
        break;
    case PathMode::Loop: m_target = (m_target + 1) % pointCount; break;
    case PathMode::PingPong:
        // With 3 points, going up from 2 would give 3, so the direction flips and the target
        // becomes 1; the order is 0, 1, 2, 1, 0.
        if (m_target + m_direction < 0 || m_target + m_direction >= pointCount)
            m_direction = -m_direction;
        m_target += m_direction;
        break;
    }
    return true;
}

void PathMover::face(const Vec3& direction)
{
    const Vec3 flat(direction.x, 0.0f, direction.z);
    // A move straight up or down has no heading, and normalising a zero vector would give NaN.
    if (!faceDirection || glm::length(flat) < 1e-4f)
        return;
    transform().setRotation(glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0)));
}

} // namespace torvel
