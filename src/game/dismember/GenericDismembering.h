#pragma once
// One severable limb: its own small health pool and body part, on the object
// that is struck for it. Every blow lowers the limb's health and, times
// dmgMultiplier, the DismemberManager's; a blow that may dismember and takes
// the limb to zero severs it: its drawn segments and those of everything below
// it become one loose physical copy (LimbCopy) pushed by the blow, its
// colliders go off so it takes no further hits, and the manager is told.
//
// On the puppet rig the limb sits on a RagdollPuppet muscle: the colliders and
// bodies are those of its muscle and of the muscles below it on the skeleton,
// the segments those drawn under its bone of the animated body, and the bone
// is where the blood comes out. Elsewhere the limb is its own object and the
// objects under it, drawn by the `mesh` of each limb. Parts are gathered when
// started, or at the first blow, since the puppet builds its muscles when it
// starts. Receives "ApplyDamage" (a number). Writes "limbSevered" to the
// gameplay trace. Uses started.
#include "game/dismember/DismemberTypes.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class Collider;
class DismemberManager;
class RigidBody;

class GenericDismembering final : public Component {
public:
    static constexpr const char* kNoManagerError = "You need to add the DismemberManager script to the root object (";
    static constexpr const char* kNoMeshError = "No mesh assigned to bone, but it's set to dismember";

    // Designer fields.
    Ref<SceneObject> mesh;  // on the puppet rig: the bone's segment when empty
    float initialHealth = 5.0f;
    DAMAGETYPE bodyPart = DAMAGETYPE::ARM;
    bool dieOnDismember = true;
    bool cantDie = false;
    bool createLimbOnDismember = true;
    float dmgMultiplier = 1.0f;
    Ref<DismemberManager> manager;

    // State.
    float health = 0.0f;
    std::vector<Ref<RigidBody>> rbs;
    std::vector<Ref<Collider>> cols;
    std::vector<Ref<SceneObject>> meshes;  // objects drawn by a BodySegment or a MeshRenderer
    float mass = 0.0f;

    void Damage(float amount, const Vec3& force, bool canDismember);
    void Damage(float amount, bool canDismember);
    void ApplyDamage(float amount);
    // Severs the limb now; the body of its loose copy, or nothing.
    RigidBody* LimbDie();
    void DoRespawn();

    bool isSevered() const { return m_severed; }
    // The object the limb hangs from: its bone of the animated body on the
    // puppet rig, else its own object.
    SceneObject& Bone();

    // The limb a blow at `point` on `struck` reaches: the one on the struck
    // object; for a character's body volume, the limb of the puppet muscle
    // nearest the point, when that is a limb still on. Severed limbs take no hits.
    static GenericDismembering* LimbAt(SceneObject& struck, const Vec3& point);

protected:
    void created() override;
    void started() override;

private:
    void Gather();
    void GatherOnPuppet(SceneObject& bone);
    void GatherBelow();
    void AddBodiesOf(SceneObject& object, bool withChildren);
    void FindManager();
    void Cripple();
    void TraceSevered();

    Ref<SceneObject> m_bone;
    std::vector<Ref<GenericDismembering>> m_below;  // limbs that come off with this one
    bool m_gathered = false;
    bool m_severed = false;
};

} // namespace torvel
