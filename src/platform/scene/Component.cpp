/*
 * Links a component to its owner, its type record and the scene's services. The default hook
 * bodies mark the component and its type deaf, and frame hooks also tell the scene to refresh its
 * listeners. Enabling is passed on to the scene, while routines run in the scene's scheduler with
 * only weak pointers kept here. Calls that reach transform() or scene() need an owner to be set.
 */
#include "platform/scene/Component.h"

#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace torvel {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }

bool Component::isActiveAndEnabled() const
{
    return m_enabled && !m_removed && m_object && m_object->activeInHierarchy();
}

// These bodies run when a class does not override the hook. An override must not call its base
// body, which would make every component of that type deaf.
void Component::tick() { deafTo(Hook::Tick); }
void Component::physicsTick() { deafTo(Hook::PhysicsTick); }
void Component::lateTick() { deafTo(Hook::LateTick); }
void Component::drawGui() { deafTo(Hook::DrawGui); }
void Component::zoneEntered(Collider&) { deafTo(Hook::ZoneEntered); }
void Component::zoneStayed(Collider&) { deafTo(Hook::ZoneStayed); }
void Component::zoneLeft(Collider&) { deafTo(Hook::ZoneLeft); }
void Component::contactBegan(const Contact&) { deafTo(Hook::ContactBegan); }
void Component::contactStayed(const Contact&) { deafTo(Hook::ContactStayed); }
void Component::contactEnded(const Contact&) { deafTo(Hook::ContactEnded); }

void Component::deafTo(Hook hook)
{
    // Each hook has one bit: Tick is 6, so its bit is 0x40.
    m_deafTo |= hookBit(hook);
    if (m_type)
        m_type->deafTo |= hookBit(hook);
    // The scene keeps lists of who hears each frame hook; physics events are
    // looked up pair by pair.
    if (m_object && hook >= Hook::Tick)
        m_object->scene().hookListeningChanged();
}

bool Component::deafByKind(Hook hook) const
{
    return !hears(hook) || (m_type && (m_type->deafTo & hookBit(hook)) != 0);
}

std::uint16_t Component::mayReplace() const
{
    // Complementing widens to int, so the cast trims it back to 16 bits: a kept Tick, 0x40, gives
    // 0xFFBF.
    return static_cast<std::uint16_t>(m_type ? ~m_type->keepsDefault : 0xFFFFu);
}

std::string Component::typeName() const { return m_type ? m_type->name : std::string("?"); }

void Component::reportUnresolved(std::string lookup) const { scene().wiring().unresolved(*this, std::move(lookup)); }

void Component::reportUnset(std::initializer_list<std::pair<bool, const char*>> fields) const
{
    for (const auto& [set, name] : fields)
        if (!set)
            reportUnresolved(name);
}

void Component::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    // The flag changes before the scene is told, so isActiveAndEnabled() already gives the new
    // answer there.
    m_enabled = on;
    if (m_object)
        m_object->scene().activityChanged(*m_object);
}

RoutineHandle Component::startRoutine(TimedRoutine routine)
{
    // This check also covers a missing owner, which scene() below could not handle. A refused
    // routine never runs a line, and its empty handle reads as not running.
    if (!routine.valid() || !isActiveAndEnabled())
        return {};  // a hidden object runs no routines, as with the engines designers know
    auto state = scene().routines().start(std::move(routine));
    m_routines.push_back(state);
    // Pruned routines leave expired pointers, cleared at each start so the list does not keep
    // growing.
    std::erase_if(m_routines, [](const std::weak_ptr<RoutineState>& r) { return r.expired(); });
    return RoutineHandle(state);
}

void Component::stopAllRoutines()
{
    // Stopping can destroy a frame and run its locals' destructors, so the list is moved out first
    // and cannot change while it is walked.
    auto routines = std::move(m_routines);
    m_routines.clear();
    for (auto& weak : routines)
        if (auto state = weak.lock())
            RoutineScheduler::stop(*state);
}

} // namespace torvel
