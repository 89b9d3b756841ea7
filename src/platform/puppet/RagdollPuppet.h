#pragma once
// An active ragdoll: a physical copy of a humanoid skeleton (one body, collider
// and MuscleCollision per muscle, joints with limits to the muscle above) built
// under this object when started, from the HumanoidRig of `targetRoot`, the
// animated body it follows.
//
// Active mode drives each body toward its bone every physics step: the pin
// pulls its position, the muscle turns it, each by its weight times what the
// behaviours allow; a dead or unpinned puppet is limp and falls. Kinematic mode
// places the bodies on the bones exactly; disabled mode takes them out of the
// world. As far as the pins let go, the physical pose is written back onto the
// animated bones after the animation (lateTick) and the animated pose is put
// back before the next (tick), so a limp puppet is what the player sees.
//
// Joints measure their limits from the pose in which they are built, so the
// muscles are placed in the rig's rest pose whenever they (re)enter the world
// and follow only from the step after.
//
// Hooks: started (build), enabled (after being hidden), physicsTick, tick, lateTick.
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Ref.h"
#include "platform/puppet/FarSettle.h"
#include "platform/puppet/Muscle.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace torvel {

class HumanoidRig;
class MuscleCollision;
class PropSlot;
class PuppetBehaviourBase;
struct Contact;
struct MuscleDef;
struct RigDefinition;

enum class PuppetMode { Active = 0, Kinematic = 1, Disabled = 2 };
enum class PuppetState { Alive = 0, Dead = 1, Frozen = 2 };

class RagdollPuppet final : public Component {
public:
    static constexpr const char* kRightHandSlotName = "RightHandSlot";

    // Designer fields. Mode, state and solver iteration count may also be
    // written at run time; the puppet takes the change before its next step.
    Ref<SceneObject> targetRoot;
    PuppetMode mode = PuppetMode::Active;
    PuppetState state = PuppetState::Alive;
    float pinWeight = 1.0f;
    float muscleWeight = 1.0f;
    float mappingWeight = 1.0f;  // how far a loose puppet's pose shows on the bones
    int solverIterationCount = 6;
    int muscleLayer = -1;  // layer of the muscles; -1 for this object's
    float totalMass = 70.0f;
    bool internalCollisions = false;  // whether the puppet's own muscles collide
    float teleportDistance = 3.0f;    // metres off its bone before a following puppet jumps there
    std::vector<Ref<PuppetBehaviourBase>> behaviours;
    // A pinned, living puppet rests out of the world while no collider on the
    // layers of `wakeLayers` (a layer mask; 0: never rests) is within
    // `wakeDistance` metres of its target: out there the animation alone shows
    // the character, and a town of full ragdolls would cost every step. Death,
    // or being let go, keeps it awake.
    std::int32_t wakeLayers = 0;
    float wakeDistance = 6.0f;

    void setMode(PuppetMode newMode);
    void setSolverIterationCount(int count);
    bool isAlive() const { return state == PuppetState::Alive; }
    // Limp for good: pins and muscles off, behaviours told. A kinematic puppet
    // becomes active, or it could not fall.
    void Kill();
    void Resurrect();
    // Holds the current pose with the bodies made kinematic.
    void Freeze();

    bool isBuilt() const { return m_built; }
    bool isResting() const { return m_resting; }
    const std::vector<Muscle>& muscles() const { return m_muscles; }
    const Muscle* muscle(HumanBodyBones bone) const;
    PropSlot* rightHandSlot() const;
    HumanoidRig* targetRig() const;
    template <class T>
    T* behaviour() const;
    void addBehaviour(PuppetBehaviourBase& behaviour);

    // What the pull uses this step: the weights times the behaviours' factors.
    float effectivePinWeight() const;
    float effectiveMuscleWeight() const;
    // Puts every muscle on its bone, at rest (after a teleport).
    void teleportToTarget();
    // A held prop passes through its holder.
    void ignoreCollisionsWith(SceneObject& object, bool ignore = true);

    // From MuscleCollision.
    void muscleContact(const MuscleCollision& muscle, const Contact& contact);

protected:
    void started() override;
    void enabled() override;
    void physicsTick() override;
    void tick() override;
    void lateTick() override;

private:
    // Building (RagdollPuppetBuild.cpp).
    void build();
    void buildMuscle(const MuscleDef& def, const RigDefinition& rig);
    void addCollider(SceneObject& muscleObject, HumanBodyBones bone, const RigDefinition& rig);
    void addJoint(Muscle& muscle, const MuscleDef& def);
    void buildPropSlot(const RigDefinition& rig);
    int muscleIndex(HumanBodyBones bone) const;
    void placeAtRest();
    void stopMuscles();
    void applyCollisionIgnores();

    // Resting. A resting puppet looks for wakers every few steps, the puppets
    // of a town each on its own step.
    static constexpr int kRestCheckSteps = 8;
    void updateRest();
    bool mayRest() const;
    bool wakerNear(float reach);
    PuppetMode wantedMode() const { return m_resting ? PuppetMode::Disabled : mode; }

    // Following.
    void applyChanges();
    void applyMode();
    void applyState();
    void applyBodyKinematic();
    void follow(float dt);
    void followKinematic();
    Vec3 targetShift(float dt) const;
    void captureTargets();
    void restoreAnimatedPose();
    void mapOntoBones(float weight);

    std::vector<Muscle> m_muscles;
    Ref<HumanoidRig> m_rig;
    Ref<PropSlot> m_rightHand;
    bool m_built = false;
    bool m_settling = false;     // the next step builds the joints: place, do not follow
    bool m_reenter = false;      // back in the world: place at rest first
    bool m_mapped = false;       // the bones hold the puppet's pose, not the animation
    bool m_hasTargets = false;
    bool m_resting = false;
    bool m_onTargetsNext = false;  // just back in the world: take the animated pose next step
    int m_restCheckIn = 0;         // steps to the next look for a waker
    int m_stepsSinceCapture = 0;
    Vec3 m_animatedHipsLocal{0.0f};  // the hips bone's local position, as for the rotations in Muscle
    Vec3 m_mappedHipsLocal{0.0f};
    PuppetMode m_appliedMode = PuppetMode::Active;
    PuppetState m_appliedState = PuppetState::Alive;
    int m_appliedIterations = 0;
    FarSettle m_farSettle;
};

// T derives from PuppetBehaviourBase; include its header where this is used.
template <class T>
T* RagdollPuppet::behaviour() const
{
    for (const auto& b : behaviours)
        if (auto* t = dynamic_cast<T*>(b.get()))
            return t;
    return nullptr;
}

} // namespace torvel
