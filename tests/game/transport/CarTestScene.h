/*
 * Builds a whole driving scene in its constructor, so a test only has to move the player, press
 * buttons and read the public pointers. Ground and HUD come first, then the car with its door,
 * then the player's body; only after that is the world started and run until the car rests.
 * Buttons and stick go through a manual input source, while walking sets the player's position
 * directly. The raw pointers refer to objects of the scene inside h and are good only as long as
 * this object lives.
 */
#pragma once
// A drivable car on flat ground beside the player of the health tests: a 1000
// kg body with four wheels (two at +1.4 m, two at -1.4 m along its forward
// axis), the ride trigger on a child beside the driver's door with its
// volume, camera, listener, engine sound source, parked wheels and contact
// damage, and the HUD's information line, get-in button and the two button
// panels. The player's body has a collider, so it walks into the volume.
#include "game/combat/HealthTestWorld.h"
#include "platform/input/ManualInputSource.h"
#include "game/combat/AlternativeHealthManager.h"
#include "game/combat/Damager.h"
#include "game/frame/MyUiManager.h"
#include "game/transport/RideVehicleTrigger.h"
#include "game/transport/WheelDrive.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/InputService.h"
#include "platform/input/TouchControlNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel::test {

// Given to the ride trigger as its name, so tests can build the expected information line from it.
inline constexpr const char* kCarTestName = "Red Taxi";

class CarTestScene {
public:
    // Must stay the first member: members are initialised in the order they are declared, scene
    // refers into h, and input adds its service to that scene.
    HealthTestWorld h;
    Scene& scene = h.w.scene;
    std::shared_ptr<ManualInputSource> input =
        scene.addService<InputService>().addSource(std::make_shared<ManualInputSource>());
    UiText* info = nullptr;
    SceneObject* getInBtn = nullptr;
    SceneObject* panelWalk = nullptr;
    SceneObject* panelVehicle = nullptr;
    SceneObject* car = nullptr;
    RigidBody* carBody = nullptr;
    std::vector<WheelCollider*> wheels;
    SceneObject* door = nullptr;
    RideVehicleTrigger* ride = nullptr;
    WheelDrive* drive = nullptr;
    Damager* damager = nullptr;
    AlternativeHealthManager* forwarder = nullptr;
    AudioSource* engine = nullptr;
    SceneObject* camera = nullptr;
    AudioListener* listener = nullptr;
    SceneObject* dummyTyre = nullptr;

    CarTestScene()
    {
        buildGround();
        // Has to run before buildCar, because buildDoor looks up the UiManager made here.
        buildHud();
        buildCar();
        givePlayerABody({-20, 0.5f, 0});
        h.start();
        frames(50);  // the car settles on its springs
    }

