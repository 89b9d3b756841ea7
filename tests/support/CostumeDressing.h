#pragma once
// A player with every garment and hair piece of the catalogue as a child of
// its body, a GameSettings that reaches an advert service which is always
// ready (and counts what it shows), and a CostumeManager dressing that player
// from a store that outlives the scene, so one test can start the game twice.
#include "game/frame/GameSettings.h"
#include "game/progress/CostumeManager.h"
#include "platform/app/LocalAdService.h"
#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/HookHold.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <memory>
#include <optional>

namespace torvel::test {

inline const char* const kCostumeDressingPieces[] = {
    "BodyUpperIn", "BodyBottomAll", "CardiganClose", "Shirt", "LowSox", "UniformSkirt", "Pants", "Rofa", "BodyAll",
    "SchoolSwimSuits", "BodyUpperInLong", "Y-ShirtLong", "MicroShortDenim", "GladiatorSandal", "SexyOnepiece", "Mule",
    "SwimSuits", "SuitsJacket", "ShirtHalf", "SuitsSkirt", "Heel", "ShirtOpen", "HairFrontA", "HairFrontBob",
    "HairFront_Gal", "HairFront4_1", "HairFront1_2", "HairFront1_4", "HairBack_Tail", "HairBack_Middle",
    "HairBack_LongWide", "HairBack_Long", "HairBack_Short", "HairMiddleBackCull", "HairLongBackCull",
    "HairSideInCurl", "HairSideOutHane",
};

class CostumeDressing {
public:
    CostumeDressing()
    {
        Language::set(SystemLanguage::English);
        m_previousStore = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        m_previousAdverts = AppContext::current().adverts;
        adverts = std::make_shared<LocalAdService>(AdSettings{}, true);
        AppContext::current().adverts = adverts;
    }
    ~CostumeDressing()
    {
        world.reset();
        AppContext::current().adverts = m_previousAdverts;
        PlayerPrefs::install(m_previousStore);
        Language::resetToEnvironment();
    }
    CostumeDressing(const CostumeDressing&) = delete;
    CostumeDressing& operator=(const CostumeDressing&) = delete;

    // A new scene on the same store: the game started (again).
    CostumeManager& start()
    {
        world.reset();
        world.emplace();
        Scene& scene = world->scene;
        {
            HookHold hold(scene);
            player = &scene.createObject("Player");
            SceneObject& body = scene.createObject("Body", player);
            for (const char* piece : kCostumeDressingPieces)
                scene.createObject(piece, &body);
            settings = &scene.createObject("Settings").addComponent<GameSettings>();
            manager = &scene.createObject("Costumes").addComponent<CostumeManager>();
            manager->player = player->ref();
            manager->m_gameSettings = settings->ref<GameSettings>();
        }
        world->frame();
        return *manager;
    }

    bool shown(const char* piece) const { return player->findDeep(piece, true)->activeSelf(); }

    std::optional<TestWorld> world;
    std::shared_ptr<LocalAdService> adverts;
    SceneObject* player = nullptr;
    GameSettings* settings = nullptr;
    CostumeManager* manager = nullptr;

private:
    TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previousStore;
    std::shared_ptr<AdService> m_previousAdverts;
};

} // namespace torvel::test
