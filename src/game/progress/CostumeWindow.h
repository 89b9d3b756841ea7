#pragma once
// The costume window: two drop-down lists, the seven costumes and the nine
// hairstyles, each entry the item's name in the player's language behind an
// unlock mark when the player does not own it yet. Picking an entry asks
// CostumeManager to wear that item (the entry's index is the item's id); the
// manager rebuilds the lists through RefreshDropdown when an item becomes
// owned. The lists are rebuilt each time the panel is shown; the selection
// is the list's own and is not matched to the worn item. Uses enabled.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class CostumeManager;
class GameSettings;
class UiDropdown;

class CostumeWindow final : public Component {
public:
    static constexpr const char* kUnlockMarkJapanese = "[広告を見て解除]";
    static constexpr const char* kUnlockMarkEnglish = "[Watch AD to Unlock]";

    Ref<UiDropdown> dropDownCostume;
    Ref<UiDropdown> dropDownHairstyle;
    Ref<CostumeManager> m_costumeMgr;
    Ref<GameSettings> m_gameSettings;

    void SetCostumeList(UiDropdown& list);
    void SetHairStyleList(UiDropdown& list);
    void RefreshDropdown();
    CostumeManager* GetCostumeManager() const { return m_costumeMgr.get(); }

    // The entry text: the mark (empty when owned), a space, then the name.
    static std::string EntryText(bool owned, const std::string& nameJpn, const std::string& nameEng);

protected:
    void enabled() override;
};

} // namespace torvel
