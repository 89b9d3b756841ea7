/*
 * Two flags steer the component: m_nowRideReady, which lets the get-in button count, and
 * nowRiding, which is true from RideOn to GetOut. The zone callbacks raise and drop the first;
 * tick reads both, after it has updated the sound, the parking check and the distance driven.
 * RideOn and GetOut mirror each other and share setCarInUse for the parts that simply switch over.
 * Leaving starts a second measurement, the empty roll, which NoteParked ends on a later tick.
 */
#include "game/transport/RideVehicleTrigger.h"

#include "game/combat/AlternativeHealthManager.h"
#include "game/combat/Damager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/PropOffer.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyUiManager.h"
#include "game/frame/PressPrompt.h"
#include "game/progress/ChallengeRecordManager.h"
#include "game/transport/WheelDrive.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

#include <utility>

namespace torvel {
namespace {

using Ride = RideVehicleTrigger;

const auto registeredRideVehicleTrigger = ComponentType<Ride>("RideVehicleTrigger")
                                              .field("name", &Ride::name)
                                              .field("nameJapanese", &Ride::nameJapanese)
                                              .field("altHelthMgr", &Ride::altHelthMgr)
                                              .field("damager", &Ride::damager)
                                              .field("wheelDrive", &Ride::wheelDrive)
                                              .field("dummyTyre", &Ride::dummyTyre)
                                              .field("textInfo", &Ride::textInfo)
                                              .field("btnRide", &Ride::btnRide)
                                              .field("m_uiMgr", &Ride::m_uiMgr)
                                              .field("m_audioListener", &Ride::m_audioListener)
                                              .field("camera", &Ride::camera)
                                              .field("soundEngine", &Ride::soundEngine)
                                              .field("soundDriving", &Ride::soundDriving)
                                              .field("m_vehicleBody", &Ride::m_vehicleBody)
                                              .operation("RideOn", &Ride::RideOn)
                                              .operation("GetOut", &Ride::GetOut);

// Facing the other way from the identity: a half turn about the vertical axis.
const Quat kGetOutRotation{0.0f, 0.0f, 1.0f, 0.0f};  // w, x, y, z

// Empty references are passed over here and in write, so a car may lack a camera, dummy tyre,
// button or text line.
void showRidePart(const Ref<SceneObject>& object, bool on)
{
    if (SceneObject* o = object.get())
        o->setActive(on);
}

void write(const Ref<UiText>& line, std::string text)
{
    if (UiText* t = line.get())
        t->setText(std::move(text));
}

} // namespace

void RideVehicleTrigger::started()
{
    AudioSource* audio = object().getComponent<AudioSource>();
    // Without an audio source the reference stays empty, and PlaySound and both sound methods then
    // do nothing.
    m_audio = audio ? audio->ref<AudioSource>() : Ref<AudioSource>();
    // Has to come before reportUnset, which checks m_uiMgr, and before HideRideInfo, which uses
    // the button and the line found here.
    findHudDefaults();
    reportUnset({{bool(altHelthMgr), "altHelthMgr"},
                 {bool(damager), "damager"},
                 {bool(wheelDrive), "wheelDrive"},
                 {bool(m_uiMgr), "m_uiMgr"},
                 {bool(camera), "camera"},
                 {bool(m_vehicleBody), "m_vehicleBody"}});
    HideRideInfo();
    // Wheels and camera start in the state that GetOut leaves them in.
    if (WheelDrive* wheels = wheelDrive.get())
        wheels->setEnabled(false);
    showRidePart(camera, false);
}

void RideVehicleTrigger::tick()
{
    PlaySound();
    NoteParked();
    // The exchange yields the previous position and stores the new one in the same step. The sum
    // is therefore the path length, not the straight distance: 3 m out and 3 m back count as 6.
    if (nowRiding)
        m_driven += glm::length(transform().position() - std::exchange(m_lastAt, transform().position()));
    if (m_nowRideReady && TouchControls::GetButtonDown(touch::kGetInBtn))
        RideOn();
    // Tested after RideOn may have run, so with both buttons down in one frame the player gets in
    // and straight out again.
    if (nowRiding && TouchControls::GetButtonDown(touch::kGetOffBtn))
        GetOut();
}

void RideVehicleTrigger::zoneEntered(Collider& other)
{
    // The collider may sit anywhere below the player, so the name of its root decides. zoneLeft
    // uses the same test.
    if (other.object().root()->name() == MyCommon::playerRootName)
        ShowRideInfo();
}

void RideVehicleTrigger::zoneLeft(Collider& other)
{
    if (other.object().root()->name() == MyCommon::playerRootName)
        HideRideInfo();
}

void RideVehicleTrigger::RideOn()
{
    showRidePart(camera, true);
    showRidePart(dummyTyre, false);
    // With no player health to be found, the forwarder keeps the link it had.
    if (AlternativeHealthManager* forwarder = altHelthMgr.get())
        if (HealthManager* health = MyCommon::GetPlayerHealthManager())
            forwarder->healthMgr = health->ref<HealthManager>();
    seatPlayer();
    // Both values are reset for each ride. With an old m_lastAt, the first tick would add the
    // whole gap between that place and the car's present one.
    m_driven = 0.0f;
    m_lastAt = transform().position();
    write(textInfo, "");
    nowRiding = true;
    setCarInUse(true);
    if (ChallengeRecordManager* records = ChallengeRecordManager::instance())
        records->DoneGetInCar();
    traceEntered();
}

void RideVehicleTrigger::GetOut()
{
    showRidePart(camera, false);
    dropPlayer();
    // The link is cut on leaving, so that damage to the empty car is no longer tied to the
    // player's health.
    if (AlternativeHealthManager* forwarder = altHelthMgr.get())
        forwarder->healthMgr = {};
    // The player is put down at the door, so the car is made ready at once instead of waiting for
    // another zoneEntered.
    ShowRideInfo();
    nowRiding = false;
    setCarInUse(false);
    // PlaySound does not update this while nobody rides. If the old speed stayed, getting into a
    // car that is still rolling would skip the engine sound.
    m_currentSpeed = 0.0f;
    GameplayTrace::event(scene(), GameplayEvents::kVehicleLeft)
        .object(GameplayEvents::kWho, MyCommon::GetPlayerObject())
        .text(GameplayEvents::kVehicle, name)
        .text(GameplayEvents::kKind, "Car")
        .number("driven", m_driven);
    // Position and flag together open the roll measurement that NoteParked closes.
    m_leftAt = transform().position();
    m_rollingEmpty = true;
}

void RideVehicleTrigger::ShowRideInfo()
{
    showRidePart(btnRide, true);
    write(textInfo, shownName() + "\n" + PressPrompt::Of("GetIn"));
    m_nowRideReady = true;
}

void RideVehicleTrigger::HideRideInfo()
{
    // RideOn hides the dummy tyre and GetOut does not bring it back; this line does.
    showRidePart(dummyTyre, true);
    showRidePart(btnRide, false);
    write(textInfo, "");
    m_nowRideReady = false;
}

void RideVehicleTrigger::PlaySound()
{
    AudioSource* audio = m_audio.get();
    if (!audio)
        return;
    if (!nowRiding) {
        // An empty car is silenced on each tick, which also cuts off a sound still playing when
        // the driver gets out.
        audio->Stop();
        return;
    }
    const RigidBody* body = m_vehicleBody.get();
    // A missing body reads as speed 0 and so gives silence. The comparison below is with exactly
    // zero, so even a slow creep counts as moving.
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    // A stop counts as standing, so moving off again starts the engine sound.
    if (speed == 0.0f)
        audio->Stop();
    else if (m_currentSpeed <= 0.0f)
        SoundEngine();
    else
        SoundDriving();
    // Stored after the choice above, which needs the previous frame's speed. Going from 0 to 3 m/s
    // calls SoundEngine; 3 to 4 on the next frame calls SoundDriving.
    m_currentSpeed = speed;
}

void RideVehicleTrigger::SoundEngine()
{
    if (AudioSource* audio = m_audio.get(); audio && !audio->isPlaying())
        audio->PlayOneShot(soundEngine, 1.0f);
}

void RideVehicleTrigger::SoundDriving()
{
    // PlaySound calls this on each moving frame after the first. The isPlaying test keeps a new
    // shot from starting while the source is still busy, with the engine sound for instance.
    if (AudioSource* audio = m_audio.get(); audio && !audio->isPlaying())
        audio->PlayOneShot(soundDriving, kDrivingVolume);
}

void RideVehicleTrigger::findHudDefaults()
{
    if (!textInfo)
        if (UiText* line = PropOffer::FindTextInfo(scene()))
            textInfo = line->ref<UiText>();
    // The button is looked up by a fixed path, so renaming an object along it in the scene leaves
    // btnRide empty, and showing or hiding it then does nothing.
    if (!btnRide)
        if (SceneObject* button = scene().findPath(kGetInButtonPath))
            btnRide = button->ref();
    if (!m_uiMgr)
        if (MyUiManager* ui = scene().findObjectOfType<MyUiManager>())
            m_uiMgr = ui->ref<MyUiManager>();
}

// The hidden player rides as a child of the car, so it arrives where the car
// stops.
void RideVehicleTrigger::seatPlayer()
{
    MyCommon::HidePlayerObject();
    if (SceneObject* player = MyCommon::GetPlayerObject())
        player->transform().setParent(object().transform().parentObject());
}

void RideVehicleTrigger::dropPlayer()
{
    MyCommon::ShowPlayerObject(transform().position());
    if (SceneObject* player = MyCommon::GetPlayerObject()) {
        // Detached first: without a parent the local rotation is the world rotation, so the player
        // faces the same world direction however the car stands.
        player->transform().setParent(nullptr);
        player->transform().setLocalRotation(kGetOutRotation);
    }
}

// Everything that makes the car the player's while it is driven.
void RideVehicleTrigger::setCarInUse(bool inUse)
{
    if (WheelDrive* wheels = wheelDrive.get())
        wheels->setEnabled(inUse);
    // Leaving writes the default tag, not the one the root had before the ride, so a tag of its
    // own would not outlast the first ride.
    object().root()->setTag(inUse ? MyCommon::playerCarTag : MyCommon::defaultTag);
    if (MyUiManager* ui = m_uiMgr.get())
        inUse ? ui->ShowPanelVehicleMode() : ui->ShowPanelWalkMode();
    if (AudioListener* listener = m_audioListener.get())
        listener->setEnabled(inUse);
    if (Damager* contact = damager.get())
        contact->canApplyDamage = inUse;
}

// Both results are members, so the returned reference stays valid as long as the component lives.
// The trace events use name directly and so read the same in either language.
const std::string& RideVehicleTrigger::shownName() const
{
    return MyCommon::IsJapanese() && !nameJapanese.empty() ? nameJapanese : name;
}

// The first frame an empty car rests after its driver left: how far it rolled.
void RideVehicleTrigger::NoteParked()
{
    const RigidBody* body = m_vehicleBody.get();
    // A speed of exactly kRestingSpeed already counts as rest. Getting in again before the car
    // rests holds the event back through nowRiding, and the next GetOut starts a new measurement;
    // without a body the event is not written.
    if (!m_rollingEmpty || nowRiding || !body || glm::length(body->velocity()) > kRestingSpeed)
        return;
    // Cleared so that one leaving gives at most one parked event. The distance reported is the
    // straight line from m_leftAt, unlike the path length in "driven".
    m_rollingEmpty = false;
    GameplayTrace::event(scene(), GameplayEvents::kVehicleParked)
        .text(GameplayEvents::kVehicle, name)
        .number("rolled", glm::length(transform().position() - m_leftAt));
}

void RideVehicleTrigger::traceEntered() const
{
    GameplayTrace::event(scene(), GameplayEvents::kVehicleEntered)
        .object(GameplayEvents::kWho, MyCommon::GetPlayerObject())
        .text(GameplayEvents::kVehicle, name)
        .text(GameplayEvents::kKind, "Car");
}

} // namespace torvel
