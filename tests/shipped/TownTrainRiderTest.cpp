// The shipped town's train takes townspeople whose errand ends at a station:
// a student sent to the south station, where the train stands at the start,
// waits on the platform, steps in through a doorway, rides north unhurt and
// steps out onto the north platform once the train has stopped there; one
// standing in the train on another errand is carried unhurt and steps out
// where the train stops. Run as the headless game runs it (navigation, input,
// animation, seed 1).
#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "game/transport/TrainManager.h"
#include "game/transport/TrainRider.h"
#include "platform/anim/AnimationService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DataPaths.h"
#include "platform/core/FrameRate.h"
#include "platform/core/Random.h"
#include "platform/input/InputInstall.h"
#include "platform/nav/NavigationService.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

class TownTrainRider : public testing::Test {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        Random::seed(1);
        SceneLoader loader(DataPaths::root());
        m_town = loader.loadScene("main");
        NavigationConfig navigation;
        navigation.sceneFile = loader.scenePath("main");
        m_town->addService<NavigationService>(*m_town, navigation).bake();
        installInput(*m_town, InputFiles{});
        AnimationService::ensure(*m_town);
        m_town->addService<AudioMixer>(AudioMixer::openDevice(true));
        m_town->addService<NullRenderer>();
        m_train = m_town->findObjectOfType<TrainManager>();
        ASSERT_NE(m_train, nullptr);
    }

    // A student from the town's templates, out on an errand to the south
    // station, put on its platform a few metres from the standing train.
    SceneObject& studentForTheSouthTrain()
    {
        SceneObject* model = m_town->findPath("PersonTemplates/TemplateStudentNormal");
        EXPECT_NE(model, nullptr);
        SceneObject& person = ObjectPool::of(*m_town).spawn(*model, Vec3(75.0f, 0.45f, -108.0f), Quat(1, 0, 0, 0));
        auto* card = person.getComponent<PersonIndividualManager>();
        card->m_purposeBehaviour = PurposeBehaviour::GoTrain;
        card->destinationTrain = m_town->findPath("Destinations/StationSouth")->ref();
        return person;
    }

    // A student about its own errand, standing in the train as it is about
    // to leave (stepped in after someone, say).
    SceneObject& studentStandingInTheTrain()
    {
        SceneObject* model = m_town->findPath("PersonTemplates/TemplateStudentNormal");
        EXPECT_NE(model, nullptr);
        SceneObject& person = ObjectPool::of(*m_town).spawn(*model, Vec3(0.0f, 0.05f, -60.0f), Quat(1, 0, 0, 0));
        m_town->runSeconds(0.3f, FrameRate::headlessStep());
        const Vec3 train = m_train->m_trainObject->transform().position();
        person.child(0)->transform().setPosition(train + Vec3(0.0f, 0.5f, 0.0f));
        return person;
    }

    void runUntil(double seconds)
    {
        while (m_town->clock().exactRealtime() + 1e-6 < seconds)
            m_town->runFrame(FrameRate::headlessStep());
    }

    bool rides(const SceneObject& person) const
    {
        const auto& riders = m_train->passengers();
        return std::any_of(riders.begin(), riders.end(),
                           [&](const Ref<SceneObject>& r) { return r.get() == person.child(0); });
    }

    std::unique_ptr<Scene> m_town;
    TrainManager* m_train = nullptr;
};

TEST_F(TownTrainRider, AStudentBoundForTheStationRidesToTheOtherPlatformAndStepsOff)
{
    SceneObject& person = studentForTheSouthTrain();
    SceneObject& body = *person.child(0);
    const TrainRider* rider = body.getComponent<TrainRider>();
    ASSERT_NE(rider, nullptr);

    runUntil(20.0);  // the doors close at about 16 s, the train leaves at 21 s
    EXPECT_TRUE(rides(person)) << "not aboard when the doors closed, at z " << body.transform().position().z;

    runUntil(30.0);
    EXPECT_GT(body.transform().position().z, -60.0) << "not carried north";

    runUntil(45.0);  // arrival at about 37 s
    const Vec3 at = body.transform().position();
    EXPECT_FALSE(rides(person)) << "still aboard at the north station";
    EXPECT_NEAR(at.z, 100.0, 20.0);
    EXPECT_GT(at.x, 73.0);
    EXPECT_LT(at.x, 78.0) << "not on the north platform";
    EXPECT_EQ(rider->phase(), TrainRider::Phase::Idle);
    EXPECT_GT(person.getComponent<HealthManager>()->GetCurrentHealth(), 0.0f) << "struck while riding";
}

TEST_F(TownTrainRider, APersonCarriedWithoutAnErrandStandsUnhurtAndStepsOffWhereTheTrainStops)
{
    runUntil(19.0);  // the doors are closed, the train leaves at 21 s
    SceneObject& person = studentStandingInTheTrain();
    SceneObject& body = *person.child(0);

    runUntil(30.0);
    EXPECT_GT(body.transform().position().z, -60.0) << "not carried north";
    EXPECT_EQ(body.getComponent<TrainRider>()->phase(), TrainRider::Phase::Held);

    runUntil(45.0);
    const Vec3 at = body.transform().position();
    EXPECT_FALSE(rides(person)) << "still aboard at the north station";
    EXPECT_NEAR(at.z, 100.0, 20.0);
    EXPECT_LT(at.x, 78.0) << "not on the north platform";
    EXPECT_GT(person.getComponent<HealthManager>()->GetCurrentHealth(), 0.0f) << "struck while riding";
}

} // namespace
} // namespace torvel
