#pragma once
// How loud a source is at a distance from the listener, and where it sits
// between the ears. Inverse rolloff falls as minDistance / distance and holds
// its level beyond maxDistance; linear rolloff falls from full at minDistance
// to silence at maxDistance. spatialBlend mixes a flat (0) and a fully
// positional (1) source, as designers set it per source.
#include "platform/core/Math.h"

namespace torvel {

enum class AudioRolloff { Inverse, Linear };

class AudioAttenuation {
public:
    static float distanceGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance);
    static float gain(AudioRolloff rolloff, float spatialBlend, float distance, float minDistance, float maxDistance);
    // -1 (left) to 1 (right) from the listener's right-hand direction; 0 when
    // the source sits on the listener or is not positional.
    static float pan(float spatialBlend, const Vec3& offsetFromListener, const Vec3& listenerRight);
};

} // namespace torvel
