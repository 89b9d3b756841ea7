#pragma once
// The third-person character: walks, runs, turns, jumps and crouches on the
// capsule body of its object, from the CharacterInputBase on the same object.
// The move request sets the horizontal velocity the body is pulled toward; the
// body turns toward where it moves (toward lookPos when standing); a jump
// needs ground under it. Uses started (finds input and body) and physicsTick.
#include "platform/character/CharacterState.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class CharacterInputBase;
class RigidBody;
struct RaycastHit;

class CharacterThirdPerson : public Component {
public:
    float runSpeed = 4.5f;          // m/s at a speed factor of 1
    float crouchSpeedFactor = 0.5f;
    float acceleration = 20.0f;     // m/s² toward the requested velocity on the ground
    float airControl = 0.3f;        // share of it in the air
    float turnSpeed = 540.0f;       // degrees per second
    float jumpPower = 5.0f;         // m/s upward
    float groundCheckDistance = 0.15f;
    std::uint32_t groundLayers = 0xFFFFFFFFu;

    bool isGrounded() const { return m_grounded; }
    bool isCrouching() const { return m_crouching; }
    // Forward speed over run speed (0 to 1), and the signed turn toward the move (-1 to 1).
    float forwardAmount() const { return m_forwardAmount; }
    float turnAmount() const { return m_turnAmount; }
    float verticalVelocity() const { return m_verticalVelocity; }
    const CharacterState* inputState() const;

protected:
    void started() override;
    void physicsTick() override;
    // Melee characters start their actions here; runs every step after moving.
    virtual void onState(const CharacterState&) {}

private:
    void checkGround();
    bool groundUnder(const Vec3& point);
    bool isOwnPart(const RaycastHit& hit) const;
    void move(RigidBody& body, const CharacterState& state, float dt);
    void turn(const CharacterState& state, float dt);

    Ref<CharacterInputBase> m_input;
    Ref<RigidBody> m_body;
    bool m_grounded = false;
    bool m_crouching = false;
    float m_forwardAmount = 0.0f;
    float m_turnAmount = 0.0f;
    float m_verticalVelocity = 0.0f;
    float m_jumpRest = 0.0f;  // seconds before the ground may catch a fresh jump
};

} // namespace torvel
