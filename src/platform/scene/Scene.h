#pragma once
// The scene owns every SceneObject and drives the frame: input, fixed physics
// steps, started and tick, routines and delayed calls, animation, lateTick,
// removals, rendering and GUI. Changing the scene inside a hook is safe:
// removals are queued and applied at the end of the frame; new components
// start on the next frame.
//
// Per scene, and found through it: its objects, services (input included),
// routines, layer names and the instances of its scene singletons. The
// application context (AppContext) knows which scene is in front and which
// one runs hooks; docs/contexts.md says what lives where.
#include "platform/core/AppContext.h"
#include "platform/core/Clock.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneService.h"
#include "platform/scene/WiringLog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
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

    // The scene whose hooks run now (its frame, or a load bringing up its
    // objects), else the front scene: the one whose frame ran last, or the
    // first made when none has run. nullptr when there is none.
    static Scene* current();
    bool isInFront() const { return m_app.frontScene() == this; }
    // Runs `call` each time this scene comes to the front, before any hook of
    // that frame, for as long as `owner` is in the scene.
    void callWhenInFront(Component& owner, std::function<void()> call);

    // The instance of a scene singleton type in this scene; a later one replaces it.
    template <class T>
    T* singleton() const;
    void setSingleton(std::type_index type, Component& instance);
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    RoutineScheduler& routines() { return m_routines; }
    WiringLog& wiring() { return m_wiring; }
    const WiringLog& wiring() const { return m_wiring; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Queued: the object and its descendants go at the end of this frame.
    void remove(SceneObject& object);
    void removeAfter(SceneObject& object, float gameSeconds);
    void removeComponent(Component& component);
    // Applies queued removals now; the frame does this itself in its last stage.
    void applyRemovals();

    // While held, components attached to objects get no hooks; on release all
    // of them get created and enabled in attach order (a whole file loads
    // first). HookHold pairs the two for a scope.
    void holdHooks();
    void releaseHooks();
    // Takes out at once an object built while hooks are held, before any of it
    // ran, and leaves the frame's queued removals where they are (a failed
    // load discards only what it built).
    void discardUnstarted(SceneObject& object);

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
    // visitAll for visitors that add, remove and reparent nothing (see
    // SceneObject::visitUnchanged).
    template <class F>
    void visitAllUnchanged(F&& visitor, bool includeInactive = true) const;

    const std::string& layerName(int layer) const;
    void setLayerName(int layer, std::string name);
    int layerIndex(const std::string& name) const;  // -1 when unnamed

    // Kept in the order of their places, then of adding (SceneService.h).
    template <class T, class... A>
    T& addService(A&&... args);
    template <class T>
    T* service() const;
    const std::vector<std::unique_ptr<SceneService>>& services() const { return m_services; }

    // One frame that took realSeconds. Headless callers pass a fixed step.
    void runFrame(float realSeconds);
    void runFrames(int count, float realSeconds);
    void runSeconds(float seconds, float frameSeconds);
    // A paused scene still draws and takes GUI input, but its simulation
    // stands: no clock (game or real), input stage, physics, hooks, routines,
    // delayed calls or animation until it goes on.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }

    // Called by SceneObject; not for game code.
    void componentAttached(Component& component);
    void activityChanged(SceneObject& object);
    void hookListeningChanged() { m_listenersToPrune = true; }
    // Whether a component whose class may replace the hook was ever part of
    // this scene: where none was, calling it would only run empty defaults.
    bool mayHaveListenersTo(Component::Hook hook) const
    {
        return (m_hooksMayBeReplaced >> static_cast<unsigned>(hook)) & 1u;
    }
    void objectCreatedUnder(SceneObject& object, SceneObject* oldParent);

private:
    // While alive, the scene is the one whose hooks run (AppContext::currentScene).
    class RunningScope {
    public:
        explicit RunningScope(Scene& scene);
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        AppContext& m_app;
        Scene* m_previous;
    };

    void comeToFront();
    void presentStage();
    void insertService(std::unique_ptr<SceneService> service);
    // Services may add services (an Animator brings its own) while a stage
    // runs; stages walk a copy so the list can grow under them.
    std::vector<SceneService*> servicesSnapshot() const;
    void physicsStage();
    void startPending();
    template <class F>
    void forEachLiveComponent(Component::Hook which, F&& hook);
    struct Listener {
        Component* component;  // null once removed while a pass ran
        std::uint32_t slot;    // into m_slotStates
    };
    enum class SlotState : std::uint8_t { Off, On, Gone };
    const std::vector<Listener>& listenersOf(Component::Hook which);
    void listenComponent(Component& component);
    void setHooksOn(Component& component, bool on);
    void forgetRemovedListeners();
    void renumberSlots();
    void unlinkRemoved(SceneObject& object);
    void compactRemoved();
    void flushHeldComponents();

    AppContext& m_app;
    std::string m_name;
    Clock m_clock;
    RoutineScheduler m_routines;
    WiringLog m_wiring;
    std::vector<std::shared_ptr<SceneObject>> m_objects;  // creation order
    std::vector<SceneObject*> m_roots;
    std::vector<Component*> m_liveComponents;  // attach order; compacted at removal
    std::uint16_t m_hooksMayBeReplaced = 0;    // Hook bits, of every component ever attached
    // Per frame hook (tick, physicsTick, lateTick, drawGui): the live
    // components not known to be deaf to it, in attach order. A component
    // joins every list when attached; removed ones leave (as a null while a
    // pass runs, so it keeps its places), and the deaf are pruned before the
    // next pass.
    std::array<std::vector<Listener>, 4> m_listeners;
    bool m_listenersToPrune = false;
    int m_passDepth = 0;
    // Whether each listed component's hooks are on, side by side: most of a
    // town's components sit on hidden objects, and a pass that read each of
    // them to find that out spent its time on cache misses.
    std::vector<SlotState> m_slotStates;
    bool m_paused = false;
    std::vector<Component*> m_toStart;
    std::vector<Component*> m_heldComponents;
    std::vector<Ref<SceneObject>> m_removeQueue;
    std::vector<Ref<Component>> m_removeComponentQueue;
    std::vector<std::unique_ptr<SceneService>> m_services;
    // What service<T>() found, by serviceTypeIndex<T>(): a body asks for its
    // physics world on every read of its velocity, and the search casts each
    // service in turn. Forgotten whenever a service comes or goes.
    struct ServiceLookup {
        bool known = false;
        void* service = nullptr;  // a T*, or null when there is none
    };
    mutable std::vector<ServiceLookup> m_serviceLookups;
    bool m_keepsServiceLookups = true;
    std::array<std::string, kLayerCount> m_layerNames;
    int m_holdCount = 0;
    std::unordered_map<std::type_index, Ref<Component>> m_singletons;
    std::vector<std::pair<Ref<Component>, std::function<void()>>> m_frontCalls;
};

