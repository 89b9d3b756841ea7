/*
 * Keeps track of owned and worn items and shows the matching pieces on the player's model.
 * Creation stores the two default items as owned and builds both catalogue maps, then the start
 * hook puts on the stored choice. A wear request unlocks the item if needed, hides the pieces of
 * the whole catalogue, shows the chosen ones, stores the id and writes a trace event. Costumes and
 * hairstyles run through parallel methods with separate maps, preference keys and selection
 * fields. An unlock makes the window rebuild its lists, which calls back into RefreshDic and
 * replaces both maps, so hold no reference into a map across it.
 */
#include "game/progress/CostumeManager.h"

#include "game/frame/GameSettings.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyDebug.h"
#include "game/frame/PlayerPrefsUtility.h"
#include "game/progress/CostumeWindow.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const auto registeredCostumeManager = ComponentType<CostumeManager>("CostumeManager")
                                          .field("player", &CostumeManager::player)
                                          .field("m_gameSettings", &CostumeManager::m_gameSettings)
                                          .field("m_costumeWindow", &CostumeManager::m_costumeWindow);

using Names = std::vector<std::string>;

// The player refs stay empty here and are filled in by catalogueFor. Piece names repeat between
// costumes on purpose: "BodyUpperIn" belongs to Uniform, Suits and Uniform2.
std::vector<Costume> costumeCatalogue()
{
    using C = costumeIdentify;
    return {
        {{}, C::Uniform, "学生服", "School Uniform",
         {"BodyUpperIn", "BodyBottomAll", "CardiganClose", "Shirt", "LowSox", "UniformSkirt", "Pants", "Rofa"}},
        {{}, C::SchoolSwimSuits, "競泳水着", "School Swim Suits", {"BodyAll", "SchoolSwimSuits"}},
        {{}, C::Casual, "カジュアル", "Casual Wear",
         {"BodyUpperInLong", "BodyBottomAll", "Y-ShirtLong", "MicroShortDenim", "GladiatorSandal"}},
        {{}, C::SexyOnepiece, "セクシーワンピース", "Sexy Onepiece", {"BodyAll", "SexyOnepiece", "Pants", "Mule"}},
        {{}, C::Bikini, "ビキニ水着", "Bikini", {"BodyAll", "SwimSuits"}},
        {{}, C::Suits, "スーツ", "Suits",
         {"BodyUpperIn", "BodyBottomAll", "SuitsJacket", "ShirtHalf", "SuitsSkirt", "Pants", "Heel"}},
        {{}, C::Uniform2, "胸元が開いた学生服", "Sexy School Uniform",
         {"BodyUpperIn", "BodyBottomAll", "CardiganClose", "ShirtOpen", "LowSox", "UniformSkirt", "Pants", "Rofa"}},
    };
}

// Every hairstyle but the short one: its front, the three shared pieces, then
// its back, back-cull and side pieces.
Names hairPieces(const char* front, const char* back, const char* backCull, const char* side)
{
    return {front, "HairFront1_2", "HairFront1_4", "HairBack_Tail", back, backCull, side};
}

// ShortA spells out its five pieces instead of calling hairPieces, because it has no back-cull and
// no side piece.
std::vector<HairStyle> hairStyleCatalogue()
{
    using H = hairStyleIdentify;
    return {
        {{}, H::Medium, "ミディアムヘア", "MiddiumHairA",
         hairPieces("HairFrontA", "HairBack_Middle", "HairMiddleBackCull", "HairSideInCurl")},
        {{}, H::PattsunMedium, "前髪ぱっつんミディアム", "MiddiumHairB",
         hairPieces("HairFrontBob", "HairBack_Middle", "HairMiddleBackCull", "HairSideInCurl")},
        {{}, H::Long, "ロングヘア", "LongHairA",
         hairPieces("HairFrontA", "HairBack_LongWide", "HairLongBackCull", "HairSideInCurl")},
        {{}, H::PattsunLong, "前髪ぱっつんロング", "LongHairB",
         hairPieces("HairFrontBob", "HairBack_LongWide", "HairLongBackCull", "HairSideInCurl")},
        {{}, H::MediumOutHane, "ミディアム外ハネ", "MiddiumHairC",
         hairPieces("HairFrontA", "HairBack_Middle", "HairMiddleBackCull", "HairSideOutHane")},
        {{}, H::LongGorgeous, "ゴージャスロングヘア", "LongHairC",
         hairPieces("HairFront_Gal", "HairBack_Long", "HairLongBackCull", "HairSideInCurl")},
        {{}, H::ShortA, "横分けショートヘア", "ShortHairA",
         {"HairFront4_1", "HairFront1_2", "HairFront1_4", "HairBack_Tail", "HairBack_Short"}},
        {{}, H::YokowakeMedium, "横分けミディアムヘア", "MiddiumHairD",
         hairPieces("HairFront4_1", "HairBack_Middle", "HairMiddleBackCull", "HairSideOutHane")},
        {{}, H::YokowakeLong, "横分けロングヘア", "LongHairD",
         hairPieces("HairFront4_1", "HairBack_LongWide", "HairLongBackCull", "HairSideInCurl")},
    };
}