    void frames(int n) { h.w.frames(n); }
    void seconds(float s) { h.seconds(s); }
    // Takes two frames, one with the button down and one after its release. A moving car goes on
    // rolling through both, which matters when positions are compared afterwards.
    void tap(std::string_view button)
    {
        input->press(std::string(button));
        h.w.frame();
        input->release(std::string(button));
        h.w.frame();
    }
    // The axis is set, not pulsed, so a test that wants the car to coast has to set it back to
    // zero itself.
    void stick(Vec2 value) { input->setAxis(std::string(touch::kJoystick), value); }
    void walkTo(const Vec3& at)
    {
        // The player is placed at the spot, not walked there, and two frames follow so that the
        // door's volume can notice the arrival or the departure.
        h.player.root->transform().setPosition(at);
        frames(2);
    }
    // Reads the door's world position at the time of the call, so it still works after the car has
    // been driven away.
    void walkToDoor() { walkTo(door->transform().position()); }
    float carSpeed() const { return glm::length(carBody->velocity()); }

private:
    void buildGround()
    {
        SceneObject& ground = scene.createObject("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its upper face exactly at height 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
    }

    void buildHud()
    {
        SceneObject* canvas = scene.find("_HudCanvas");
        info = &scene.createObject("TextInfo", canvas).addComponent<UiText>();
        panelWalk = &scene.createObject("PanelWalk", canvas);
        getInBtn = &scene.createObject("getInBtn", panelWalk);
        panelVehicle = &scene.createObject("PanelVehicle", canvas);
        MyUiManager& ui = scene.createObject("UiManager").addComponent<MyUiManager>();
        ui.panelWalk = panelWalk->ref();
        ui.panelVehicle = panelVehicle->ref();
    }

    void buildCar()
    {
        car = &scene.createObject("Car");
        // Kept inactive until every part is attached and linked, so no component comes alive while
        // its references are still empty.
        car->setActive(false);
        // The wheel centres sit 0.3 lower, at 0.6, and with a radius of 0.35 the wheels begin with
        // their lowest point at 0.25, just above the ground. The car therefore drops a little at
        // the start.
        car->transform().setPosition({0, 0.9f, 0});
        car->addComponent<BoxCollider>().size = {1.8f, 0.6f, 4.0f};
        carBody = &car->addComponent<RigidBody>();
        carBody->mass = 1000.0f;
        forwarder = &car->addComponent<AlternativeHealthManager>();
        car->addComponent<AudioSource>();
        damager = &car->addComponent<Damager>();
        damager->kind = HowAttackKind::Car;
        damager->whoes = h.player.root->ref();
        // All bits set, so every layer counts as a target.
        damager->targetLayers = ~0u;
        buildWheels();
        buildDoor();
        car->setActive(true);
    }

    void buildWheels()
    {
        drive = &car->addComponent<WheelDrive>();
        // The two front wheels come first, and wheels keeps this order, so indexes 0 and 1 are the
        // front pair. The sideways 0.9 is half the body's width of 1.8.
        const Vec3 spots[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (const Vec3& at : spots) {
            SceneObject& w = scene.createObject("Wheel", car);
            w.transform().setLocalPosition(at);
            auto& wheel = w.addComponent<WheelCollider>();
            wheel.radius = 0.35f;
            wheels.push_back(&wheel);
        }
        dummyTyre = &scene.createObject("DummyTyre", car);
    }

    void buildDoor()
    {
        door = &scene.createObject("RideTrigger", car);
        // With a width of 1.5 the volume reaches from -2.75 to -1.25 across the car. The body ends
        // at -0.9, so there is room to stand in the volume without touching the car.
        door->transform().setLocalPosition({-2.0f, 0.0f, 0.0f});
        auto& volume = door->addComponent<BoxCollider>();
        volume.size = {1.5f, 2.0f, 2.0f};
        volume.isTrigger = true;
        engine = &door->addComponent<AudioSource>();
        camera = &scene.createObject("CarCamera", car);
        camera->addComponent<Camera>();
        listener = &camera->addComponent<AudioListener>();
        ride = &door->addComponent<RideVehicleTrigger>();
        ride->name = kCarTestName;
        ride->altHelthMgr = forwarder->ref<AlternativeHealthManager>();
        ride->damager = damager->ref<Damager>();
        ride->wheelDrive = drive->ref<WheelDrive>();
        ride->dummyTyre = dummyTyre->ref();
        ride->m_uiMgr = scene.find("UiManager")->getComponent<MyUiManager>()->ref<MyUiManager>();
        ride->m_audioListener = listener->ref<AudioListener>();
        ride->camera = camera->ref();
        ride->soundEngine = testClip("engine");
        ride->soundDriving = testClip("driving");
        ride->m_vehicleBody = carBody->ref<RigidBody>();
        // The drive was made before the door, so its link back to the trigger can only be set
        // here.
        drive->rideVehicleTrigger = ride->ref<RideVehicleTrigger>();
    }

    void givePlayerABody(const Vec3& at)
    {
        SceneObject& body = *h.player.body;
        // Switched off while the collider and the body are added, so the two take effect together.
        // The body is kinematic because tests place the player and no force should push it.
        body.setActive(false);
        body.addComponent<SphereCollider>().radius = 0.3f;
        body.addComponent<RigidBody>().isKinematic = true;
        body.setActive(true);
        h.player.root->transform().setPosition(at);
    }
};

} // namespace torvel::test
