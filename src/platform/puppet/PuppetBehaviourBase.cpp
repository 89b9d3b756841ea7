/*
 * Ties a behaviour to its puppet when it starts: a reference already set wins, then a search
 * upward, then one down from the root; with no puppet found it joins none.
 */
#include "platform/puppet/PuppetBehaviourBase.h"

#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredPuppetBehaviourBase = ComponentType<PuppetBehaviourBase>("PuppetBehaviourBase")
                            .field("puppet", &PuppetBehaviourBase::puppet);

} // namespace

void PuppetBehaviourBase::started()
{
    if (!puppet) {
        RagdollPuppet* found = object().getComponentInParent<RagdollPuppet>();
        if (!found)
            found = object().root()->getComponentInChildren<RagdollPuppet>(true);
        if (found)
            puppet = found->ref<RagdollPuppet>();
    }
    // The puppet's own start may list this behaviour too; addBehaviour skips one already there, so
    // the order does not matter.
    if (RagdollPuppet* p = puppet.get())
        p->addBehaviour(*this);
}

} // namespace torvel
