#pragma once
// Turns the touch controls into the player's movement state: camera-relative
// joystick direction with a dead zone, two speeds switched by "runBtn", jump,
// crouch, and the prop buttons of the right-hand slot. Each physics step it
// also pushes the body along its facing by the raw joystick y.
// Uses tick (after the base step) and physicsTick.
#include "platform/character/CharacterInputBase.h"

#include <string>

namespace torvel {

class PropSlot;
class RigidBody;

class MyController final : public CharacterInputBase {
public:
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kPush = 6.0f;

    Ref<PropSlot> propRootRight;
    std::string hitKey;  // key name; empty: no key
    Ref<SceneObject> btnPickUpProp;
    Ref<SceneObject> btnDropProp;

    RigidBody* GetBody();

protected:
    void tick() override;
    void physicsTick() override;

private:
    Vec3 moveFromJoystick(Vec2 stick) const;
    void updatePropButtons();
    void takeHandSlotOfOwnPuppet();

    Ref<RigidBody> m_myBody;
};

} // namespace torvel
