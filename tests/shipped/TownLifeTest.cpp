// The shipped town with the player standing at the start, run as the headless
// game runs it (navigation, input, animation, the null audio device and
// renderer, seed 1): two minutes of it bring a crowd to the start, nobody
// fights a member of their own group, and people go on from place to place.
// The commuters of the main street, moved by the person controller, scream,
// run off, stand again and are knocked out by blows.
#include "game/combat/DamageMessage.h"
#include "game/people/PeopleController.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/Spawner.h"
#include "game/player/MyCameraController.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DataPaths.h"
#include "platform/core/FrameRate.h"
#include "platform/core/Random.h"
#include "platform/input/InputInstall.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace torvel {
namespace {

constexpr float kNearStart = 50.0f;  // metres on the ground from the player's start

float distanceOnGround(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

std::unique_ptr<Scene> openTown()
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Random::seed(1);
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    NavigationConfig navigation;
    navigation.sceneFile = loader.scenePath("main");
    scene->addService<NavigationService>(*scene, navigation).bake();
    installInput(*scene, InputFiles{});
    AnimationService::ensure(*scene);
    scene->addService<AudioMixer>(AudioMixer::openDevice(true));
    scene->addService<NullRenderer>();
    return scene;
}

void runSeconds(Scene& scene, double seconds)
{
    const double until = scene.clock().exactRealtime() + seconds;
    while (scene.clock().exactRealtime() + 1e-6 < until)
        scene.runFrame(FrameRate::headlessStep());
}

Vec3 playerStart(const Scene& scene) { return scene.find("Player")->child(0)->transform().position(); }

// Persons the spawners whose every spawn point lies near the start have made.
int spawnedNearStart(const Scene& scene, const Vec3& start)
{
    int count = 0;
    for (const Spawner* spawner : scene.findObjectsOfType<Spawner>(true)) {
        bool near = !spawner->spawnPoints.empty();
        for (const Ref<SceneObject>& point : spawner->spawnPoints)
            near = near && point && distanceOnGround(point->transform().position(), start) <= kNearStart;
        if (near)
            count += static_cast<int>(spawner->listSpawns.size());
    }
    return count;
}

// "Aki (GroupA) fights Ben (GroupA)" for every person whose target is a mate.
void noteMateFights(const Scene& scene, std::set<std::string>& fights)
{
    for (const PersonIndividualManager* person : scene.findObjectsOfType<PersonIndividualManager>()) {
        const Ref<SceneObject> target = person->GetFightingTarget();
        const auto* foe = target ? target->root()->getComponent<PersonIndividualManager>() : nullptr;
        if (foe && person->mateGroup != MateGroup::None && foe->mateGroup == person->mateGroup)
            fights.insert(person->GetRoot().name() + " fights " + foe->GetRoot().name() + " of its own group");
    }
}

TEST(TownLifeTest, TwoMinutesBringACrowdThatKeepsToItsGroupsAndGoesPlaceToPlace)
{
    std::unique_ptr<Scene> town = openTown();
    const Vec3 start = playerStart(*town);
    std::set<std::string> mateFights;
    for (int second = 0; second < 120; ++second) {
        runSeconds(*town, 1.0);
        noteMateFights(*town, mateFights);
    }
    EXPECT_GE(spawnedNearStart(*town, start), 30) << "too few persons for the town's centre at money 0";
    EXPECT_TRUE(mateFights.empty()) << *mateFights.begin();

    int persons = 0;
    int reached = 0;
    std::ostringstream who;
    for (const PersonIndividualManager* person : town->findObjectsOfType<PersonIndividualManager>(true)) {
        if (&person->GetRoot() != &person->object())
            continue;  // a template under PersonTemplates; the spawned copies stand alone
        ++persons;
        reached += person->destinationsReached();
        who << person->GetRoot().name() << " " << person->destinationsReached() << "; ";
    }
    ASSERT_GT(persons, 0);
    EXPECT_GT(static_cast<double>(reached) / persons, 1.0) << "places reached: " << who.str();
}

TEST(TownLifeTest, ACommuterHitScreamsRunsOffStandsAgainAndFallsWhenItsHitPointsAreGone)
{
    std::unique_ptr<Scene> town = openTown();
    PeopleController* commuter = nullptr;
    for (int second = 0; second < 60 && !commuter; ++second) {
        runSeconds(*town, 1.0);
        for (PeopleController* c : town->findObjectsOfType<PeopleController>())
            if (c->object().activeInHierarchy())
                commuter = c;
    }
    ASSERT_NE(commuter, nullptr) << "no commuter came to the main street";
    SceneObject& root = *commuter->object().root();
    const Ref<PeopleController> watched = commuter->ref<PeopleController>();

    root.sendMessage(DamageMessage::kApplyDamage, DamageMessage::make(1.0f, Vec3(0.0f)));
    runSeconds(*town, 0.5);
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->IsUnderAttacking());
    EXPECT_TRUE(watched->nowEscaping) << "a hurt commuter runs off";
    EXPECT_FLOAT_EQ(watched->hitPoint, 90.0f);

    runSeconds(*town, 10.0);
    EXPECT_FALSE(watched->nowEscaping) << "it stops running and stands again";
    EXPECT_FALSE(watched->object().getComponent<Animator>()->GetBool("Running"));

    root.sendMessage(DamageMessage::kApplyDamage, DamageMessage::make(9.5f, Vec3(0.0f)));
    runSeconds(*town, 1.0);
    ASSERT_TRUE(watched) << "without a ragdoll template the knocked-out commuter stays";
    EXPECT_TRUE(watched->isKnockedOut());
    EXPECT_TRUE(watched->object().getComponent<Animator>()->GetBool("KnockOut"));
}

// Stepping out of the shops' area in the middle of the street: the street's
// people the camera sees stay, those behind it go, and turning round hides
// the rest.
TEST(TownLifeTest, LeavingAnAreaHidesOnlyThePeopleTheCameraCannotSee)
{
    std::unique_ptr<Scene> town = openTown();
    runSeconds(*town, 30.0);
    SceneObject& street = *town->findPath("SpawnAreas/SpawnAreaShops/StreetSpawner");
    Spawner& spawner = *street.getComponent<Spawner>();
    auto shown = [&] {
        int count = 0;
        for (const Ref<SceneObject>& person : spawner.listSpawns)
            count += person && person->activeSelf() ? 1 : 0;
        return count;
    };
    const int before = shown();
    ASSERT_GT(before, 3);

    // Out of the area sideways, through the shops' back wall line, so the
    // street stays in front of the camera.
    town->findPath("Player/Body")->getComponent<RigidBody>()->movePosition(Vec3(-12.0f, 0.05f, 0.0f));
    runSeconds(*town, 0.5);
    ASSERT_FALSE(spawner.canSpawn) << "the player is still inside the area";
    const int kept = shown();
    EXPECT_GT(kept, 0) << "everyone vanished before the player's eyes";
    EXPECT_LT(kept, before) << "nobody out of sight was hidden";

    town->findPath("MainCamera")->getComponent<MyCameraController>()->x += 180.0f;
    runSeconds(*town, 0.5);
    EXPECT_EQ(shown(), 0);
}

} // namespace
} // namespace torvel