// Builds a catalogue map keyed by id, each item pointing at the player.
template <class Item>
std::map<int, Item> catalogueFor(std::vector<Item> items, SceneObject* player, int (*idOf)(const Item&))
{
    // The map iterates in ascending id order. With ids running from 0 without gaps, the n-th item
    // visited is the one with id n, and the window's lists rely on that.
    std::map<int, Item> map;
    for (Item& item : items) {
        // Without a player the item gets an empty ref, and SetPiecesVisible then returns at once,
        // so the catalogue can still be listed by name.
        item.player = player ? player->ref() : Ref<SceneObject>();
        // std::move is only a cast, so idOf still reads an intact item before emplace builds the
        // map's copy from it. If two items had the same id, the first would stay and the second
        // would be dropped.
        map.emplace(idOf(item), std::move(item));
    }
    return map;
}

int costumeKey(const Costume& c) { return static_cast<int>(c.costumeId); }
int hairStyleKey(const HairStyle& h) { return static_cast<int>(h.hairStyleId); }

} // namespace

void CostumeManager::created()
{
    // Called for its side effect: it fills the player ref before the catalogues are built.
    GetPlayerObject();
    // Runs at every creation, not just the first, so the defaults are owned again even when the
    // stored list was unreadable and read as empty.
    SaveOwnCostume(costumeIdentify::Uniform);
    SaveOwnHairStyle(hairStyleIdentify::Medium);
    InitEquipData();
}

void CostumeManager::started() { LoadEquip(); }

SceneObject* CostumeManager::GetPlayerObject()
{
    // A player that is already set wins over the shared one. While the ref is empty the lookup is
    // repeated at each call, so a later rebuild of the maps can pick up a player that was not
    // there at first.
    if (!player)
        player = MyCommon::playerTranform;
    return player.get();
}

void CostumeManager::InitEquipData()
{
    SetCostumeDic();
    SetHairStylesDic();
    // Lists that already have entries are left alone. Otherwise they receive copies in id order,
    // so position equals id, as UnequipCostume and UnequipHairStyle need. RefreshDic rebuilds only
    // the maps, not these copies.
    if (costumes.empty())
        for (const auto& [id, costume] : m_dicCostumes)
            costumes.push_back(costume);
    if (hairStyles.empty())
        for (const auto& [id, hairStyle] : m_dicHairs)
            hairStyles.push_back(hairStyle);
}

const std::map<int, Costume>& CostumeManager::SetCostumeDic()
{
    // The assignment replaces the whole map, which ends the life of references and iterators into
    // its former items.
    m_dicCostumes = catalogueFor(costumeCatalogue(), GetPlayerObject(), &costumeKey);
    return m_dicCostumes;
}

const std::map<int, HairStyle>& CostumeManager::SetHairStylesDic()
{
    m_dicHairs = catalogueFor(hairStyleCatalogue(), GetPlayerObject(), &hairStyleKey);
    return m_dicHairs;
}

void CostumeManager::RefreshDic()
{
    SetCostumeDic();
    SetHairStylesDic();
}

const std::map<int, Costume>& CostumeManager::GetCostumeDic()
{
    // Builds the map on first use, so callers need not wait for InitEquipData. Both branches are
    // lvalues, so the caller gets a reference to the member and no copy is made.
    return m_dicCostumes.empty() ? SetCostumeDic() : m_dicCostumes;
}

