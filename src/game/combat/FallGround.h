#pragma once
// Landing feedback of a floor or ground: when debris lands on it (pieces of
// broken objects, tagged with "Breakable" somewhere in the tag, or severed body
// parts tagged "HumanParts") it raises a dust puff where the piece fell and
// plays the landing sound of the piece's material, then rests for two seconds
// so that a shower of pieces makes one puff and one sound. The rest ends by a
// delayed call, so a hidden ground still wakes. Writes "debrisLanded" to the
// gameplay trace. Uses started, contactBegan.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class AudioSource;

class FallGround final : public Component {
public:
    static constexpr const char* kBreakableMark = "Breakable";
    static constexpr const char* kGlassTag = "Breakable_Glass";
    static constexpr const char* kRockTag = "Breakable_Rock";
    static constexpr const char* kFabricTag = "Breakable_Fabric";
    static constexpr const char* kHumanPartsTag = "HumanParts";
    static constexpr float kRestSeconds = 2.0f;
    static constexpr float kDustSeconds = 3.0f;

    // Designer fields.
    std::vector<AudioClipRef> hitSeList;  // for pieces of no known material, one at random
    AudioClipRef hitSe_Glass;
    AudioClipRef hitSe_Rock;
    AudioClipRef hitSe_Fabric;
    AudioClipRef hitSe_HumanParts;
    Ref<SceneObject> sandEffect;

    // State.
    Ref<AudioSource> m_audio;
    Vec3 fallPos{0.0f};
    bool readyPlayEffect = false;

    void ReadyPlayEffect() { readyPlayEffect = true; }
    static bool IsDebrisTag(const std::string& tag);

protected:
    void started() override;
    void contactBegan(const Contact& contact) override;

private:
    void MakeDust();
    void PlayLandingSound(const std::string& tag);
    const AudioClipRef* ClipOf(const std::string& tag) const;
};

} // namespace torvel
