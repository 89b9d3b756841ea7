/*
 * Ties a component to a TreeInstance: the asset is checked when the component is loaded, turned
 * into an instance on start, and ticked with the time that m_detail lets through. m_status holds
 * the last result and decides whether the next tick continues, restarts or does nothing.
 */
#include "platform/ai/BehaviourTreeTask.h"

#include "platform/ai/TreeAssets.h"
#include "platform/ai/TreeCheck.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

const auto registeredBehaviourTreeTask = ComponentType<BehaviourTreeTask>("BehaviourTreeTask")
                            .field("tree", &BehaviourTreeTask::tree)
                            .field("restartOnComplete", &BehaviourTreeTask::restartOnComplete)
                            .operation("RestartTree", &BehaviourTreeTask::RestartTree);

} // namespace

void BehaviourTreeTask::loaded()
{
    // A LoadError is let through here, unlike in started, so that the load itself fails.
    if (!tree.empty())
        TreeCheck::check(*TreeAssets::get(tree), object());
}

void BehaviourTreeTask::started()
{
    // A tree given by setTree before the start wins over the named one.
    if (m_instance || tree.empty())
        return;
    try {
        setTree(TreeAssets::get(tree));
    } catch (const LoadError& e) {
        Log::error(e.what(), object().path());
    }
}

void BehaviourTreeTask::tick()
{
    if (!m_instance)
        return;
    const std::optional<float> elapsed = m_detail.due(scene(), scene().clock().deltaTime());
    if (!elapsed)
        return;
    if (m_status != TaskStatus::Running) {
        if (!restartOnComplete)
            return;
        // The reset and the first tick of the new run share one frame; the finished status stands
        // until then.
        m_instance->reset();
    }
    m_status = m_instance->tick(*elapsed);
}

void BehaviourTreeTask::setTree(std::shared_ptr<const BehaviourTree> asset)
{
    m_instance.reset();
    m_status = TaskStatus::Running;
    if (asset)
        m_instance.emplace(std::move(asset), object());
}

void BehaviourTreeTask::RestartTree()
{
    if (!m_instance)
        return;
    m_instance->reset();
    m_status = TaskStatus::Running;
}

} // namespace torvel