const std::map<int, HairStyle>& CostumeManager::GetHairStyleDic()
{
    return m_dicHairs.empty() ? SetHairStylesDic() : m_dicHairs;
}

DotNetList<std::int32_t> CostumeManager::LoadOwnList(const std::string& key)
{
    try {
        return PlayerPrefsUtility::LoadList<std::int32_t>(key);
    } catch (const PrefsDecodeError& error) {
        const std::string backup = key + kUnreadableSuffix;
        // Only the first unreadable text is kept: if the backup entry exists already, a later
        // failure does not overwrite it. For costumes the backup key is
        // "SaveData_OwnCostumes_Unreadable". It has to be written here, since the next SaveOwn
        // replaces the original entry.
        if (!PlayerPrefsUtility::ExistsSaveData(backup))
            PlayerPrefsUtility::Save(backup, PlayerPrefsUtility::LoadAndDecryptValue(key));
        MyDebug::LogWarning("stored list \"" + key + "\" cannot be read (" + error.what() + "); kept as \"" +
                            backup + "\", starting from the defaults");
        return {};
    }
}

// Reads the store at each call and caches nothing, so an item saved a moment ago counts as owned
// at once. Even this query can write a backup entry when the list is unreadable.
bool CostumeManager::IsOwn(const std::string& key, int id) { return LoadOwnList(key).contains(id); }

void CostumeManager::SaveOwn(const std::string& key, int id)
{
    DotNetList<std::int32_t> owned = LoadOwnList(key);
    // Removing before adding keeps an id from being listed twice. Saving 0 into the list 0, 3
    // gives 3, 0, so the order tells nothing about the item's id.
    owned.remove(id);
    owned.add(id);
    PlayerPrefsUtility::CleanSaveList(key, owned);
}

void CostumeManager::SaveEquipCostume(costumeIdentify id) { PlayerPrefs::SetInt(KEY_EQUIP_COSTUME, static_cast<int>(id)); }

void CostumeManager::SaveEquipHairStyle(hairStyleIdentify id)
{
    PlayerPrefs::SetInt(KEY_EQUIP_HAIRSTYLE, static_cast<int>(id));
}

int CostumeManager::GetCurrentEquipCostume() { return PlayerPrefs::GetInt(KEY_EQUIP_COSTUME); }

int CostumeManager::GetCurrentEquipHairStyle() { return PlayerPrefs::GetInt(KEY_EQUIP_HAIRSTYLE); }

void CostumeManager::LoadEquip()
{
    // The fallback 0 is Uniform, and for hair Medium, which creation has already stored as owned,
    // so a first start asks for no advert. A stored id takes the full wear path too: if 3 was worn
    // but the owned list was reset to 0, costume 3 is unlocked again here.
    const int costume = PlayerPrefs::HasKey(KEY_EQUIP_COSTUME) ? GetCurrentEquipCostume() : 0;
    EquipCostume(static_cast<costumeIdentify>(costume));
    const int hairStyle = PlayerPrefs::HasKey(KEY_EQUIP_HAIRSTYLE) ? GetCurrentEquipHairStyle() : 0;
    EquipHairStyle(static_cast<hairStyleIdentify>(hairStyle));
}

void CostumeManager::EquipCostume(costumeIdentify cosId)
{
    // The unlock comes first because it may replace the maps. Hiding must come before showing:
    // going from Uniform to Suits, "BodyUpperIn", "BodyBottomAll" and "Pants" belong to both, and
    // hiding afterwards would take them off the new costume.
    RewardAdProcessCostume(cosId);
    AllUnequipCostume();
    ToggleCostume(static_cast<int>(cosId), true);
    SaveEquipCostume(cosId);
    GameplayTrace::event(scene(), GameplayEvents::kCostumeWorn).integer("id", static_cast<int>(cosId));
}

void CostumeManager::EquipHairStyle(hairStyleIdentify hairId)
{
    // The same order as in EquipCostume matters even more here, since all nine hairstyles share
    // "HairFront1_2", "HairFront1_4" and "HairBack_Tail".
    RewardAdProcessHairStyle(hairId);
    AllUnequipHairStyle();
    ToggleHairStyle(static_cast<int>(hairId), true);
    SaveEquipHairStyle(hairId);
    GameplayTrace::event(scene(), GameplayEvents::kHairStyleWorn).integer("id", static_cast<int>(hairId));
}

