#pragma once
// Walks its object along a named WaypointPath: once to the end, round and
// round (Loop) or back and forth (PingPong). With a NavAgent on the same
// object it hands each point to the agent as its destination (the agent walks
// at this speed and steers round obstacles); without one it moves the
// transform straight from point to point at `speed`, in game time. Starts at
// the nearest point unless startAtNearest is off. Uses started, tick.
// Operations: SetPath, StartMoving, StopMoving, IsFinished, FollowPath.
#include "platform/ai/TaskStatus.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class NavAgent;
class WaypointPath;

enum class PathMode { Once = 0, Loop = 1, PingPong = 2 };

class PathMover final : public Component {
public:
    std::string pathName;
    float speed = 2.0f;           // m/s
    float arriveDistance = 0.3f;  // a point this close on the ground counts as passed
    PathMode mode = PathMode::Loop;
    bool moveOnStart = true;
    bool startAtNearest = true;
    bool faceDirection = true;

    // Switches to another path by name; false (and no path) when none has that name.
    bool SetPath(std::string name);
    void StartMoving();
    void StopMoving();
    bool IsFinished() const { return m_finished; }
    // For behaviour trees: moves; Running until a Once path ends (Success);
    // Failure without a path.
    TaskStatus FollowPath();

    bool isMoving() const { return m_moving; }
    int targetIndex() const { return m_target; }

protected:
    void started() override;
    void tick() override;

private:
    void begin();
    void moveDirect(const std::vector<Vec3>& points, float step);
    void steerAgent(NavAgent& agent, const std::vector<Vec3>& points);
    bool advance(int pointCount);  // false when a Once path has ended
    void face(const Vec3& direction);

    Ref<WaypointPath> m_path;
    int m_target = 0;
    int m_direction = 1;
    bool m_moving = false;
    bool m_finished = false;
    int m_agentTarget = -1;  // the point the agent was last sent to
};

} // namespace torvel
