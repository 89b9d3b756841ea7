#pragma once
// The blood on the player's own body. Every third knock-out dealt by the
// player's hands, feet or props makes the body one step bloodier; after
// m_bloodLvDownInterval seconds without such a knock-out it gets one step
// cleaner, and again after each further interval. Each tick puts the level's
// texture into the "_DecalTex" slot of every body renderer. HealthManager
// counts the knock-outs through IncreaseConsecutiveKoCount. Uses started
// (starts the once-a-second cool-down clock), tick.
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class MeshRenderer;

class BloodDecalManager final : public Component {
public:
    static constexpr const char* kDecalSlot = "_DecalTex";
    static constexpr int kKoPerLevel = 3;

    // Designer fields.
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<std::string> texBlood;  // texture names: entry 0 clean, then ever bloodier
    int consecutiveKoCount = 0;         // for the life of the scene; never stored
    int bloodLevel = 0;
    float m_bloodLvDownInterval = 30.0f;
    float m_currentPastTime = 0.0f;

    void IncreaseConsecutiveKoCount();
    void IncreaseBloodLevel();
    void DecreaseBloodLevel();

protected:
    void started() override;
    void tick() override;

private:
    TimedRoutine CoolDownClock();
};

} // namespace torvel
