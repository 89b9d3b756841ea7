#pragma once
// One keyframed motion of the humanoid: local bone rotations (sampled with
// slerp), an optional hips offset, an optional root track that carries the
// travel baked into the motion (applied to the character when root motion is
// on), and events that call a named operation at a moment of the clip.
// Clips are immutable once loaded and shared by every animator that plays them.
#include "platform/anim/Pose.h"
#include "platform/core/Value.h"

#include <string>
#include <vector>

namespace torvel {

struct RotationKey {
    float time = 0.0f;
    Quat rotation = kIdentityRotation;
};

struct PositionKey {
    float time = 0.0f;
    Vec3 position{0.0f};
};

// Where the character root is at a moment of the clip, relative to where it
// was when the clip began.
struct RootKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    float yawDegrees = 0.0f;
};

struct RootSample {
    Vec3 position{0.0f};
    float yawDegrees = 0.0f;
};

struct ClipEvent {
    float time = 0.0f;
    std::string function;
    Value argument;  // null: the operation is called without arguments
};

struct BoneTrack {
    int bone = 0;
    std::vector<RotationKey> keys;  // by rising time
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, above zero
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<PositionKey> hips;
    std::vector<RootKey> root;
    std::vector<ClipEvent> events;  // by rising time

    // Sets the bones this clip keys (and the hips offset) at a time in seconds,
    // clamped to the clip.
    void sample(float seconds, Pose& out) const;
    RootSample sampleRoot(float seconds) const;
    bool hasRootMotion() const { return !root.empty(); }
};

} // namespace torvel
