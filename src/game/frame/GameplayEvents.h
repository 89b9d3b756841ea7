#pragma once
// Names of the events the game writes to the gameplay trace (GameplayTrace),
// and of the fields more than one of them carries. What each event holds, and
// in which order its fields come, is in docs/trace.md.
namespace torvel::GameplayEvents {

inline constexpr const char* kSceneLoaded = "sceneLoaded";
inline constexpr const char* kStore = "store";
inline constexpr const char* kDamage = "damage";
inline constexpr const char* kDamageNumber = "damageNumber";
inline constexpr const char* kKnockOut = "knockOut";
inline constexpr const char* kMoney = "money";
inline constexpr const char* kSpawn = "spawn";
inline constexpr const char* kDespawn = "despawn";
inline constexpr const char* kMood = "mood";
inline constexpr const char* kFightStarted = "fightStarted";
inline constexpr const char* kFightJoined = "fightJoined";
inline constexpr const char* kTalk = "talk";
inline constexpr const char* kPropPickedUp = "propPickedUp";
inline constexpr const char* kPropDropped = "propDropped";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kGameOver = "gameOver";
inline constexpr const char* kNotice = "notice";

// World presentation and the debug panel.
inline constexpr const char* kZoneEntered = "zoneEntered";
inline constexpr const char* kZoneLeft = "zoneLeft";
inline constexpr const char* kWarp = "warp";
inline constexpr const char* kSpawnCount = "spawnCount";
inline constexpr const char* kZone = "zone";

// Scene flow and progression.
inline constexpr const char* kSceneLoadStarted = "sceneLoadStarted";
inline constexpr const char* kSceneReload = "sceneReload";
inline constexpr const char* kAdvertShown = "advertShown";
inline constexpr const char* kChallengeJudged = "challengeJudged";
inline constexpr const char* kCostumeWorn = "costumeWorn";
inline constexpr const char* kHairStyleWorn = "hairStyleWorn";
inline constexpr const char* kCostumeBought = "costumeBought";
inline constexpr const char* kHairStyleBought = "hairStyleBought";
// Player abilities: spells, shots and grabbing.
inline constexpr const char* kSpellCast = "spellCast";
inline constexpr const char* kSpellStep = "spellStep";
inline constexpr const char* kShotLaunched = "shotLaunched";
inline constexpr const char* kShotHit = "shotHit";
inline constexpr const char* kGrab = "grab";
inline constexpr const char* kRelease = "release";
// Dismemberment and landing debris.
inline constexpr const char* kLimbSevered = "limbSevered";
inline constexpr const char* kCrippled = "crippled";
inline constexpr const char* kDebrisLanded = "debrisLanded";
// Cars and the train.
inline constexpr const char* kVehicleEntered = "vehicleEntered";
inline constexpr const char* kVehicleLeft = "vehicleLeft";
inline constexpr const char* kVehicleParked = "vehicleParked";
inline constexpr const char* kVehicleHit = "vehicleHit";
inline constexpr const char* kTrainDeparted = "trainDeparted";
inline constexpr const char* kTrainArrived = "trainArrived";
inline constexpr const char* kVehicle = "vehicle";

inline constexpr const char* kWho = "who";
inline constexpr const char* kKind = "kind";
inline constexpr const char* kTarget = "target";

} // namespace torvel::GameplayEvents
