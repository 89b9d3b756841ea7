/*
 * Turns a call of Shooting into a flying, armed shot. started looks up the AudioSource on the same
 * object once, and Shooting reuses that reference each time. A launch needs both the template and
 * the launch point; the shot's body, its attack volume and the audio source are optional, and a
 * missing one skips its own step alone.
 */
#include "game/combat/Shooter.h"

#include "game/combat/AttackBase.h"
#include "game/combat/ShotTrace.h"
#include "game/frame/PooledCopy.h"
#include "game/frame/TracedSound.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace torvel {
namespace {

const auto registeredShooter = ComponentType<Shooter>("Shooter")
                                   .field("shootPoint", &Shooter::shootPoint)
                                   .field("shootablePrefab", &Shooter::shootablePrefab)
                                   .field("shootSound", &Shooter::shootSound)
                                   .field("shootableSpeed", &Shooter::shootableSpeed)
                                   .operation("Shooting", &Shooter::Shooting);

} // namespace

void Shooter::started()
{
    if (AudioSource* audio = object().getComponent<AudioSource>())
        m_audio = audio->ref<AudioSource>();
}

// The shot flies along the character's facing, not the launch point's: a
// hand bone turns with every frame of the throw.
void Shooter::Shooting()
{
    // Without either reference the call ends before a copy is made, so there is no trace entry and
    // no sound.
    SceneObject* prefab = shootablePrefab.get();
    const SceneObject* point = shootPoint.get();
    if (!prefab || !point)
        return;
    const Vec3 at = point->transform().position();
    SceneObject& shot = PooledCopy::make(*prefab, at, kIdentityRotation, kShotSeconds);
    if (RigidBody* body = shot.getComponent<RigidBody>())
        body->setVelocity(transform().forward() * shootableSpeed);
    // The trace reads the shot's own position, so it has to follow the placing of the copy.
    ShotTrace::launched(object(), shot);
    if (AttackBase* volume = shot.getComponent<AttackBase>())
        volume->Shoot();
    if (AudioSource* audio = m_audio.get())
        TracedSound::playOneShot(*audio, shootSound);
}

} // namespace torvel
