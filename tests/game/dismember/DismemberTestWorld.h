/*
 * Supplies the fixture that the dismember tests derive from. makePerson() comes first: it builds
 * the character, wires the manager, hooks the counters to its events and runs a frame so that the
 * puppet exists. Only then can limbs be added and bones or muscles looked up, since those helpers
 * dereference the person without a check. Further helpers find severed copies and count the
 * segments still shown.
 */
#pragma once
// A character of the puppet rig with drawn segments, a DismemberManager on its
// root and limbs added on chosen muscles, on the ground box of the puppet
// tests; and counters of the manager's events.
#include "game/dismember/DismemberManager.h"
#include "game/dismember/GenericDismembering.h"
#include "game/dismember/LimbCopy.h"
#include "platform/anim/BodySegment.h"
#include "platform/physics/Collider.h"
#include "platform/puppet/PuppetTestWorld.h"

#include <functional>
#include <vector>

namespace torvel::test {

struct DismemberCounts {
    int damage = 0;
    int die = 0;
    int cripple = 0;
    // Parts in the order in which their loss was reported.
    std::vector<DAMAGETYPE> dismembered;
};

struct LimbOptions {
    DAMAGETYPE part = DAMAGETYPE::ARM;
    float initialHealth = 5.0f;
    float dmgMultiplier = 1.0f;
    bool dieOnDismember = false;
    bool cantDie = false;
};

class DismemberTestWorld : public testing_puppet::PuppetTestWorld {
protected:
    // The character with its manager; `setUp` sets the manager's fields
    // before it is created. One frame builds the puppet.
    void makePerson(const std::function<void(DismemberManager&)>& setUp = {})
    {
        person = character("Taro");
        person.rig->showBody = true;
        person.rig->build();
        // Inactive while the manager is added and `setUp` runs, so that the manager first becomes
        // active with its final fields.
        person.root->setActive(false);
        manager = &person.root->addComponent<DismemberManager>();
        if (setUp)
            setUp(*manager);
        person.root->setActive(true);
        // The listeners hold `this` and the counters are not reset, so a second person in the same
        // test would add to the same counts.
        manager->OnDamage.addListener([this](float) { ++counts.damage; });
        manager->OnDie.addListener([this] { ++counts.die; });
        manager->OnCripple.addListener([this] { ++counts.cripple; });
        manager->OnDismember.addListener([this](DAMAGETYPE part) { counts.dismembered.push_back(part); });
        frames(1);
    }

    // Needs the puppet built, because the limb goes on the muscle's object. That object is
    // inactive while the fields are set, so the limb starts with the options given and not with
    // its defaults.
    GenericDismembering& addLimb(HumanBodyBones bone, const LimbOptions& o)
    {
        SceneObject& muscle = *person.puppet->muscle(bone)->object;
        muscle.setActive(false);
        auto& limb = muscle.addComponent<GenericDismembering>();
        limb.bodyPart = o.part;
        limb.initialHealth = o.initialHealth;
        limb.dmgMultiplier = o.dmgMultiplier;
        limb.dieOnDismember = o.dieOnDismember;
        limb.cantDie = o.cantDie;
        muscle.setActive(true);
        return limb;
    }

    // Looks only at the scene's root objects and skips those already marked as removed that may
    // still be listed.
    std::vector<SceneObject*> severedCopies() const
    {
        std::vector<SceneObject*> found;
        for (SceneObject* o : scene.roots())
            if (o->name() == LimbCopy::kContainerName && !o->isRemoved())
                found.push_back(o);
        return found;
    }

    static int shownSegmentsUnder(SceneObject& bone)
    {
        int n = 0;
        // Hidden segments are visited too, and each is judged by its own active flag, so an
        // inactive ancestor does not lower the count.
        for (BodySegment* s : bone.getComponentsInChildren<BodySegment>(true))
            n += s->object().activeSelf() ? 1 : 0;
        return n;
    }

    // The bone must exist in the rig, and for the two helpers below it must also have a muscle.
    SceneObject& rigBone(HumanBodyBones bone) const { return *person.rig->boneObject(bone); }
    Collider& muscleCollider(HumanBodyBones bone) const { return *person.puppet->muscle(bone)->collider; }
    float muscleMass(HumanBodyBones bone) const { return person.puppet->muscle(bone)->body->mass; }

    testing_puppet::Character person;
    DismemberManager* manager = nullptr;
    DismemberCounts counts;
};

} // namespace torvel::test
