#pragma once
// One costume of the catalogue: which pieces of the player's model it is made
// of, found by name among the player and its descendants (hidden ones
// included). Wearing it means showing exactly these pieces. A plain record
// owned by CostumeManager; no hooks.
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class SceneObject;

// Also the costume's key in the catalogue and its index in the window's list.
enum class costumeIdentify : std::int32_t {
    Uniform = 0,
    SchoolSwimSuits = 1,
    Casual = 2,
    SexyOnepiece = 3,
    Bikini = 4,
    Suits = 5,
    Uniform2 = 6,
};

struct Costume {
    Ref<SceneObject> player;
    costumeIdentify costumeId = costumeIdentify::Uniform;
    std::string costumeNameJpn;
    std::string costumeNameEng;
    std::vector<std::string> objectNames;

    void Equip() const { SetPiecesVisible(player.get(), objectNames, true); }
    void UnEquip() const { SetPiecesVisible(player.get(), objectNames, false); }

    // Shared with HairStyle: a name not found under the player is skipped.
    static void SetPiecesVisible(SceneObject* player, const std::vector<std::string>& names, bool isVisible);
};

} // namespace torvel
