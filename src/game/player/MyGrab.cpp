/*
 * Turns trigger entries into a grab candidate and a button press into a hold on that candidate.
 * zoneEntered records who came in and keeps them only if CanGrab agrees; tick then shows the
 * prompt and calls Grab or Release. The candidate (m_nowGrabTarget and its collider) is separate
 * from the hold (joint, otherCollider, otherPuppet), so losing the candidate does not disturb a
 * hold. Grab changes mass, solver count, collision and walking speed, and Release must undo each
 * of them.
 */
#include "game/player/MyGrab.h"

#include "game/combat/HealthManager.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/people/PersonIndividualManager.h"
#include "game/player/MyController.h"
#include "platform/input/KeyboardKeys.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {

const auto registeredMyGrab = ComponentType<MyGrab>("MyGrab")
                                  .field("ragdollPuppet", &MyGrab::ragdollPuppet)
                                  .field("userControl", &MyGrab::userControl)
                                  .layerField("grabLayer", &MyGrab::grabLayer)
                                  .field("textInfo", &MyGrab::textInfo)
                                  .field("GrabPoint", &MyGrab::GrabPoint)
                                  .operation("CanGrab", &MyGrab::CanGrab)
                                  .operation("Grab", &MyGrab::Grab)
                                  .operation("Release", &MyGrab::Release);

const Vec3 kGrabJointAnchor{-0.35f, 0.0f, 0.0f};  // in GrabPoint's own frame

// ShowPrompt calls this on each tick, so the text is set only when it differs. With no candidate
// the wanted text is empty, which also erases whatever other code has put on that line.
void writeGrabPrompt(const Ref<UiText>& line, std::string text)
{
    if (UiText* t = line.get(); t && t->text != text)
        t->setText(std::move(text));
}

} // namespace

void MyGrab::started()
{
    if (RigidBody* body = object().getComponent<RigidBody>())
        r = body->ref<RigidBody>();
    // Prefers a solid collider: the first one found is kept until a non-trigger replaces a
    // trigger. For trigger, solid A, solid B the result is A; with triggers only, the first
    // trigger stays. Grab later switches off collision between this collider and the held part.
    Collider* solid = nullptr;
    for (Collider* own : object().getComponents<Collider>())
        if (!solid || (solid->isTrigger && !own->isTrigger))
            solid = own;
    if (solid)
        c = solid->ref<Collider>();
    if (!textInfo)
        if (SceneObject* line = scene().findPath(kTextInfoPath))
            if (UiText* text = line->getComponent<UiText>())
                textInfo = text->ref<UiText>();
    // Reported after the lookup by path, so textInfo counts as unset only when both the field and
    // the scene path gave nothing.
    reportUnset({{bool(textInfo), "textInfo, or the text on \"_HudCanvas/TextInfo2\""},
                 {bool(GrabPoint), "GrabPoint"},
                 {bool(ragdollPuppet), "ragdollPuppet"}});
    writeGrabPrompt(textInfo, "");
}

void MyGrab::tick()
{
    ShowPrompt();
    // The button is read once and the branches exclude each other, so a single press cannot
    // release and grab again in the same tick.
    const bool pressed = TouchControls::GetButtonDown(touch::kToggleGrabBtn);
    if (grabbed && pressed)
        Release();
    else if (!grabbed && pressed && CanGrab())
        Grab();
    // The key test stands before grabbed so that it runs on each tick and keeps m_releaseKeyHeld
    // current. In the other order, an X already held down when the grab begins would look like a
    // new press and drop the body at once.
    if (ReleaseKeyWentDown() && grabbed)
        Release();
}

void MyGrab::zoneEntered(Collider& other)
{
    // The target must be set first, because CanGrab judges the stored one. During a hold CanGrab
    // is false, so an entry then clears the candidate.
    SetTarget(other);
    if (!CanGrab())
        ClearTarget();
}

bool MyGrab::CanGrab() const
{
    const SceneObject* target = m_nowGrabTarget.get();
    if (!target || grabbed || !target->compareTag(MyCommon::npcTag))
        return false;
    const HealthManager* health = target->getComponent<HealthManager>();
    return health && health->GetCurrentHealth() <= 0.0f;
}

void MyGrab::SetTarget(Collider& collider)
{
    SceneObject* root = collider.object().root();
    // Further parts of the same person change nothing: the part that entered first remains the one
    // to be grabbed.
    if (root == m_nowGrabTarget.get())
        return;
    m_nowGrabTarget = root->ref();
    m_nowGrabTargetCollider = collider.ref<Collider>();
    PersonIndividualManager* person = root->getComponent<PersonIndividualManager>();
    m_grabTargetPiMgr = person ? person->ref<PersonIndividualManager>() : Ref<PersonIndividualManager>();
}

