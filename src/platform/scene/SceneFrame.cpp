// The order of one frame. docs/frame-order.md says the same in words; keep both
// in step.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace torvel {
namespace {

// Counts the passes under way, so a removal inside one leaves its places alone.
class ScenePassScope {
public:
    explicit ScenePassScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~ScenePassScope() { --m_depth; }
    ScenePassScope(const ScenePassScope&) = delete;
    ScenePassScope& operator=(const ScenePassScope&) = delete;

private:
    int& m_depth;
};

// Slots of removed components are given out afresh once they outnumber the
// live ones by this much.
constexpr std::size_t kSpareSlots = 4096;

constexpr std::size_t kListenersAhead = 8;

// The frame hook of m_listeners' list `index`: the hooks' last four, in order.
Component::Hook frameHook(std::size_t index)
{
    return static_cast<Component::Hook>(index + static_cast<std::size_t>(Component::Hook::Tick));
}

} // namespace

void Scene::runFrame(float realSeconds)
{
    comeToFront();
    const RunningScope running(*this);
    if (m_paused) {
        presentStage();
        return;
    }
    m_clock.advance(realSeconds);
    for (SceneService* s : servicesSnapshot())
        s->input(*this);
    physicsStage();
    startPending();
    forEachLiveComponent(Component::Hook::Tick, [](Component& c) { c.tick(); });
    m_routines.runDue();
    for (SceneService* s : servicesSnapshot())
        s->animate(*this, m_clock.deltaTime());
    forEachLiveComponent(Component::Hook::LateTick, [](Component& c) { c.lateTick(); });
    applyRemovals();
    presentStage();
}

void Scene::presentStage()
{
    for (SceneService* s : servicesSnapshot())
        s->render(*this);
    for (SceneService* s : servicesSnapshot())
        s->beginGui(*this);
    forEachLiveComponent(Component::Hook::DrawGui, [](Component& c) { c.drawGui(); });
    for (SceneService* s : servicesSnapshot())
        s->endGui(*this);
}

void Scene::runFrames(int count, float realSeconds)
{
    for (int i = 0; i < count; ++i)
        runFrame(realSeconds);
}

void Scene::runSeconds(float seconds, float frameSeconds)
{
    const double end = m_clock.exactRealtime() + static_cast<double>(seconds) - 1e-6;
    while (m_clock.exactRealtime() < end)
        runFrame(frameSeconds);
}

void Scene::physicsStage()
{
    const double step = Clock::kFixedDeltaTime;
    int steps = 0;
    // A small tolerance: 50 frames of 0.02 s must give 50 steps, not 49.
    while (m_clock.fixedTime() + step <= m_clock.exactTime() + 1e-9 && steps < kMaxFixedStepsPerFrame) {
        forEachLiveComponent(Component::Hook::PhysicsTick, [](Component& c) { c.physicsTick(); });
        for (SceneService* s : servicesSnapshot())
            s->physicsStep(*this, Clock::kFixedDeltaTime);
        m_clock.consumeFixedStep();
        ++steps;
    }
    // Past the cap the lag is dropped, so a long stall does not spiral.
    if (steps == kMaxFixedStepsPerFrame)
        while (m_clock.fixedTime() + step <= m_clock.exactTime())
            m_clock.consumeFixedStep();
}

void Scene::startPending()
{
    // Components started inside another's started are picked up in the same pass.
    for (std::size_t i = 0; i < m_toStart.size(); ++i) {
        Component* c = m_toStart[i];
        if (c->m_started || !c->isActiveAndEnabled())
            continue;
        c->m_started = true;
        c->started();
    }
    // One switched off before it started is queued again when switched on.
    std::erase_if(m_toStart, [](Component* c) { return c->m_started || c->m_removed || !c->m_hooksOn; });
}

const std::vector<Scene::Listener>& Scene::listenersOf(Component::Hook which)
{
    // The frame hooks are the last four, in m_listeners' order.
    const auto index = [](Component::Hook hook) {
        return static_cast<std::size_t>(hook) - static_cast<std::size_t>(Component::Hook::Tick);
    };
    // Pruned only between passes: a pass started from inside another's hook
    // must not move the outer pass's places.
    if (m_listenersToPrune && m_passDepth == 0) {
        m_listenersToPrune = false;
        // A component switched off is known deaf by its type, once another
        // of the type has been called: most of a town's components sit on
        // hidden objects and would otherwise stay listed for good.
        for (std::size_t h = 0; h < m_listeners.size(); ++h) {
            const Component::Hook hook = frameHook(h);
            std::erase_if(m_listeners[h], [this, hook](const Listener& l) {
                return !l.component || m_slotStates[l.slot] == SlotState::Gone || l.component->deafByKind(hook);
            });
        }
    }
    return m_listeners[index(which)];
}

// Appended as m_liveComponents is, so every list keeps the attach order.
void Scene::listenComponent(Component& component)
{
    component.m_listenSlot = static_cast<std::uint32_t>(m_slotStates.size());
    m_slotStates.push_back(SlotState::Off);
    for (std::size_t h = 0; h < m_listeners.size(); ++h)
        if (!component.deafByKind(frameHook(h)))
            m_listeners[h].push_back({&component, component.m_listenSlot});
}

