/*
 * Holds one prop at a time by parenting it to the slot's object. Attaching records the prop's
 * former parent and kinematic state and makes its body kinematic; dropping puts both back and
 * hands over the hand's velocity. Each change is announced by a message to the prop first and then
 * by the optional callback.
 */
#include "platform/puppet/PropSlot.h"

#include "platform/physics/RigidBody.h"
#include "platform/puppet/PuppetMessages.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredPropSlot = ComponentType<PropSlot>("PropSlot")
                            .field("currentProp", &PropSlot::currentProp)
                            .field("gripPosition", &PropSlot::gripPosition)
                            .field("gripRotation", &PropSlot::gripRotation)
                            .operation("Drop", &PropSlot::drop);

} // namespace

void PropSlot::started()
{
    // A prop named in the scene is only a wish until it is taken.
    if (SceneObject* prop = currentProp.get()) {
        // Cleared before the attempt, so a refused attach leaves the slot empty rather than naming
        // a prop it never took.
        currentProp.reset();
        attach(*prop);
    }
}

bool PropSlot::attach(SceneObject& prop)
{
    // Besides a second prop, this refuses the slot itself and any object above it, which would
    // make a loop in the hierarchy.
    if (isHolding() || &prop == &object() || object().transform().isChildOf(prop.transform()))
        return false;
    take(prop);
    currentProp = prop.ref();
    prop.sendMessage(PuppetMessages::kPropAttached, {Value(object().ref())});
    if (onAttached)
        onAttached(prop);
    return true;
}

void PropSlot::take(SceneObject& prop)
{
    // The parent must be read before setParent below replaces it.
    SceneObject* parent = prop.transform().parentObject();
    m_formerParent = parent ? parent->ref() : Ref<SceneObject>();
    m_hadParent = parent != nullptr;
    if (RigidBody* body = prop.getComponent<RigidBody>()) {
        // Remembered so that drop leaves a prop that was kinematic from the start kinematic, and
        // gives it no velocity.
        m_wasKinematic = body->isKinematic;
        body->setKinematic(true);
    }
    prop.transform().setParent(&object(), false);
    prop.transform().setLocalPosition(gripPosition);
    prop.transform().setLocalRotation(gripRotation);
    if (RagdollPuppet* puppet = object().getComponentInParent<RagdollPuppet>())
        puppet->ignoreCollisionsWith(prop);
}

void PropSlot::drop()
{
    // A prop destroyed while held comes back null: the slot is emptied and nobody is told.
    SceneObject* prop = currentProp.get();
    currentProp.reset();
    if (!prop)
        return;
    const RigidBody* hand = object().getComponentInParent<RigidBody>();
    // Taken at the slot's position, so a swinging arm's spin counts and the prop flies on as it
    // was moving.
    const Vec3 handVelocity = hand ? hand->pointVelocity(transform().position()) : Vec3(0.0f);
    // A former parent that has gone since leaves the prop at the top of the scene.
    SceneObject* parent = m_hadParent ? m_formerParent.get() : nullptr;
    prop->transform().setParent(parent, true);
    if (RigidBody* body = prop->getComponent<RigidBody>()) {
        body->setKinematic(m_wasKinematic);
        if (!m_wasKinematic)
            body->setVelocity(handVelocity);
    }
    // Forgotten before the message and callback, so a handler that attaches another prop at once
    // keeps the parent recorded for it.
    m_formerParent.reset();
    prop->sendMessage(PuppetMessages::kPropDropped, {Value(object().ref())});
    if (onDropped)
        onDropped(*prop);
}

} // namespace torvel
