/*
 * Stores each placement as local values and derives the world ones on demand by walking the parent
 * links, so nothing is cached and a moved parent shows in its children at the next read. The world
 * setters convert back through the parent and store only local values. A change raises the version
 * of this transform alone; the versions of its descendants stay as they are. setParent() keeps the
 * parent link and the parent's child list in step, and tells the scene once both are settled.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace torvel {

void Transform::touch() { ++m_version; }

void Transform::setLocalPosition(const Vec3& p)
{
    m_localPosition = p;
    touch();
}

void Transform::setLocalRotation(const Quat& q)
{
    // Rotations are multiplied down the chain, so each is kept at unit length to stop rounding
    // from building up into a stretch.
    m_localRotation = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(const Vec3& s)
{
    m_localScale = s;
    touch();
}

Transform* Transform::parent() const { return m_parent ? &m_parent->transform() : nullptr; }

namespace {

struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// One walk up the chain. Asking a parent for its position, rotation and scale
// one by one walked it three times at every level, so a hand bone ten levels
// down cost some fifty visits; the products are the same, in the same order.
WorldPlacement worldPlacement(const Transform& t)
{
    const Transform* parent = t.parent();
    if (!parent)
        return {t.localPosition(), t.localRotation(), t.localScale()};
    const WorldPlacement p = worldPlacement(*parent);
    // Scale first, then rotate, then move. An unrotated parent at x = 10 with scale 2 puts a child
    // at local x = 1 at 10 + 2 * 1 = 12.
    return {p.position + p.rotation * (p.scale * t.localPosition()), p.rotation * t.localRotation(),
            p.scale * t.localScale()};
}

} // namespace

Vec3 Transform::position() const
{
    if (!m_parent)
        return m_localPosition;
    return m_parent->transform().transformPoint(m_localPosition);
}

Quat Transform::rotation() const
{
    if (!m_parent)
        return m_localRotation;
    return m_parent->transform().rotation() * m_localRotation;
}

Vec3 Transform::lossyScale() const
{
    if (!m_parent)
        return m_localScale;
    // A product per axis that leaves rotation out, so under a turned parent with uneven scale it
    // only approximates the real shape.
    return m_parent->transform().lossyScale() * m_localScale;
}

Vec3 Transform::transformPoint(const Vec3& local) const
{
    const WorldPlacement p = worldPlacement(*this);
    return p.position + p.rotation * (p.scale * local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const
{
    const WorldPlacement p = worldPlacement(*this);
    const Vec3 scale = p.scale;
    // Undoes transformPoint() in reverse order: the move, then the rotation, then the scale.
    const Vec3 unrotated = glm::inverse(p.rotation) * (world - p.position);
    // An axis scaled to zero has lost its coordinate; 0 is given for it instead of an infinity or
    // NaN that would spread into stored positions.
    auto safeDivide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDivide(unrotated.x, scale.x), safeDivide(unrotated.y, scale.y), safeDivide(unrotated.z, scale.z)};
}

Mat4 Transform::localToWorld() const
{
    const WorldPlacement p = worldPlacement(*this);
    Mat4 m = glm::translate(Mat4(1.0f), p.position) * glm::toMat4(p.rotation);
    return glm::scale(m, p.scale);
}

void Transform::setPosition(const Vec3& worldPosition)
{
    m_localPosition = m_parent ? m_parent->transform().inverseTransformPoint(worldPosition) : worldPosition;
    touch();
}

void Transform::setRotation(const Quat& worldRotation)
{
    // rotation() is parent * local, so the local part is the parent's inverse times the world
    // rotation, in that order.
    const Quat local = m_parent ? glm::inverse(m_parent->transform().rotation()) * worldRotation : worldRotation;
    m_localRotation = glm::normalize(local);
    touch();
}

void Transform::setPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation)
{
    setPosition(worldPosition);
    setRotation(worldRotation);
}

void Transform::setParent(SceneObject* parent, bool keepWorld)
{
    if (parent == m_parent)
        return;
    // isChildOf() starts at the parent and does not count the transform itself, hence the separate
    // test against the owner.
    if (parent && (parent == m_owner || parent->transform().isChildOf(*this)))
        return;  // a loop would make the hierarchy endless; refused
    // Read before relinking, because all three are computed through the parent link that is about
    // to change.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    SceneObject* oldParent = m_parent;
    if (m_parent)
        m_parent->transform().detachChild(*m_owner);
    m_parent = parent;
    // The object becomes the last sibling under its new parent.
    if (parent)
        parent->transform().m_children.push_back(m_owner);
    if (keepWorld) {
        // The new parent must already be linked here, as the world setters convert through it.
        setPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5, which multiplies back to 2.
        m_localScale = worldScale / glm::max(parentScale, Vec3(1e-6f));
    }
    touch();
    m_owner->scene().objectCreatedUnder(*m_owner, oldParent);
}

// Changes only this child list, keeping the order of the rest; the child's own parent link is left
// to the caller.
void Transform::detachChild(SceneObject& child)
{
    auto it = std::find(m_children.begin(), m_children.end(), &child);
    if (it != m_children.end())
        m_children.erase(it);
}

Transform* Transform::child(std::size_t index) const
{
    return index < m_children.size() ? &m_children[index]->transform() : nullptr;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->m_parent)
        t = &t->m_parent->transform();
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const
{
    for (SceneObject* p = m_parent; p; p = p->transform().m_parent)
        if (&p->transform() == &ancestor)
            return true;
    return false;
}

// Found by a linear search of the parent's list; an object without a parent gives 0.
std::size_t Transform::siblingIndex() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->transform().m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), m_owner) - siblings.begin());
}

} // namespace torvel
