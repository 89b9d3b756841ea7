#pragma once
// Placement of a scene object: local position, rotation and scale under its
// parent, and the world placement derived from the parent chain. Children are
// kept in order. Parent and child links are observers: the scene owns objects
// and unlinks them before they go.
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace torvel {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& object() const { return *m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& worldPosition);
    void setRotation(const Quat& worldRotation);
    void setPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Mat4 localToWorld() const;

    Transform* parent() const;
    SceneObject* parentObject() const { return m_parent; }
    // Keeps the world placement when keepWorld is true, as a designer expects
    // when dragging an object under another.
    void setParent(SceneObject* parent, bool keepWorld = true);
    std::size_t childCount() const { return m_children.size(); }
    Transform* child(std::size_t index) const;
    const std::vector<SceneObject*>& children() const { return m_children; }
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

    // Rises on every change of this placement or of a parent link, so that
    // systems mirroring placements (physics) can see that game code moved it.
    std::uint64_t version() const { return m_version; }

private:
    friend class Scene;
    void detachChild(SceneObject& child);
    void touch();

    SceneObject* m_owner;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    std::uint64_t m_version = 0;
};

} // namespace torvel
