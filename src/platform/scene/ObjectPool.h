#pragma once
// Makes copies of template objects at a place and takes them back. A copy given
// back is hidden at once and kept for the next spawn of the same template; any
// other object given back is removed.
#include "platform/scene/Scene.h"

#include <map>
#include <vector>

namespace torvel {

class ObjectPool final : public SceneService {
public:
    static ObjectPool& of(Scene& scene);

    SceneObject& spawn(SceneObject& templateObject, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);
    void giveBack(SceneObject& object);
    std::size_t idleCount(const SceneObject& templateObject) const;

private:
    struct Pooled {
        std::weak_ptr<SceneObject> templateObject;
        bool idle = false;
    };
    void objectRemoved(SceneObject& object) override;

    std::map<const SceneObject*, Pooled> m_copies;  // keyed by copy; dropped as soon as a copy is removed
};

} // namespace torvel
