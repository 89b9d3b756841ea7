#pragma once
// A system that takes part in the frame (input, physics, animation, rendering,
// UI). The scene calls each stage on every service in the order of their
// places (ServicePlace), and among services of one place in the order they were
// added; the order of stages is the frame order of docs/frame-order.md.
namespace torvel {

// Where a service stands among the scene's services. Within the physics stage
// Bullet steps before the crowd moves its agents, whichever of them a scene
// made first.
enum class ServicePlace : int {
    Input,
    Physics,
    Navigation,
    Animation,
    Audio,
    Render,
    Gui,
    Other,
};

class Scene;
class SceneObject;
class Component;

class SceneService {
public:
    virtual ~SceneService() = default;

    virtual ServicePlace place() const { return ServicePlace::Other; }

    virtual void input(Scene&) {}
    virtual void physicsStep(Scene&, float /*fixedDeltaTime*/) {}
    virtual void animate(Scene&, float /*deltaTime*/) {}
    virtual void render(Scene&) {}
    virtual void beginGui(Scene&) {}
    virtual void endGui(Scene&) {}

    // Told at once when an object's activity in the hierarchy changes and just
    // before a removed object goes, so mirrors of it (bodies, agents) follow.
    virtual void activityChanged(SceneObject&) {}
    virtual void componentRemoved(Component&) {}
    virtual void objectRemoved(SceneObject&) {}
};

} // namespace torvel
