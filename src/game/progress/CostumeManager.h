#pragma once
// The costume and hairstyle catalogue, what the player owns and what is worn.
// Owned items are lists of ids kept through PlayerPrefsUtility (the phone
// build's binary form, so saves move between the two); the worn ids are plain
// integer entries. Wearing an item hides the pieces of every item, then shows
// the chosen item's pieces, because many pieces belong to several items.
// Choosing an item not yet owned asks GameSettings for a rewarded advert and
// makes the item owned at once, advert or not. A stored owned list that cannot
// be decoded is kept under "<key>_Unreadable", logged, and read as empty, so
// the defaults are owned again and the game goes on. Wearing and buying are
// "costumeWorn", "hairStyleWorn", "costumeBought" and "hairStyleBought" events
// of the gameplay trace. Uses created, started.
#include "game/frame/dotnet/DotNetList.h"
#include "game/progress/Costume.h"
#include "game/progress/HairStyle.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace torvel {

class CostumeWindow;
class GameSettings;

class CostumeManager final : public Component {
public:
    static constexpr const char* KEY_OWN_COSTUMES = "SaveData_OwnCostumes";
    static constexpr const char* KEY_OWN_HAIRSTYLES = "SaveData_OwnHairStyles";
    static constexpr const char* KEY_EQUIP_COSTUME = "SaveData_EquipCostume";
    static constexpr const char* KEY_EQUIP_HAIRSTYLE = "SaveData_EquipHairStyle";
    static constexpr const char* kUnreadableSuffix = "_Unreadable";

    Ref<SceneObject> player;
    std::vector<Costume> costumes;      // the catalogue's costumes unless the scene gives its own
    std::vector<HairStyle> hairStyles;  // likewise
    Ref<GameSettings> m_gameSettings;
    Ref<CostumeWindow> m_costumeWindow;

    SceneObject* GetPlayerObject();
    void InitEquipData();
    const std::map<int, Costume>& SetCostumeDic();
    const std::map<int, HairStyle>& SetHairStylesDic();
    void RefreshDic();
    const std::map<int, Costume>& GetCostumeDic();
    const std::map<int, HairStyle>& GetHairStyleDic();

    static bool IsOwn(const std::string& key, int id);
    static bool IsCostumeOwn(costumeIdentify id) { return IsOwn(KEY_OWN_COSTUMES, static_cast<int>(id)); }
    static bool IsHairStyleOwn(hairStyleIdentify id) { return IsOwn(KEY_OWN_HAIRSTYLES, static_cast<int>(id)); }
    static void SaveOwn(const std::string& key, int id);
    static void SaveOwnCostume(costumeIdentify id) { SaveOwn(KEY_OWN_COSTUMES, static_cast<int>(id)); }
    static void SaveOwnHairStyle(hairStyleIdentify id) { SaveOwn(KEY_OWN_HAIRSTYLES, static_cast<int>(id)); }
    static void SaveEquipCostume(costumeIdentify id);
    static void SaveEquipHairStyle(hairStyleIdentify id);
    static int GetCurrentEquipCostume();
    static int GetCurrentEquipHairStyle();
    // The owned list under key; an entry that cannot be decoded reads as
    // empty after its text is kept under key + kUnreadableSuffix.
    static DotNetList<std::int32_t> LoadOwnList(const std::string& key);

    void LoadEquip();
    void EquipCostume(costumeIdentify cosId);
    void EquipHairStyle(hairStyleIdentify hairId);
    void RewardAdProcessCostume(costumeIdentify cosId);
    void RewardAdProcessHairStyle(hairStyleIdentify hairId);
    void AllUnequipCostume();
    void AllUnequipHairStyle();
    void ToggleCostume(int id, bool isVisible);
    void ToggleHairStyle(int id, bool isVisible);
    void UnequipCostume(int id);
    void UnequipHairStyle(int id);
    void CompleteCostumeAdCallback(bool completed, const std::string& advertiser);
    void CompleteHairStyleAdCallback(bool completed, const std::string& advertiser);
    void RefreshDropdown();

    costumeIdentify nowSelectCostume() const { return m_nowSelectCostume; }
    hairStyleIdentify nowSelectHairStyle() const { return m_nowSelectHairStyle; }

protected:
    void created() override;
    void started() override;

private:
    void ShowRewardAd();

    std::map<int, Costume> m_dicCostumes;
    std::map<int, HairStyle> m_dicHairs;
    costumeIdentify m_nowSelectCostume = costumeIdentify::Uniform;
    hairStyleIdentify m_nowSelectHairStyle = hairStyleIdentify::Medium;
};

} // namespace torvel
