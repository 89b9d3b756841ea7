#pragma once
// The touching pairs of colliders after a step, each with its points, the
// relative velocity where they met and the impulse the solver applied, seen
// from the side of the lower collider id and kept in key order.
// The town has hundreds of touching pairs a step and hears few of them; the
// buffers are kept from step to step, so gathering them allocates nothing
// once they have grown.
#include "platform/core/Math.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PairTracker.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace torvel {

class TouchingContacts {
public:
    struct Pair {
        PairTracker::Key key = 0;
        std::uint32_t firstPoint = 0;
        std::uint32_t pointCount = 0;
        Vec3 relativeVelocity{0.0f};
        Vec3 impulse{0.0f};
    };
    // The velocity of a proxy's body at a world point, as the step started.
    using VelocityAt = std::function<btVector3(std::uint32_t bodyId, const btVector3& point)>;

    // Replaces what was gathered with the touching points of the dispatcher's
    // manifolds now.
    void gather(const btDispatcher& dispatcher, const VelocityAt& velocityAt);

    // Sorted, unique.
    std::vector<PairTracker::Key> keys() const;
    // Null when the pair does not touch.
    const Pair* find(PairTracker::Key key) const;
    std::span<const ContactPoint> pointsOf(const Pair& pair) const
    {
        return {m_points.data() + pair.firstPoint, pair.pointCount};
    }

private:
    // One touching point, in the order the manifolds hold them; kept only
    // while gathering.
    struct Found {
        PairTracker::Key key;
        std::uint32_t order;
        std::uint32_t point;
        const btPersistentManifold* manifold;
        bool lowIs0;
    };
    void collectPoints(const btDispatcher& dispatcher);
    void groupByPair(const VelocityAt& velocityAt);

    std::vector<Found> m_found;
    std::vector<Pair> m_pairs;
    std::vector<ContactPoint> m_points;
};

} // namespace torvel
