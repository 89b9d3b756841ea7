#pragma once
// One hairstyle of the catalogue: the hair pieces of the player's model it is
// made of, worn by showing exactly these. A plain record owned by
// CostumeManager; no hooks.
#include "game/progress/Costume.h"

namespace torvel {

// Also the hairstyle's key in the catalogue and its index in the window's list.
enum class hairStyleIdentify : std::int32_t {
    Medium = 0,
    PattsunMedium = 1,
    Long = 2,
    PattsunLong = 3,
    MediumOutHane = 4,
    LongGorgeous = 5,
    ShortA = 6,
    YokowakeMedium = 7,
    YokowakeLong = 8,
};

struct HairStyle {
    Ref<SceneObject> player;
    hairStyleIdentify hairStyleId = hairStyleIdentify::Medium;
    std::string hairStyleNameJpn;
    std::string hairStyleNameEng;
    std::vector<std::string> objectNames;

    void Equip() const { Costume::SetPiecesVisible(player.get(), objectNames, true); }
    void UnEquip() const { Costume::SetPiecesVisible(player.get(), objectNames, false); }
};

} // namespace torvel
