/*
 * Fills two drop-down lists from the manager's catalogue maps and turns a picked index into a wear
 * request. Picking an item not yet owned leads back here: the manager stores it and calls
 * RefreshDropdown, so a list is refilled and given a new listener during its own selection
 * callback. A list or manager that is not set is skipped.
 */
#include "game/progress/CostumeWindow.h"

#include "game/frame/GameSettings.h"
#include "game/frame/MyCommon.h"
#include "game/progress/CostumeManager.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiDropdown.h"

namespace torvel {
namespace {
const auto registeredCostumeWindow = ComponentType<CostumeWindow>("CostumeWindow")
                                         .field("dropDownCostume", &CostumeWindow::dropDownCostume)
                                         .field("dropDownHairstyle", &CostumeWindow::dropDownHairstyle)
                                         .field("m_costumeMgr", &CostumeWindow::m_costumeMgr)
                                         .field("m_gameSettings", &CostumeWindow::m_gameSettings);
}

void CostumeWindow::enabled()
{
    if (UiDropdown* list = dropDownCostume.get())
        SetCostumeList(*list);
    if (UiDropdown* list = dropDownHairstyle.get())
        SetHairStyleList(*list);
}

std::string CostumeWindow::EntryText(bool owned, const std::string& nameJpn, const std::string& nameEng)
{
    const bool japanese = MyCommon::IsJapanese();
    // In English an unowned Bikini reads "[Watch AD to Unlock] Bikini"; once owned it reads "
    // Bikini", with the space kept.
    const std::string mark = owned ? "" : (japanese ? kUnlockMarkJapanese : kUnlockMarkEnglish);
    return mark + " " + (japanese ? nameJpn : nameEng);
}

void CostumeWindow::SetCostumeList(UiDropdown& list)
{
    CostumeManager* manager = m_costumeMgr.get();
    if (!manager)
        return;
    list.clearOptions();
    // Options are added in ascending id order from 0, so option 3 is costume 3 and the listener
    // can cast the index straight to an id.
    for (const auto& [id, costume] : manager->GetCostumeDic())
        list.addOption(EntryText(CostumeManager::IsCostumeOwn(costume.costumeId), costume.costumeNameJpn,
                                 costume.costumeNameEng));
    // The list is rebuilt many times. Without this each rebuild would leave one more listener
    // behind, and a single pick would wear the item several times.
    list.valueChanged().removeAllListeners();
    list.valueChanged().addListener([mgr = m_costumeMgr](int index) {
        if (CostumeManager* equipper = mgr.get())
            equipper->EquipCostume(static_cast<costumeIdentify>(index));
    });
}

void CostumeWindow::SetHairStyleList(UiDropdown& list)
{
    CostumeManager* manager = m_costumeMgr.get();
    if (!manager)
        return;
    list.clearOptions();
    for (const auto& [id, hairStyle] : manager->GetHairStyleDic())
        list.addOption(EntryText(CostumeManager::IsHairStyleOwn(hairStyle.hairStyleId), hairStyle.hairStyleNameJpn,
                                 hairStyle.hairStyleNameEng));
    list.valueChanged().removeAllListeners();
    // Captures a copy of the ref instead of this window, and checks it when the pick happens, not
    // when the list is built.
    list.valueChanged().addListener([mgr = m_costumeMgr](int index) {
        if (CostumeManager* equipper = mgr.get())
            equipper->EquipHairStyle(static_cast<hairStyleIdentify>(index));
    });
}

void CostumeWindow::RefreshDropdown()
{
    // Comes first, so the lists are filled from maps that are already rebuilt.
    if (CostumeManager* manager = m_costumeMgr.get())
        manager->RefreshDic();
    if (UiDropdown* list = dropDownCostume.get())
        SetCostumeList(*list);
    if (UiDropdown* list = dropDownHairstyle.get())
        SetHairStyleList(*list);
}

} // namespace torvel
