#pragma once
// The scene owns every SceneObject and drives the frame: input, fixed physics
// steps, started and tick, routines and delayed calls, animation, lateTick,
// removals, rendering and GUI. Changing the scene inside a hook is safe:
// removals are queued and applied at the end of the frame; new components
// start on the next frame.
#include "platform/core/Clock.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneService.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace torvel {

class Scene {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    explicit Scene(std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    RoutineScheduler& routines() { return m_routines; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Queued: the object and its descendants go at the end of this frame.
    void remove(SceneObject& object);
    void removeAfter(SceneObject& object, float gameSeconds);
    void removeComponent(Component& component);
    // Applies queued removals now; the frame does this itself in its last stage.
    void applyRemovals();

    // While held, components attached to objects get no hooks; on release all
    // of them get created and enabled in attach order (a whole file loads first).
    void holdHooks();
    void releaseHooks();

    const std::vector<SceneObject*>& roots() const { return m_roots; }
    std::size_t objectCount() const { return m_objects.size(); }
    SceneObject* find(const std::string& name, bool includeInactive = false) const;
    SceneObject* findPath(const std::string& path) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    template <class F>
    void visitAll(F&& visitor, bool includeInactive = true) const;

    const std::string& layerName(int layer) const;
    void setLayerName(int layer, std::string name);
    int layerIndex(const std::string& name) const;  // -1 when unnamed

    template <class T, class... A>
    T& addService(A&&... args);
    template <class T>
    T* service() const;
    const std::vector<std::unique_ptr<SceneService>>& services() const { return m_services; }

    // One frame that took realSeconds. Headless callers pass a fixed step.
    void runFrame(float realSeconds);
    void runFrames(int count, float realSeconds);
    void runSeconds(float seconds, float frameSeconds);

    // Called by SceneObject; not for game code.
    void componentAttached(Component& component);
    void activityChanged(SceneObject& object);
    void hookListeningChanged() { m_listenersDirty = true; }
    void objectCreatedUnder(SceneObject& object, SceneObject* oldParent);

private:
    // Services may add services (an Animator brings its own) while a stage
    // runs; stages walk a copy so the list can grow under them.
    std::vector<SceneService*> servicesSnapshot() const;
    void physicsStage();
    void startPending();
    template <class F>
    void forEachLiveComponent(Component::Hook which, F&& hook);
    const std::vector<Component*>& listenersOf(Component::Hook which);
    void unlinkRemoved(SceneObject& object);
    void flushHeldComponents();

    std::string m_name;
    Clock m_clock;
    RoutineScheduler m_routines;
    std::vector<std::shared_ptr<SceneObject>> m_objects;  // creation order
    std::vector<SceneObject*> m_roots;
    std::vector<Component*> m_liveComponents;  // attach order; compacted at removal
    // Per frame hook (tick, physicsTick, lateTick, drawGui): the live
    // components not known to be deaf to it, in attach order. Rebuilt before
    // a pass when components came, went or turned out deaf.
    std::array<std::vector<Component*>, 4> m_listeners;
    bool m_listenersDirty = true;
    std::vector<Component*> m_toStart;
    std::vector<Component*> m_heldComponents;
    std::vector<Ref<SceneObject>> m_removeQueue;
    std::vector<Ref<Component>> m_removeComponentQueue;
    std::vector<std::unique_ptr<SceneService>> m_services;
    std::array<std::string, kLayerCount> m_layerNames;
    int m_holdCount = 0;
};

template <class F>
void Scene::visitAll(F&& visitor, bool includeInactive) const
{
    const auto roots = m_roots;
    for (SceneObject* r : roots)
        if (!r->visit(visitor, includeInactive))
            return;
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const
{
    T* found = nullptr;
    visitAll(
        [&](SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const
{
    std::vector<T*> found;
    visitAll(
        [&](SceneObject& o) {
            for (T* t : o.getComponents<T>())
                found.push_back(t);
            return true;
        },
        includeInactive);
    return found;
}

template <class T, class... A>
T& Scene::addService(A&&... args)
{
    auto service = std::make_unique<T>(std::forward<A>(args)...);
    T& added = *service;
    m_services.push_back(std::move(service));
    return added;
}

template <class T>
T* Scene::service() const
{
    for (auto& s : m_services)
        if (auto* t = dynamic_cast<T*>(s.get()))
            return t;
    return nullptr;
}

} // namespace torvel
