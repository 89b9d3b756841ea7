#pragma once
// The collision objects in the world on the layers someone asked about, by
// layer. A resting puppet asks every few steps whether any of the player's
// solids is near; in a packed street the broadphase's tree held hundreds of
// persons' volumes around each asker, all visited to find the few of the
// player's. Layers are listed from the first question about them on, and an
// object is listed by the layers of its colliders when it enters the world.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace torvel {

class LayerRoster {
public:
    void entered(btCollisionObject& object);
    void left(const btCollisionObject& object);
    // Its colliders' layers changed while it stayed in the world.
    void relayered(btCollisionObject& object);
    // Lists the mask's layers from now on; `world` holds every object in it.
    void watch(std::uint32_t mask, const btAlignedObjectArray<btCollisionObject*>& world);

    // The objects listed on the layer; an object on several is on each list.
    const std::vector<btCollisionObject*>& on(int layer) const { return m_onLayer[static_cast<std::size_t>(layer)]; }

private:
    void list(btCollisionObject& object, std::uint32_t layers);

    std::uint32_t m_watched = 0;
    std::array<std::vector<btCollisionObject*>, 32> m_onLayer;
    std::unordered_map<const btCollisionObject*, std::uint32_t> m_listedOn;  // the layers each is listed on
};

} // namespace torvel
