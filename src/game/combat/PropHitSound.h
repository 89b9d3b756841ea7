#pragma once
// The hit sound a prop or a shot makes itself, apart from the material sound:
// proper targets (by tag or layer) sound weak or strong by the amount, and
// anything else sounds weak however hard it is hit. Shared by PropExtend and
// PropShootable, which carry the same designer fields.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace torvel {

class SceneObject;

struct PropHitSound {
    static constexpr float kWeakFrom = 0.2f;  // a lighter touch plays nothing

    const AudioClipRef& soundLowHit;
    const AudioClipRef& soundHit;
    float velocityHit = 0.0f;
    std::uint32_t targetLayers = 0;
    const std::string& targetTag;

    bool IsTarget(const SceneObject& struck) const;
    // The clip to play for `amount` on `struck`, or nothing.
    const AudioClipRef* Pick(const SceneObject& struck, float amount) const;
};

} // namespace torvel