void Scene::setHooksOn(Component& component, bool on)
{
    component.m_hooksOn = on;
    m_slotStates[component.m_listenSlot] = on ? SlotState::On : SlotState::Off;
}

// Before the removed components are freed, so no list points at one. A pass
// under way meets a null in their place instead of losing its count.
void Scene::forgetRemovedListeners()
{
    for (std::vector<Listener>& listeners : m_listeners) {
        if (m_passDepth == 0) {
            std::erase_if(listeners, [this](const Listener& l) { return m_slotStates[l.slot] == SlotState::Gone; });
            continue;
        }
        for (Listener& l : listeners)
            if (m_slotStates[l.slot] == SlotState::Gone)
                l.component = nullptr;
        m_listenersToPrune = true;
    }
    if (m_passDepth == 0 && m_slotStates.size() > 2 * m_liveComponents.size() + kSpareSlots)
        renumberSlots();
}

// Between passes only, with every listed component live: the slots go to
// the live components afresh, in attach order.
void Scene::renumberSlots()
{
    m_slotStates.assign(m_liveComponents.size(), SlotState::Off);
    for (std::size_t i = 0; i < m_liveComponents.size(); ++i) {
        Component* c = m_liveComponents[i];
        c->m_listenSlot = static_cast<std::uint32_t>(i);
        m_slotStates[i] = c->m_hooksOn ? SlotState::On : SlotState::Off;
    }
    for (std::vector<Listener>& listeners : m_listeners) {
        std::erase_if(listeners, [](const Listener& l) { return !l.component; });
        for (Listener& l : listeners)
            l.slot = l.component->m_listenSlot;
    }
}

template <class F>
void Scene::forEachLiveComponent(Component::Hook which, F&& hook)
{
    // By index up to the count at the start: components added by a hook wait for
    // the next pass, and the list is only pruned between passes.
    const std::vector<Listener>& listeners = listenersOf(which);
    const ScenePassScope pass(m_passDepth);
    const std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Those that will run are each a cache miss; asking for one a few
        // places ahead lets the memory work while this hook runs.
        if (i + kListenersAhead < count) {
            const Listener& ahead = listeners[i + kListenersAhead];
            if (m_slotStates[ahead.slot] == SlotState::On)
                __builtin_prefetch(ahead.component);
        }
        const Listener l = listeners[i];
        if (m_slotStates[l.slot] != SlotState::On)
            continue;
        Component* c = l.component;
        if (!c->m_hooksOn || c->m_removed || !c->m_started || !c->hears(which))
            continue;
        hook(*c);
    }
}

void Scene::applyRemovals()
{
    // Nothing queued, nothing to compact: the lists are long in a busy town.
    if (m_removeQueue.empty() && m_removeComponentQueue.empty())
        return;
    std::vector<std::shared_ptr<Component>> dropped;
    while (!m_removeQueue.empty() || !m_removeComponentQueue.empty()) {
        auto components = std::move(m_removeComponentQueue);
        m_removeComponentQueue.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c)
                continue;
            if (c->m_hooksOn) {
                setHooksOn(*c, false);
                c->disabled();
            }
            c->stopAllRoutines();
            for (SceneService* s : servicesSnapshot())
                s->componentRemoved(*c);
            c->m_removed = true;
            auto& owned = c->object().m_components;
            auto it = std::find_if(owned.begin(), owned.end(), [c](auto& p) { return p.get() == c; });
            if (it != owned.end()) {
                dropped.push_back(*it);
                owned.erase(it);
            }
        }
        auto objects = std::move(m_removeQueue);
        m_removeQueue.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.get())
                unlinkRemoved(*o);
    }
    compactRemoved();
}

void Scene::discardUnstarted(SceneObject& object)
{
    assert(m_holdCount > 0 && "only what was built under held hooks has not run");
    if (object.isRemoved())
        return;
    unlinkRemoved(object);
    compactRemoved();
}

void Scene::compactRemoved()
{
    std::erase_if(m_liveComponents, [this](Component* c) {
        if (c->m_removed)
            m_slotStates[c->m_listenSlot] = SlotState::Gone;
        return c->m_removed;
    });
    forgetRemovedListeners();
    std::erase_if(m_toStart, [](Component* c) { return c->m_removed; });
    std::erase_if(m_heldComponents, [](Component* c) { return c->m_removed; });
    std::erase_if(m_objects, [](const std::shared_ptr<SceneObject>& o) { return o->m_removed; });
}

void Scene::unlinkRemoved(SceneObject& object)
{
    // Hooks first, while the whole subtree still stands; then the links go.
    object.m_activeSelf = false;
    object.refreshActiveInHierarchy(false);
    object.visit([this](SceneObject& o) {
        for (auto& c : o.m_components)
            c->stopAllRoutines();
        for (SceneService* s : servicesSnapshot())
            s->objectRemoved(o);
        return true;
    });
    object.visit([](SceneObject& o) {
        o.m_removed = true;
        for (auto& c : o.m_components)
            c->m_removed = true;
        return true;
    });
    if (SceneObject* parent = object.transform().parentObject())
        parent->transform().detachChild(object);
    else
        std::erase(m_roots, &object);
    object.transform().m_parent = nullptr;
}

} // namespace torvel