void MyGrab::Grab()
{
    Collider* part = m_nowGrabTargetCollider.get();
    RigidBody* body = part ? part->object().getComponent<RigidBody>() : nullptr;
    // After a release at time 12.0 a grab is refused until the clock reaches 13.0. The checks up
    // to here change nothing, so an early return leaves no half-made hold.
    if (grabbed || scene().clock().time() < nextGrabTime || !part || part->object().layer() != grabLayer || !body ||
        !GrabPoint)
        return;
    RagdollPuppet* puppet = MuscleCollision::puppetOf(*part);
    // UnpinAll comes last because it already changes the other puppet; the player's own puppet has
    // to be ruled out before that.
    if (!puppet || puppet == ragdollPuppet.get() || !UnpinAll(*puppet))
        return;
    HoldWithJoint(*body);
    if (RigidBody* own = r.get())
        own->setMass(own->mass * massMlp);
    ScaleSolver(true);
    // Set before Trace, which takes the event's position and target from it, and needed by Release
    // to restore the collision between the same pair.
    otherCollider = part->ref<Collider>();
    if (Collider* mine = c.get())
        PhysicsWorld::of(scene()).ignoreCollision(*mine, *part, true);
    if (MyController* control = userControl.get())
        control->walkByDefault = true;
    grabbed = true;
    writeGrabPrompt(textInfo, "");
    Trace(GameplayEvents::kGrab);
}

void MyGrab::Release()
{
    if (!grabbed)
        return;
    // Traced first, while otherCollider still names the held part.
    Trace(GameplayEvents::kRelease);
    if (ConfigurableJoint* held = joint.get())
        scene().removeComponent(*held);
    joint = {};
    // Undoes the factor from Grab: a mass of 70 went to 350 and returns to 70, provided nothing
    // else set the mass during the hold.
    if (RigidBody* own = r.get())
        own->setMass(own->mass / massMlp);
    ScaleSolver(false);
    if (MyController* control = userControl.get())
        control->walkByDefault = false;
    if (Collider* mine = c.get(); mine && otherCollider)
        PhysicsWorld::of(scene()).ignoreCollision(*mine, *otherCollider.get(), false);
    // Only the permission to get up is given back; the Unpinned state is not changed here.
    if (PuppetBehaviour* other = otherPuppet.get())
        other->canGetUp = true;
    grabbed = false;
    otherPuppet = {};
    otherCollider = {};
    nextGrabTime = scene().clock().time() + kRegrabSeconds;
}

void MyGrab::ClearTarget()
{
    m_nowGrabTarget = {};
    m_nowGrabTargetCollider = {};
    m_grabTargetPiMgr = {};
}

// The prompt goes as soon as there is nothing to grab: a stale "[掴む]"
// would offer a body that is gone or already held.
void MyGrab::ShowPrompt()
{
    if (!CanGrab()) {
        writeGrabPrompt(textInfo, "");
        return;
    }
    writeGrabPrompt(textInfo, MyCommon::IsJapanese() ? kPromptJapanese : kPromptEnglish);
}

bool MyGrab::ReleaseKeyWentDown()
{
    const bool held = KeyboardKeys::isHeld(kReleaseKey);
    // True only on the tick the key goes down: held for three ticks gives true, false, false. A
    // second call within one tick would return false, so one caller per tick is the rule.
    const bool wentDown = held && !m_releaseKeyHeld;
    m_releaseKeyHeld = held;
    return wentDown;
}

bool MyGrab::UnpinAll(RagdollPuppet& puppet)
{
    bool found = false;
    for (const Ref<PuppetBehaviourBase>& entry : puppet.behaviours) {
        // The cast gives null for an empty entry and for other kinds of behaviour, and both are
        // skipped. If no PuppetBehaviour is found the result is false and Grab stops before making
        // a joint.
        auto* balance = dynamic_cast<PuppetBehaviour*>(entry.get());
        if (!balance)
            continue;
        otherPuppet = balance->ref<PuppetBehaviour>();
        balance->SetState(PuppetBehaviourState::Unpinned);
        balance->canGetUp = false;
        found = true;
    }
    return found;
}

void MyGrab::HoldWithJoint(RigidBody& body)
{
    auto& made = GrabPoint->addComponent<ConfigurableJoint>();
    made.anchor = kGrabJointAnchor;
    made.setAllMotions(JointMotion::Locked, JointMotion::Locked);
    made.setConnectedBody(body.ref<RigidBody>());
    joint = made.ref<ConfigurableJoint>();
}

void MyGrab::ScaleSolver(bool finer)
{
    RagdollPuppet* own = ragdollPuppet.get();
    if (!own)
        return;
    const int count = own->solverIterationCount;
    // Multiplying first and dividing later is exact for integers: 6 becomes 60 and then 6 again.
    // The calls must stay paired, one true and one false per hold.
    own->setSolverIterationCount(finer ? count * solverIterationMlp : count / solverIterationMlp);
}

void MyGrab::Trace(const char* event)
{
    // Outside a hold the candidate's collider is used; with neither, the event carries a null
    // target and the position (0, 0, 0).
    const Collider* part = otherCollider ? otherCollider.get() : m_nowGrabTargetCollider.get();
    const Vec3 at = part ? part->object().transform().position() : Vec3(0.0f);
    SceneObject* target = part ? part->object().root() : nullptr;
    GameplayTrace::event(scene(), event)
        .object(GameplayEvents::kWho, object().root())
        .object(GameplayEvents::kTarget, target)
        .number("x", at.x)
        .number("y", at.y)
        .number("z", at.z);
}

} // namespace torvel
