#pragma once
// The damage message: the one way anything hurts a character. Attackers send
// kApplyDamage to the struck root object with two to four values: the amount
// (any number, or a text that reads as one), the hit position (a 3D vector),
// how the blow was dealt (HowAttackKind) and the attacker (an object or null).
// This header names the message and reads its elements; it makes no decisions.
#include "game/frame/MyCommon.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <optional>

namespace torvel {

class SceneObject;

namespace DamageMessage {

inline constexpr const char* kApplyDamage = "ApplyDamage";
inline constexpr const char* kHowAttackKindType = "HowAttackKind";

// What every receiver needs: the amount and where it struck.
struct Blow {
    float amount = 0.0f;
    Vec3 position{0.0f};
};

// The townsperson's extra: the kind, and the attacker when one was given.
struct Origin {
    HowAttackKind kind = HowAttackKind::NonPlayer;
    Ref<SceneObject> attacker;  // empty for a null element 3 or a message of three values
};

// Element 0 in its text form read back as a 32-bit float: ints and floats
// give their value, a text gives the number it spells; anything else, a
// partly numeric text, or a value that is not finite gives nothing.
std::optional<float> readAmount(const Value& element);

// Elements 0 and 1; nothing when either cannot be read, or when the amount is
// below zero: a blow never heals, least of all past the maximum.
std::optional<Blow> readBlow(const Args& param);

// Elements 2 and 3; nothing when there are fewer than three elements, when
// element 2 is not a HowAttackKind, or element 3 is neither null nor an object.
std::optional<Origin> readOrigin(const Args& param);

// A message as senders build it.
Args make(float amount, const Vec3& position);
Args make(float amount, const Vec3& position, HowAttackKind kind, Ref<SceneObject> attacker = {});

} // namespace DamageMessage
} // namespace torvel