template <class T>
T* Scene::singleton() const
{
    // Set only by T itself, so the stored component is a T.
    const auto it = m_singletons.find(std::type_index(typeid(T)));
    return it == m_singletons.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class F>
void Scene::visitAll(F&& visitor, bool includeInactive) const
{
    const auto roots = m_roots;
    for (SceneObject* r : roots)
        if (!r->visit(visitor, includeInactive))
            return;
}

template <class F>
void Scene::visitAllUnchanged(F&& visitor, bool includeInactive) const
{
    for (const SceneObject* r : m_roots)
        if (!r->visitUnchanged(visitor, includeInactive))
            return;
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const
{
    for (const SceneObject* r : m_roots)
        if (T* found = r->getComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const
{
    std::vector<T*> found;
    for (const SceneObject* r : m_roots)
        r->appendComponentsInChildren(found, includeInactive);
    return found;
}

template <class T, class... A>
T& Scene::addService(A&&... args)
{
    auto service = std::make_unique<T>(std::forward<A>(args)...);
    T& added = *service;
    insertService(std::move(service));
    return added;
}

namespace detail {
std::size_t nextServiceTypeIndex();
template <class T>
std::size_t serviceTypeIndex()
{
    static const std::size_t index = nextServiceTypeIndex();
    return index;
}
} // namespace detail

template <class T>
T* Scene::service() const
{
    const std::size_t index = detail::serviceTypeIndex<T>();
    if (index < m_serviceLookups.size() && m_serviceLookups[index].known)
        return static_cast<T*>(m_serviceLookups[index].service);
    T* found = nullptr;
    for (auto& s : m_services)
        if ((found = dynamic_cast<T*>(s.get())))
            break;
    if (m_keepsServiceLookups) {
        if (index >= m_serviceLookups.size())
            m_serviceLookups.resize(index + 1);
        m_serviceLookups[index] = {true, found};
    }
    return found;
}

} // namespace torvel
