/*
 * Keeps a configured maximum in step with its spawner, and still counts when no spawner is set.
 */
#include "game/people/SpawnConfig.h"

#include <algorithm>

namespace torvel {

void SpawnConfig::ReadFromSpawner()
{
    if (Spawner* s = spawner.get())
        maxspawnCount = s->maxSpawnCount;
}

void SpawnConfig::ChangeMaxSpawnCount(std::int32_t delta)
{
    // From 2, a delta of -5 gives max(0, -3), so 0.
    maxspawnCount = std::max<std::int32_t>(0, maxspawnCount + delta);
    if (Spawner* s = spawner.get())
        s->maxSpawnCount = maxspawnCount;
}

} // namespace torvel
