/*
 * Checks the prop slot in a puppet's right hand: taking one prop, carrying it, and giving it back
 * to physics and to its former parent. A listener on each bat keeps the attached and dropped
 * messages as text, so a test can check their order and sender afterwards. The puppet is stepped
 * for two frames before its slot is fetched. The bats are ordinary rigid bodies that fall when not
 * held.
 */
#include "PuppetTestWorld.h"

#include "platform/puppet/PropSlot.h"
#include "platform/puppet/PuppetMessages.h"
#include "platform/scene/ComponentType.h"

namespace torvel::testing_puppet {
namespace {

// Notes the slot messages a prop hears.
class PropListener final : public Component {
public:
    std::vector<std::string> heard;
    void Attached(const Args& args) { heard.push_back(note("attached", args)); }
    void Dropped(const Args& args) { heard.push_back(note("dropped", args)); }

private:
    // With no arguments, or no object behind the first one, the sender is noted as "?" instead of
    // being dereferenced.
    static std::string note(const std::string& what, const Args& args)
    {
        const auto* slot = args.empty() ? nullptr : args[0].as<Ref<SceneObject>>();
        return what + " by " + (slot && *slot ? (*slot)->name() : std::string("?"));
    }
};

// Static initialisation binds both message names to the listener's methods before the tests run.
const auto kListenerType = ComponentType<PropListener>("PuppetTestPropListener")
                               .operation(PuppetMessages::kPropAttached, &PropListener::Attached)
                               .operation(PuppetMessages::kPropDropped, &PropListener::Dropped);

class PropSlotTest : public PuppetTestWorld {
protected:
    SceneObject& bat(const Vec3& at)
    {
        SceneObject& o = scene.createObject("Bat");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = {0.06f, 0.7f, 0.06f};
        o.addComponent<RigidBody>().mass = 1.0f;
        o.addComponent<PropListener>();
        return o;
    }
};

TEST_F(PropSlotTest, HoldsOnePropInTheHandAndDropsItAtOnce)
{
    const Character c = character();
    frames(2);
    PropSlot* slot = c.puppet->rightHandSlot();
    ASSERT_NE(slot, nullptr);
    SceneObject& held = bat({2, 0.5f, 0});
    SceneObject& other = bat({-2, 0.5f, 0});

    ASSERT_TRUE(slot->attach(held));
    EXPECT_FALSE(slot->attach(other));  // one at a time
    seconds(1.0f);
    EXPECT_EQ(slot->currentProp.get(), &held);
    EXPECT_LT(glm::length(held.transform().position() - slot->transform().position()), 1e-3f);
    EXPECT_GT(held.transform().position().y, 0.8f);  // up in the hand, not on the ground

    slot->drop();
    EXPECT_FALSE(slot->isHolding());
    EXPECT_EQ(held.transform().parentObject(), nullptr);
    EXPECT_FALSE(held.getComponent<RigidBody>()->isKinematic);
    // Taken after the release but before the next step, so the check below shows whether the hand
    // moved once the weight was gone.
    const float handHeight = slot->transform().position().y;
    seconds(1.0f);
    // Standing upright, the 0.7 m bat has its centre at 0.35 m, just under the limit.
    EXPECT_LT(held.transform().position().y, 0.4f);  // fell, and stands on its end
    EXPECT_NEAR(slot->transform().position().y, handHeight, 0.02f);
    EXPECT_EQ(held.getComponent<PropListener>()->heard,
              (std::vector<std::string>{"attached by RightHandSlot", "dropped by RightHandSlot"}));
    EXPECT_TRUE(other.getComponent<PropListener>()->heard.empty());
}

TEST_F(PropSlotTest, ADroppedPropGoesBackUnderItsFormerParent)
{
    const Character c = character();
    frames(2);
    SceneObject& stash = scene.createObject("Stash");
    SceneObject& held = bat({1, 0.5f, 0});
    // Parented before attach, because the slot has to return the prop to the parent it had at that
    // moment.
    held.transform().setParent(&stash);
    PropSlot& slot = *c.puppet->rightHandSlot();
    slot.attach(held);
    frames(3);
    slot.drop();
    EXPECT_EQ(held.transform().parentObject(), &stash);
    slot.drop();  // empty: nothing happens
    // One attach and one drop; a message from the empty drop would make three.
    EXPECT_EQ(held.getComponent<PropListener>()->heard.size(), 2u);
}

TEST_F(PropSlotTest, APropRemovedWhileHeldEmptiesTheSlot)
{
    const Character c = character();
    frames(2);
    PropSlot& slot = *c.puppet->rightHandSlot();
    SceneObject& held = bat({1, 0.5f, 0});
    slot.attach(held);
    scene.remove(held);
    frames(1);
    EXPECT_FALSE(slot.isHolding());
    // A slot still counting the removed bat would refuse this one.
    EXPECT_TRUE(slot.attach(bat({1, 0.5f, 0})));
}

} // namespace
} // namespace torvel::testing_puppet
