/*
 * Keeps a scene's objects, components and services, and switches component hooks on and off as
 * activity changes. componentAttached lists a new component, then either parks it while hooks are
 * held or goes to activityChanged, which runs created and enabled and queues it for the frame's
 * start stage. Removals are only queued here; applyRemovals carries them out. m_objects owns the
 * objects, while the roots and the tree hold plain pointers.
 */
#include "platform/scene/Scene.h"

#include "platform/routine/DelayedCall.h"

#include <algorithm>
#include <atomic>

namespace torvel {

Scene::Scene(std::string name) : m_app(AppContext::current()), m_name(std::move(name)), m_routines(m_clock)
{
    m_layerNames[0] = "Default";
    // A lone scene is in front before its first frame, so a test or tool that
    // reads it between load and frame sees it.
    if (!m_app.m_frontScene)
        m_app.m_frontScene = this;
}

Scene::~Scene()
{
    // Routines and services may hold Refs into objects; they go first.
    for (auto& c : m_liveComponents)
        c->stopAllRoutines();
    m_serviceLookups.clear();
    m_keepsServiceLookups = false;  // a service going may look for the others
    m_services.clear();
    for (auto& o : m_objects) {
        o->m_removed = true;
        for (auto& c : o->m_components)
            c->m_removed = true;
    }
    if (m_app.m_frontScene == this)
        m_app.m_frontScene = nullptr;
    if (m_app.m_runningScene == this)
        m_app.m_runningScene = nullptr;
}

Scene* Scene::current() { return AppContext::current().currentScene(); }

Scene::RunningScope::RunningScope(Scene& scene) : m_app(scene.m_app), m_previous(scene.m_app.m_runningScene)
{
    m_app.m_runningScene = &scene;
}

Scene::RunningScope::~RunningScope() { m_app.m_runningScene = m_previous; }

void Scene::comeToFront()
{
    if (isInFront())
        return;
    m_app.m_frontScene = this;
    std::erase_if(m_frontCalls, [](const auto& entry) { return entry.first.empty(); });
    // Copied because a call may register another, which could move the list under the loop; the
    // new one waits for the next time. Owners are checked again since an earlier call may have
    // removed one.
    const auto calls = m_frontCalls;
    for (const auto& [owner, call] : calls)
        if (!owner.empty())
            call();
}

void Scene::callWhenInFront(Component& owner, std::function<void()> call)
{
    m_frontCalls.emplace_back(owner.ref<Component>(), std::move(call));
}

void Scene::setSingleton(std::type_index type, Component& instance)
{
    m_singletons.insert_or_assign(type, instance.ref<Component>());
}

std::vector<SceneService*> Scene::servicesSnapshot() const
{
    std::vector<SceneService*> list;
    list.reserve(m_services.size());
    for (auto& s : m_services)
        list.push_back(s.get());
    return list;
}

// Goes in before the first service of a greater place, so equals keep their order of adding: with
// places 1, 2, 2, 3 a new 2 lands at index 3.
void Scene::insertService(std::unique_ptr<SceneService> service)
{
    const ServicePlace place = service->place();
    const auto after = std::find_if(m_services.begin(), m_services.end(),
                                    [place](const auto& s) { return s->place() > place; });
    m_services.insert(after, std::move(service));
    // A remembered null would hide the service just added.
    m_serviceLookups.clear();
}

std::size_t detail::nextServiceTypeIndex()
{
    static std::atomic<std::size_t> next{0};
    return next++;
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent)
{
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    m_objects.push_back(std::move(object));
    if (parent) {
        created.m_transform.m_parent = parent;
        parent->m_transform.m_children.push_back(&created);
        created.m_activeInHierarchy = parent->activeInHierarchy();
    } else {
        m_roots.push_back(&created);
        created.m_activeInHierarchy = true;
    }
    return created;
}

// Expects the new parent to be linked already, and keeps m_roots the list of parentless objects. A
// move between two parents leaves that list alone but can still change the activity.
void Scene::objectCreatedUnder(SceneObject& object, SceneObject* oldParent)
{
    SceneObject* parent = object.transform().parentObject();
    if (!oldParent && parent)
        std::erase(m_roots, &object);
    if (oldParent && !parent)
        m_roots.push_back(&object);
    object.refreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
}

void Scene::remove(SceneObject& object)
{
    if (!object.isRemoved())
        m_removeQueue.push_back(object.ref());
}

void Scene::removeAfter(SceneObject& object, float gameSeconds)
{
    Ref<SceneObject> target = object.ref();
    DelayedCall::after(*this, gameSeconds, [this, target] {
        if (SceneObject* o = target.get())
            remove(*o);
    });
}

void Scene::removeComponent(Component& component)
{
    if (!component.isRemoved())
        m_removeComponentQueue.push_back(component.ref<Component>());
}

void Scene::holdHooks() { ++m_holdCount; }

// Holds nest: after two holds the first release only lowers the count to 1 and the second flushes.
// A release without a hold is ignored.
void Scene::releaseHooks()
{
    if (m_holdCount > 0 && --m_holdCount == 0)
        flushHeldComponents();
}

void Scene::flushHeldComponents()
{
    // A scene loading while another is in front runs these hooks as itself.
    const RunningScope running(*this);
    auto held = std::move(m_heldComponents);
    m_heldComponents.clear();
    // An object with three held components comes up whole on the first call; the other two find
    // m_created and m_hooksOn set and repeat no hook.
    for (Component* c : held)
        if (!c->isRemoved())
            activityChanged(c->object());
}

void Scene::componentAttached(Component& component)
{
    m_liveComponents.push_back(&component);
    m_hooksMayBeReplaced |= component.mayReplace();
    // Has to come before activityChanged, as it assigns the slot that setHooksOn writes to.
    listenComponent(component);
    if (m_holdCount > 0) {
        m_heldComponents.push_back(&component);
        return;
    }
    activityChanged(component.object());
}

void Scene::activityChanged(SceneObject& object)
{
    if (m_holdCount > 0)
        return;  // the held components are brought up together on release
    // The copy shares ownership, so hooks may attach or remove components without upsetting the
    // loop.
    const auto components = object.m_components;
    for (auto& c : components) {
        if (c->m_removed)
            continue;
        const bool active = object.activeInHierarchy();
        if (active && !c->m_created) {
            // Set before the call, as m_hooksOn is below, so a hook that changes the activity and
            // re-enters here is not run twice. A disabled component on an active object still gets
            // created().
            c->m_created = true;
            c->created();
        }
        // Read only now, since created() may have switched the component or its object off.
        const bool run = c->isActiveAndEnabled();
        if (run && !c->m_hooksOn) {
            setHooksOn(*c, true);
            c->enabled();
            // Once started, a component switched on again is not queued. A double entry does no
            // harm, because startPending checks m_started.
            if (!c->m_started)
                m_toStart.push_back(c.get());
        } else if (!run && c->m_hooksOn) {
            setHooksOn(*c, false);
            c->disabled();
        }
        // Disabling a component alone does not stop its routines here; an inactive object does.
        if (!object.activeInHierarchy())
            c->stopAllRoutines();
    }
    for (SceneService* s : servicesSnapshot())
        s->activityChanged(object);
}

SceneObject* Scene::find(const std::string& name, bool includeInactive) const
{
    for (SceneObject* root : std::vector<SceneObject*>(m_roots))
        if (SceneObject* found = root->findDeep(name, includeInactive))
            return found;
    return nullptr;
}

SceneObject* Scene::findPath(const std::string& path) const
{
    // For "town/inn/door" the root must be named "town" and its find gets "inn/door". Roots may
    // share a name, so a failed search goes on to the next one.
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (SceneObject* r : m_roots) {
        if (r->name() != first)
            continue;
        if (slash == std::string::npos)
            return r;
        if (SceneObject* found = r->find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const
{
    SceneObject* found = nullptr;
    visitAllUnchanged(
        [&](SceneObject& o) {
            if (o.tag() == tag)
                found = &o;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const
{
    std::vector<SceneObject*> found;
    visitAllUnchanged(
        [&](SceneObject& o) {
            if (o.tag() == tag)
                found.push_back(&o);
            return true;
        },
        false);
    return found;
}

const std::string& Scene::layerName(int layer) const
{
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? m_layerNames[static_cast<std::size_t>(layer)] : none;
}

void Scene::setLayerName(int layer, std::string name)
{
    if (layer >= 0 && layer < kLayerCount)
        m_layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

int Scene::layerIndex(const std::string& name) const
{
    // Without the test for an empty name, "" would match the first unnamed layer, which is 1 in a
    // new scene, instead of giving -1. Of layers sharing a name the lowest wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && m_layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

} // namespace torvel
