/*
 * Files collision objects under each watched layer that their proxy's layer bits name. m_watched
 * limits what entered lists, and watch catches up on objects already in the world when a layer is
 * added. m_listedOn remembers each object's layers, so left can find its lists without asking the
 * proxy.
 */
#include "platform/physics/LayerRoster.h"

#include "platform/physics/PhysicsProxy.h"

#include <algorithm>

namespace torvel {

namespace {

std::uint32_t layersOf(const btCollisionObject& object)
{
    const auto* proxy = static_cast<const PhysicsProxy*>(object.getUserPointer());
    return proxy ? proxy->layerBits : 0;
}

} // namespace

void LayerRoster::entered(btCollisionObject& object) { list(object, layersOf(object) & m_watched); }

void LayerRoster::list(btCollisionObject& object, std::uint32_t layers)
{
    if (layers == 0)
        return;
    std::uint32_t& listed = m_listedOn[&object];
    for (int layer = 0; layer < 32; ++layer) {
        const std::uint32_t bit = 1u << layer;
        // Bits already listed are skipped, so an object is on a layer's list once at most.
        if ((layers & bit) && !(listed & bit))
            m_onLayer[static_cast<std::size_t>(layer)].push_back(&object);
    }
    listed |= layers;
}

void LayerRoster::left(const btCollisionObject& object)
{
    const auto it = m_listedOn.find(&object);
    if (it == m_listedOn.end())
        return;
    for (int layer = 0; layer < 32; ++layer)
        if (it->second & (1u << layer)) {
            std::vector<btCollisionObject*>& listed = m_onLayer[static_cast<std::size_t>(layer)];
            if (const auto at = std::find(listed.begin(), listed.end(), &object); at != listed.end()) {
                *at = listed.back();
                listed.pop_back();
            }
        }
    m_listedOn.erase(it);
}

void LayerRoster::relayered(btCollisionObject& object)
{
    // Must come first: list only adds layers, so old ones would otherwise stay.
    left(object);
    entered(object);
}

void LayerRoster::watch(std::uint32_t mask, const btAlignedObjectArray<btCollisionObject*>& world)
{
    // Only new layers need the walk over the world: with 0b0011 watched, a mask of 0b0110 adds
    // 0b0100.
    const std::uint32_t added = mask & ~m_watched;
    if (added == 0)
        return;
    m_watched |= added;
    for (int i = 0; i < world.size(); ++i)
        list(*world[i], layersOf(*world[i]) & added);
}

} // namespace torvel
