#include "platform/nav/NavigationService.h"

#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/StaticGeometry.h"
#include "platform/scene/DetailFocus.h"
#include "platform/scene/Scene.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <functional>

namespace torvel {

void NavigationService::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationService::NavigationService(Scene& scene, NavigationConfig config)
    : m_scene(&scene),
      m_config(std::move(config)),
      m_cache(m_config.sceneFile.empty() ? std::filesystem::path() : m_config.cacheFolder)
{
}

NavigationService::~NavigationService()
{
    // Agents can outlive the service (a scene drops its services first); none
    // may keep a seat number in a crowd that is gone.
    for (Entry& e : m_agents)
        if (NavAgent* agent = e.agent.get())
            agent->leftCrowd();
}

NavigationService& NavigationService::of(Scene& scene)
{
    if (NavigationService* nav = find(scene))
        return *nav;
    return scene.addService<NavigationService>(scene);
}

NavigationService* NavigationService::find(const Scene& scene) { return scene.service<NavigationService>(); }

void NavigationService::bake()
{
    if (m_bakeTried)
        return;
    m_bakeTried = true;
    const NavBuildSettings settings = sceneSettings();
    const NavGeometry geometry = collectStaticGeometry(*m_scene, settings.layerMask);
    m_mesh = m_cache.obtain(m_config.sceneFile, geometry, settings);
    makeCrowd();
}

// The run's settings, less the layers the scene's data leaves out. Read at the
// bake, not at construction: the service is installed before the scene loads.
NavBuildSettings NavigationService::sceneSettings() const
{
    NavBuildSettings settings = m_config.settings;
    if (const NavMeshSettings* scene = NavMeshSettings::find(*m_scene))
        settings.layerMask &= ~scene->ignoredLayers;
    return settings;
}

void NavigationService::rebake()
{
    m_bakeTried = false;
    bake();
}

void NavigationService::makeCrowd()
{
    for (Entry& e : m_agents)
        freeSlot(e);
    m_crowd.reset();
    if (!m_mesh)
        return;
    m_crowd.reset(dtAllocCrowd());
    if (!m_crowd || !m_crowd->init(m_config.maxAgents, m_config.maxAgentRadius, &m_mesh->detour())) {
        Log::error("cannot set up the navigation crowd");
        m_crowd.reset();
        return;
    }
    // Detour's default avoidance tries some 75 velocities per agent and update
    // (7 directions, 2 rings, 5 refining passes); 22 (5, 2, 2) steer a walking
    // townsperson round the others as well.
    dtObstacleAvoidanceParams avoidance = *m_crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = kAvoidanceAdaptiveDivs;
    avoidance.adaptiveDepth = kAvoidanceAdaptiveDepth;
    m_crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Copied: placing may warn, and warnings may run game code.
    const auto agents = m_agents;
    for (const Entry& e : agents)
        if (NavAgent* agent = e.agent.get())
            if (auto p = m_mesh->nearestPoint(agent->transform().position() - Vec3(0, agent->baseOffset, 0),
                                              kSnapHalfExtents))
                place(*agent, *p);
}

void NavigationService::physicsStep(Scene& /*scene*/, float fixedDeltaTime)
{
    bake();
    dropRemovedAgents();
    if (!m_crowd)
        return;
    for (Entry& e : m_agents)
        e.agent->beforeStep();
    if (scheduleAgents(fixedDeltaTime))
        m_crowd->update(fixedDeltaTime, nullptr);
    else
        updateInGroups();
    for (Entry& e : m_agents) {
        if (e.advance)
            e.agent->afterStep(fixedDeltaTime, *e.advance);
        else
            e.agent->coast(fixedDeltaTime);
    }
    ++m_step;
}

void NavigationService::dropRemovedAgents()
{
    std::erase_if(m_agents, [this](Entry& e) {
        if (e.agent)
            return false;
        freeSlot(e);  // removed without disabled(): free its seat
        return true;
    });
}

// Sets every agent's advance for this step; true when all advance by the step
// itself, and one update of the whole crowd is the step.
bool NavigationService::scheduleAgents(float fixedDeltaTime)
{
    DetailFocus* focus = DetailFocus::of(*m_scene);
    bool uniform = true;
    for (Entry& e : m_agents) {
        if (e.slot < 0) {
            e.advance = fixedDeltaTime;
            continue;
        }
        const bool far = focus && focus->isFar(e.agent->transform().position());
        e.advance = e.stride.due(far, m_step, fixedDeltaTime, m_farPhasesTaken);
        uniform = uniform && e.advance == fixedDeltaTime;
    }
    return uniform;
}

// One crowd update for each length of time the agents advance by, the longest
// first: the far agents catch up to the present before the near ones step, so
// that a near agent steers round far ones where they are now, not where they
// were two steps ago.
void NavigationService::updateInGroups()
{
    std::vector<float> advances;
    for (const Entry& e : m_agents)
        if (e.advance && std::find(advances.begin(), advances.end(), *e.advance) == advances.end())
            advances.push_back(*e.advance);
    std::sort(advances.begin(), advances.end(), std::greater<>());
    for (float advance : advances)
        updateGroup(advance);
}

// Detour updates every active agent at once; the others of this step are held
// out by a state it skips, not by leaving the active set: left out of that
// they would vanish from the proximity grid, and far agents of the two phases
// would walk through each other. Held as invalid, an agent stays in the grid
// and is a neighbour to those updated, who steer round it as a circle moving
// at its last velocity and are pushed off it; it is neither steered nor moved
// itself, and its path checks, move request and topology timer wait for its
// own update, which counts its own time. A path the queue finishes for it is
// still taken. (Detour would play an off-mesh link's animation on in every
// update, held or not; our meshes have no such links.)
//
// So at the 40 m edge, where a near agent and a far one can meet, each steers
// round the other where that one's last update left it, the far one at most
// a step behind, and each is pushed off the other in its own update only.
//
// The long path searches of the queue and the topology pass (one agent per
// update) are Detour's per update, not per agent: on a step with two updates
// near agents share them only with each other, and get their paths and
// shortcuts no later than they did when the whole town shared one update.
void NavigationService::updateGroup(float advance)
{
    m_parked.clear();
    for (const Entry& e : m_agents) {
        if (e.slot < 0 || e.advance == advance)
            continue;
        dtCrowdAgent* agent = m_crowd->getEditableAgent(e.slot);
        if (agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING) {
            agent->state = DT_CROWDAGENT_STATE_INVALID;
            m_parked.push_back(e.slot);
        }
    }
    m_crowd->update(advance, nullptr);
    for (int slot : m_parked)
        m_crowd->getEditableAgent(slot)->state = DT_CROWDAGENT_STATE_WALKING;
}

void NavigationService::addAgent(NavAgent& agent)
{
    if (entryOf(agent))
        return;
    m_agents.push_back({agent.ref<NavAgent>(), -1, {}, {}});
    if (!m_bakeTried)
        return;  // placed when the mesh is made
    if (m_mesh)
        if (auto p = m_mesh->nearestPoint(agent.transform().position() - Vec3(0, agent.baseOffset, 0),
                                          kSnapHalfExtents))
            place(agent, *p);
}

void NavigationService::removeAgent(NavAgent& agent)
{
    if (Entry* e = entryOf(agent)) {
        freeSlot(*e);
        m_agents.erase(m_agents.begin() + (e - m_agents.data()));
    }
}

bool NavigationService::place(NavAgent& agent, const Vec3& p)
{
    Entry* e = entryOf(agent);
    if (!e || !m_crowd)
        return false;
    freeSlot(*e);
    dtCrowdAgentParams params{};
    agent.fillParameters(params);
    const int slot = m_crowd->addAgent(&p.x, &params);
    if (slot < 0) {
        if (!m_warnedFull)
            Log::warning("the navigation crowd is full; agents beyond " + std::to_string(m_config.maxAgents) +
                             " stand still",
                         agent.object().path());
        m_warnedFull = true;
        return false;
    }
    e->slot = slot;
    agent.enteredCrowd(*this, slot);
    return true;
}

bool NavigationService::nudge(int slot, const Vec3& p)
{
    dtCrowdAgent* agent = m_crowd && slot >= 0 ? m_crowd->getEditableAgent(slot) : nullptr;
    if (!agent || !agent->active || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return false;
    if (!agent->corridor.movePosition(&p.x, &m_mesh->query(), m_crowd->getFilter(0)))
        return false;
    dtVcopy(agent->npos, agent->corridor.getPos());
    agent->boundary.reset();  // its neighbourhood is looked up again from there
    return true;
}

void NavigationService::freeSlot(Entry& entry)
{
    if (entry.slot < 0)
        return;
    if (m_crowd)
        m_crowd->removeAgent(entry.slot);
    entry.slot = -1;
    if (NavAgent* agent = entry.agent.get())
        agent->leftCrowd();
}

NavigationService::Entry* NavigationService::entryOf(const NavAgent& agent)
{
    auto it = std::find_if(m_agents.begin(), m_agents.end(), [&](const Entry& e) { return e.agent.get() == &agent; });
    return it == m_agents.end() ? nullptr : &*it;
}

} // namespace torvel
