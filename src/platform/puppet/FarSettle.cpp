/*
 * Times how long a whole set of muscles has been still and, if the hips are far from the detail
 * focus, puts all the bodies to sleep together. One moving body restarts the count.
 */
#include "platform/puppet/FarSettle.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/DetailFocus.h"
#include "platform/scene/SceneObject.h"

namespace torvel {

void FarSettle::step(const Scene& scene, const std::vector<Muscle>& muscles, float dt)
{
    if (!allStill(muscles)) {
        m_stillFor = 0.0f;
        return;
    }
    m_stillFor += dt;
    // Near the focus the count keeps running, so a long-still puppet sleeps on the first step that
    // finds it far.
    if (m_stillFor < kStillSeconds || !isFar(scene, muscles))
        return;
    for (const Muscle& m : muscles)
        m.body->sleep();
    m_stillFor = 0.0f;
}

bool FarSettle::allStill(const std::vector<Muscle>& muscles)
{
    if (muscles.empty())
        return false;
    for (const Muscle& m : muscles) {
        const RigidBody* body = m.body.get();
        // A body already asleep also fails the test, which stops step from putting a sleeping
        // puppet to sleep again.
        if (!body || body->movesKinematically() || body->isSleeping())
            return false;
        const Vec3 v = body->velocity();
        const Vec3 w = body->angularVelocity();
        if (glm::dot(v, v) >= body->sleepSpeed * body->sleepSpeed ||
            glm::dot(w, w) >= body->sleepAngularSpeed * body->sleepAngularSpeed)
            return false;
    }
    return true;
}

bool FarSettle::isFar(const Scene& scene, const std::vector<Muscle>& muscles)
{
    // The front muscle exists because step calls this only after allStill has refused an empty
    // list.
    const RigidBody* hips = muscles.front().body.get();
    return hips && DetailFocus::isFar(scene, hips->object().transform().position());
}

} // namespace torvel