void CostumeManager::RewardAdProcessCostume(costumeIdentify cosId)
{
    // Set before the ownership check, so it names the latest item asked for, owned or not.
    // CompleteCostumeAdCallback has no id of its own and relies on it.
    m_nowSelectCostume = cosId;
    if (IsCostumeOwn(cosId))
        return;
    ShowRewardAd();
    SaveOwnCostume(m_nowSelectCostume);
    GameplayTrace::event(scene(), GameplayEvents::kCostumeBought).integer("id", static_cast<int>(cosId));
    // Must follow the save: the window reads ownership from the store when it builds the entry
    // texts, so an earlier rebuild would still show the unlock mark.
    RefreshDropdown();
}

void CostumeManager::RewardAdProcessHairStyle(hairStyleIdentify hairId)
{
    // The hairstyle counterpart of m_nowSelectCostume, read by CompleteHairStyleAdCallback. The
    // two are separate, so choosing hair does not disturb a costume choice.
    m_nowSelectHairStyle = hairId;
    if (IsHairStyleOwn(hairId))
        return;
    ShowRewardAd();
    SaveOwnHairStyle(m_nowSelectHairStyle);
    GameplayTrace::event(scene(), GameplayEvents::kHairStyleBought).integer("id", static_cast<int>(hairId));
    RefreshDropdown();
}

void CostumeManager::AllUnequipCostume()
{
    // Goes through the whole catalogue, so it needs no record of what is worn and also clears
    // pieces that were visible in the scene from the start.
    for (const auto& [id, costume] : GetCostumeDic())
        costume.UnEquip();
}

void CostumeManager::AllUnequipHairStyle()
{
    for (const auto& [id, hairStyle] : GetHairStyleDic())
        hairStyle.UnEquip();
}

void CostumeManager::ToggleCostume(int id, bool isVisible)
{
    const auto& dic = GetCostumeDic();
    // An id without an entry changes nothing, whereas operator[] would have added an empty item.
    if (const auto found = dic.find(id); found != dic.end())
        Costume::SetPiecesVisible(found->second.player.get(), found->second.objectNames, isVisible);
}

void CostumeManager::ToggleHairStyle(int id, bool isVisible)
{
    const auto& dic = GetHairStyleDic();
    if (const auto found = dic.find(id); found != dic.end())
        Costume::SetPiecesVisible(found->second.player.get(), found->second.objectNames, isVisible);
}

void CostumeManager::UnequipCostume(int id)
{
    // Works on the public list by position, not on the map by id. Negative and too large values
    // are ignored.
    if (id >= 0 && static_cast<std::size_t>(id) < costumes.size())
        costumes[static_cast<std::size_t>(id)].UnEquip();
}

void CostumeManager::UnequipHairStyle(int id)
{
    if (id >= 0 && static_cast<std::size_t>(id) < hairStyles.size())
        hairStyles[static_cast<std::size_t>(id)].UnEquip();
}

void CostumeManager::CompleteCostumeAdCallback(bool completed, const std::string&)
{
    if (!completed)
        return;
    // Saves the latest selection, whichever request the callback belongs to. If
    // RewardAdProcessCostume has stored the id already, this only moves it to the end of the list.
    SaveOwnCostume(m_nowSelectCostume);
    RefreshDropdown();
}

void CostumeManager::CompleteHairStyleAdCallback(bool completed, const std::string&)
{
    if (!completed)
        return;
    SaveOwnHairStyle(m_nowSelectHairStyle);
    RefreshDropdown();
}

void CostumeManager::RefreshDropdown()
{
    // The window answers by calling RefreshDic on its manager before refilling its lists. Without
    // a window, ownership is still saved and only the display step is skipped.
    if (CostumeWindow* window = m_costumeWindow.get())
        window->RefreshDropdown();
}

void CostumeManager::ShowRewardAd()
{
    // Without settings no advert is asked for, and the caller goes on to unlock the item.
    if (GameSettings* settings = m_gameSettings.get())
        settings->ShowRewardAd();
}

} // namespace torvel
