#pragma once
// A system that takes part in the frame (input, physics, animation, rendering,
// UI). The scene calls each stage on every service in the order they were
// added; the order of stages is the frame order of docs/frame-order.md.
namespace torvel {

class Scene;
class SceneObject;
class Component;

class SceneService {
public:
    virtual ~SceneService() = default;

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
