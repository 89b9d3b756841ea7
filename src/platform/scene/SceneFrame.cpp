// The order of one frame. docs/frame-order.md says the same in words; keep both
// in step.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace torvel {
namespace {

constexpr std::size_t kListenersAhead = 4;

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

const std::vector<Component*>& Scene::listenersOf(Component::Hook which)
{
    // The frame hooks are the last four, in m_listeners' order.
    const auto index = [](Component::Hook hook) {
        return static_cast<std::size_t>(hook) - static_cast<std::size_t>(Component::Hook::Tick);
    };
    if (m_listenersToPrune) {
        m_listenersToPrune = false;
        for (std::size_t h = 0; h < m_listeners.size(); ++h) {
            const auto hook = static_cast<Component::Hook>(h + static_cast<std::size_t>(Component::Hook::Tick));
            std::erase_if(m_listeners[h], [hook](Component* c) { return !c || c->m_removed || !c->hears(hook); });
        }
    }
    return m_listeners[index(which)];
}

// Appended as m_liveComponents is, so every list keeps the attach order.
void Scene::listenComponent(Component& component)
{
    for (std::vector<Component*>& listeners : m_listeners)
        listeners.push_back(&component);
}

// Before the removed components are freed: a pass that removals run under
// meets a null in their place, never a dangling entry.
void Scene::forgetRemovedListeners()
{
    for (std::vector<Component*>& listeners : m_listeners)
        for (Component*& c : listeners)
            if (c && c->m_removed)
                c = nullptr;
    m_listenersToPrune = true;
}

template <class F>
void Scene::forEachLiveComponent(Component::Hook which, F&& hook)
{
    // By index up to the count at the start: components added by a hook wait for
    // the next pass, and the list is only rebuilt between passes.
    const std::vector<Component*>& listeners = listenersOf(which);
    const std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Listeners lie all over the heap, each a cache miss: asking for a
        // few ahead lets the memory work while the current hook runs.
        if (i + kListenersAhead < count)
            __builtin_prefetch(listeners[i + kListenersAhead]);
        Component* c = listeners[i];
        if (!c || !c->m_hooksOn || c->m_removed || !c->m_started || !c->hears(which))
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
                c->m_hooksOn = false;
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
    std::erase_if(m_liveComponents, [](Component* c) { return c->m_removed; });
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
