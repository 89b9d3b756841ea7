/*
 * Keeps a blood level between clean and the last texture and shows it on the body renderers every
 * tick. Counted knock-outs raise the level and restart the quiet time, while a routine begun in
 * started measures that time and lowers the level.
 */
#include "game/combat/BloodDecalManager.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentType.h"

#include <algorithm>

namespace torvel {
namespace {

const auto registeredBloodDecalManager = ComponentType<BloodDecalManager>("BloodDecalManager")
                            .field("renderers", &BloodDecalManager::renderers)
                            .field("texBlood", &BloodDecalManager::texBlood)
                            .field("consecutiveKoCount", &BloodDecalManager::consecutiveKoCount)
                            .field("bloodLevel", &BloodDecalManager::bloodLevel)
                            .field("m_bloodLvDownInterval", &BloodDecalManager::m_bloodLvDownInterval)
                            .field("m_currentPastTime", &BloodDecalManager::m_currentPastTime)
                            .operation("IncreaseConsecutiveKoCount", &BloodDecalManager::IncreaseConsecutiveKoCount)
                            .operation("IncreaseBloodLevel", &BloodDecalManager::IncreaseBloodLevel)
                            .operation("DecreaseBloodLevel", &BloodDecalManager::DecreaseBloodLevel);

} // namespace

void BloodDecalManager::started()
{
    bloodLevel = 0;
    if (!texBlood.empty() && renderers.empty())
        reportUnresolved("renderers to show texBlood on");
    startRoutine(CoolDownClock());
}

void BloodDecalManager::tick()
{
    // This must come before the clamp: with an empty list the upper bound would be -1, below the
    // lower bound of 0, which std::clamp does not allow.
    if (texBlood.empty())
        return;
    const int last = static_cast<int>(texBlood.size()) - 1;
    const std::string& texture = texBlood[static_cast<std::size_t>(std::clamp(bloodLevel, 0, last))];
    for (const Ref<MeshRenderer>& body : renderers)
        if (MeshRenderer* renderer = body.get())
            renderer->material.setTexture(kDecalSlot, texture);
}

// The clock restarts with each counted knock-out; the count towards the next
// step does not.
void BloodDecalManager::IncreaseConsecutiveKoCount()
{
    ++consecutiveKoCount;
    IncreaseBloodLevel();
    m_currentPastTime = 0.0f;
}

void BloodDecalManager::IncreaseBloodLevel()
{
    // Relies on the count having been raised first: knock-outs 3, 6 and 9 pass, the others return.
    // With three textures they give levels 1, 2 and 2, since the last entry is the cap.
    if (consecutiveKoCount % kKoPerLevel != 0)
        return;
    const int last = std::max(0, static_cast<int>(texBlood.size()) - 1);
    bloodLevel = std::min(bloodLevel + 1, last);
}

void BloodDecalManager::DecreaseBloodLevel() { bloodLevel = std::max(0, bloodLevel - 1); }

// Game time: a paused game does not wash the player.
TimedRoutine BloodDecalManager::CoolDownClock()
{
    for (;;) {
        co_await waitSeconds(1.0f);
        // The test comes before the second is added. With an interval of 30, a knock-out is
        // followed by 30 wakes that count up to 30, and the 31st lowers the level; that wake then
        // counts as 1, so the next drop comes 30 wakes later.
        if (m_currentPastTime >= m_bloodLvDownInterval) {
            m_currentPastTime = 0.0f;
            DecreaseBloodLevel();
        }
        m_currentPastTime += 1.0f;
    }
}

} // namespace torvel
