// A simple townsperson's movement states as a caller sees them: hit points
// when started, the reach square, the animation parameters of each state, the
// chase and escape destinations on a real navigation mesh, the hurt state's
// delayed clears, the knock-out and its ragdoll, screams, names and talking.
#include "game/people/PersonController.h"

#include "game/dismember/DismemberManager.h"
#include "game/people/PeopleController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTestWorld.h"
#include "platform/nav/NavigationService.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// A controller with just the parameters a person drives and no transitions,
// so a trigger stays set where the test can read it.
std::shared_ptr<const AnimatorController> personParameters()
{
    // With a single state and no transition, nothing consumes a trigger once it is set. That lets
    // GetBool on a trigger's name tell whether a call fired it.
    auto asset = std::make_shared<AnimatorController>();
    asset->name = "PersonParameters";
    for (const char* flag : {"Running", "AttackMode", "KnockOut"})
        asset->parameters.push_back({flag, ParameterType::Bool, 0.0f});
    for (const char* trigger : {"TriggerRun", "TriggerAttackMode", "TriggerAttack", "TriggerDamage", "TriggerKO",
                                "TriggerStandUp"})
        asset->parameters.push_back({trigger, ParameterType::Trigger, 0.0f});
    LayerDef layer;
    layer.name = "Base";
    auto still = std::make_shared<AnimationClip>();
    still->name = "Still";
    layer.states.push_back(StateDef{"Idle", "", {Motion{still, 0.0f}}, -1, 1.0f, -1, true, {}});
    asset->layers.push_back(layer);
    asset->finish();
    return asset;
}

// The clip is silent, since only its name and volume are looked at. It has to last, because
// played() finds nothing but voices that are still sounding, and the scream test looks about two
// seconds after the first scream may have started.
AudioClipRef clip(const std::string& name) { return std::make_shared<AudioClip>(name, 100, 1, std::vector<float>(1000)); }

// Log lines written while it lives.
class LogCapture {
public:
    // setSink returns the sink it replaces. The list of lines is declared before m_previous and so
    // is already constructed when the lambda can first be called.
    LogCapture()
        : m_previous(Log::setSink([this](LogLevel, std::string_view message, std::string_view) {
              lines.emplace_back(message);
          }))
    {
    }
    ~LogCapture() { Log::setSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Compares whole lines, so a message that merely contains the text is not counted.
    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;

private:
    Log::Sink m_previous;
};

// A player and one person on the walled yard's navigation mesh; the person
// starts at the origin's west side, the player to the east.
class PersonControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The yard has to stand before the bake, or the mesh would be made without its ground and
        // walls.
        test::buildYard(world.scene);
        NavigationService::of(world.scene).bake();
        player = &world.scene.createObject("Player");
        player->setTag("Player");
        // Eight units from kPersonStart along z, far outside the reach of 0.6, so a chase does not
        // begin as already arrived.
        player->transform().setPosition(Vec3(-5.0f, 0.0f, 8.0f));
    }

    // Each call makes a further person on the same spot and points agent, animator and audio at
    // it. Tests that loop over cases therefore read the newest person, while the earlier ones stay
    // in the scene.
    template <class T = PersonController>
    T& makePerson(float hitPoint = 0.0f)
    {
        return makePersonOn<T>(world.scene.createObject("Taro"), hitPoint);
    }

    template <class T>
    T& makePersonOn(SceneObject& o, float hitPoint = 0.0f)
    {
        // The order matters: the agent, animator and audio source are added before the person that
        // works with them, and hit points and voices are set before the frame at the end, in which
        // the person starts and settles its hit points.
        o.transform().setPosition(kPersonStart);
        agent = &o.addComponent<NavAgent>();
        animator = &o.addComponent<Animator>();
        animator->setController(personParameters());
        audio = &o.addComponent<AudioSource>();
        T& person = o.addComponent<T>();
        person.hitPoint = hitPoint;
        person.voiceAttack = clip("attack");
        person.voiceDamage = clip("damage");
        person.voiceKnockOut = clip("knockout");
        person.voiceScream = clip("scream");
        world.frame();
        return person;
    }

    // Volume factors of the one-shots of that clip still sounding.
    std::vector<float> played(const std::string& clipName) const
    {
        std::vector<float> volumes;
        // A voice may carry no clip, so the pointer is tested before the name is read. The volumes
        // come from the audio source of the person made last.
        for (const SourceVoice& v : audio->voices())
            if (v.clip && v.clip->name() == clipName)
                volumes.push_back(v.volumeScale);
        return volumes;
    }

    static constexpr Vec3 kPersonStart{-5.0f, 0.0f, 0.0f};

    // The world is declared before the pointers into its scene. They are null until makePersonOn
    // or SetUp fills them, so a test must make a person before it reads agent, animator or audio.
    test::TestWorld world;
    SceneObject* player = nullptr;
    NavAgent* agent = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
};

TEST_F(PersonControllerTest, HitPointsOfZeroOrLessStartAtThirty)
{
    struct Case {
        float designed;
        float started;
    };
    // The value is compared after the first frame, which makePerson has already run: 0 and -4 are
    // both replaced by 30, while 12 is kept.
    for (const Case c : {Case{0.0f, 30.0f}, Case{-4.0f, 30.0f}, Case{12.0f, 12.0f}}) {
        PersonController& person = makePerson(c.designed);
        EXPECT_FLOAT_EQ(person.hitPoint, c.started) << "designed " << c.designed;
    }
}

TEST_F(PersonControllerTest, ThePeopleControllerWalksAtSixAndKeepsTheBaseStart)
{
    // No hit points are given, so the person is created with 0. Ending at 30 shows that the
    // derived class still goes through the base class's start.
    PeopleController& person = makePerson<PeopleController>();
    EXPECT_FLOAT_EQ(person.walkSpeed, 6.0f);
    EXPECT_FLOAT_EQ(person.hitPoint, 30.0f);
}

TEST_F(PersonControllerTest, APointIsReachedWithinASquareOfPointSixIgnoringHeight)
{
    PersonController& person = makePerson();
    struct Case {
        Vec3 offset;
        bool reached;
    };
    // Each horizontal axis is held to 0.6 on its own. The corner (0.6, 0.6) lies about 0.85 away
    // and still counts, whereas 0.61 along x alone does not. A height of 40 changes nothing.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},      {{0.6f, 0.0f, 0.6f}, true},    {{-0.6f, 0.0f, -0.6f}, true},
        {{0.6f, 40.0f, -0.6f}, true},    {{0.59f, 0.0f, 0.59f}, true},  // a corner: a square, not a circle
        {{0.61f, 0.0f, 0.0f}, false},    {{0.0f, 0.0f, -0.61f}, false}, {{-0.61f, -3.0f, 0.6f}, false},
        {{0.0f, 0.0f, 0.65f}, false},
    };
    // Read back rather than taken from kPersonStart, because a frame has already run and the agent
    // may have shifted the person.
    const Vec3 own = person.transform().position();
    for (const Case& c : cases)
        EXPECT_EQ(person.IsReachedTargetPoint(own + c.offset), c.reached)
            << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
}

TEST_F(PersonControllerTest, EachMovementStateSetsItsAnimationParameters)
{
    struct Case {
        const char* state;
        void (PersonController::*enter)();
        bool running;
        bool attackMode;
        const char* trigger;
    };
    // Chase and escape leave the same parameters behind. Only the flags and destinations checked
    // in the later tests tell them apart.
    const Case cases[] = {
        {"idle", &PersonController::Idle, false, false, "TriggerStandUp"},
        {"chase", &PersonController::Chase, true, false, "TriggerRun"},
        {"escape", &PersonController::Escape, true, false, "TriggerRun"},
        {"attack stance", &PersonController::AttackIdle, false, true, "TriggerAttackMode"},
    };
    // A new person for each case, since triggers stay set here: with a shared animator, the
    // TriggerRun of the chase would let the escape case pass without firing its own.
    for (const Case& c : cases) {
        PersonController& person = makePerson();
        // Start from the opposite of what the state should leave.
        animator->SetBool("Running", !c.running);
        animator->SetBool("AttackMode", !c.attackMode);
        (person.*c.enter)();
        EXPECT_EQ(animator->GetBool("Running"), c.running) << c.state;
        EXPECT_EQ(animator->GetBool("AttackMode"), c.attackMode) << c.state;
        EXPECT_TRUE(animator->GetBool(c.trigger)) << c.state;
    }
}

TEST_F(PersonControllerTest, ChasingRunsToThePlayerUntilWithinReach)
{
    PersonController& person = makePerson();
    // Created after makePerson, so that lines written while the person starts are not counted.
    LogCapture log;
    person.Chase();
    world.frame();
    EXPECT_TRUE(person.nowChasing);
    EXPECT_FALSE(person.isArrived());
    ASSERT_TRUE(agent->hasDestination());
    // The agent's destination need not match the player's position exactly; a gap under 0.3 is
    // accepted.
    EXPECT_LT(glm::distance(agent->destination(), player->transform().position()), 0.3f);
    EXPECT_EQ(log.count("Player Position Chasing"), 1);

    // The player comes to the person instead of waiting for the walk. The offset of 0.3 on both
    // axes lies within the reach square, and the 2 units of height are ignored.
    player->transform().setPosition(person.transform().position() + Vec3(0.3f, 2.0f, -0.3f));
    world.frames(2);
    EXPECT_TRUE(person.isArrived());
    // Two frames have run since the player was moved, and each writes the line once.
    EXPECT_EQ(log.count("Player Position Arrive"), 2) << "written on every frame of the chase";
}

TEST_F(PersonControllerTest, EscapingRunsToTheEscapePointWithoutResumingAStoppedAgent)
{
    PersonController& person = makePerson();
    SceneObject& refuge = world.scene.createObject("Refuge");
    refuge.transform().setPosition(Vec3(-5.0f, 0.0f, -8.0f));
    person.escapePoint = refuge.ref();
    // Stopped before the escape begins, so that the agent's stopped flag afterwards shows whether
    // Escape touched it. The destination is set all the same.
    person.Stop();
    person.Escape();
    world.frame();
    EXPECT_TRUE(person.nowEscaping);
    EXPECT_FALSE(person.isArrived());
    EXPECT_TRUE(agent->isStopped()) << "only Chase resumes the agent";
    EXPECT_LT(glm::distance(agent->destination(), refuge.transform().position()), 0.3f);

    // Moving the refuge during the escape is enough to arrive one frame later, so the point's
    // position is read again while escaping and not only when the escape starts.
    refuge.transform().setPosition(person.transform().position() + Vec3(-0.4f, 0.0f, 0.4f));
    world.frame();
    EXPECT_TRUE(person.isArrived());
}

TEST_F(PersonControllerTest, AChaseWinsOverAnEscapeAndStopEndsBoth)
{
    PersonController& person = makePerson();
    SceneObject& refuge = world.scene.createObject("Refuge");
    // The refuge and the player lie on opposite sides of the person, at z = -8 and z = 8. The
    // tolerance of 0.3 below can therefore match only one of them.
    refuge.transform().setPosition(Vec3(-5.0f, 0.0f, -8.0f));
    person.escapePoint = refuge.ref();
    person.Escape();
    person.Chase();
    world.frame();
    EXPECT_LT(glm::distance(agent->destination(), player->transform().position()), 0.3f);

    person.Stop();
    EXPECT_FALSE(person.nowChasing);
    EXPECT_FALSE(person.nowEscaping);
    EXPECT_TRUE(agent->isStopped());
}

TEST_F(PersonControllerTest, EveryBlowBringsItsOwnClearOfTheHurtStateTenSecondsLater)
{
    PersonController& person = makePerson();
    // Advances the scene in fixed steps, so the delayed clears fall due in simulated time and not
    // by the wall clock.
    auto wait = [&](float seconds) { world.scene.runSeconds(seconds, test::TestWorld::kStep); };
    // The hurt state is one flag and not a count of blows. The first blow at 0 s clears at 10 s,
    // the second at 6 s clears at 16 s. The checks fall at 9.9 s (hurt), 10.1 s (clear), 15.8 s
    // (hurt again by the third blow at 10.1 s) and 16.0 s (clear).
    person.Damage();
    EXPECT_TRUE(person.IsUnderAttacking());
    EXPECT_TRUE(animator->GetBool("TriggerDamage"));
    // One voice at full volume, heard as soon as the call returns, with no frame in between.
    EXPECT_EQ(played("damage"), std::vector<float>{1.0f});
    wait(6.0f);
    person.Damage();
    wait(3.9f);
    EXPECT_TRUE(person.IsUnderAttacking());
    wait(0.2f);
    EXPECT_FALSE(person.IsUnderAttacking()) << "the first blow's clear ends the hurt of the second too";
    person.Damage();
    wait(5.7f);
    EXPECT_TRUE(person.IsUnderAttacking());
    wait(0.2f);
    EXPECT_FALSE(person.IsUnderAttacking()) << "the second blow's clear, 6 s after the third blow";
}

TEST_F(PersonControllerTest, DamageWithAnAmountAlsoHurtsAndLowersTheHitPoints)
{
    PersonController& person = makePerson();
    person.Damage(5);
    EXPECT_FLOAT_EQ(person.hitPoint, 25.0f);
    EXPECT_TRUE(person.IsUnderAttacking());
}

// The dismemberment health overrides the person's own count, and knocks the
// person out when it runs out.
TEST_F(PersonControllerTest, WithADismemberManagerTheHitPointsFollowItsHealth)
{
    SceneObject& o = world.scene.createObject("Hanako");
    // Kept inactive while the manager is added, so that initialHealth is in place before the
    // manager starts. Activating the object lets it start with 12.
    o.setActive(false);
    auto& dismember = o.addComponent<DismemberManager>();
    dismember.initialHealth = 12.0f;
    o.setActive(true);
    PersonController& person = makePersonOn<PersonController>(o);
    // This lowers only the person's own count. The next frame overwrites that count with the
    // manager's health, which the blow did not touch, so it reads 12 again.
    person.Damage(5);
    world.frame();
    EXPECT_FLOAT_EQ(person.hitPoint, 12.0f);
    // Takes the whole health of 12. The person notices on the following frame, not within this
    // call.
    dismember.Damage(12.0f);
    world.frame();
    EXPECT_TRUE(person.isKnockedOut());
}

TEST_F(PersonControllerTest, OperationsAnswerByNameForTreesAndMessages)
{
    PersonController& person = makePerson();
    // The same name reaches two operations, chosen by the arguments. With 7 the hit points fall
    // from 30 to 23; the message without an argument below leaves them at 23.
    person.object().sendMessage("Damage", {Value(7)});
    EXPECT_FLOAT_EQ(person.hitPoint, 23.0f);
    person.object().sendMessage("Damage");
    EXPECT_FLOAT_EQ(person.hitPoint, 23.0f);
    person.object().sendMessage("Chase");
    EXPECT_TRUE(person.nowChasing);
    person.object().sendMessage("SetStatusFollow");
    EXPECT_EQ(person.GetNowStatus(), NowStatus::Follow);
    EXPECT_TRUE(person.IsFollower());
}

TEST_F(PersonControllerTest, KnockOutHappensOnceAndLeavesAPersonWithoutRagdollInPlace)
{
    PersonController& person = makePerson();
    LogCapture log;
    // Takes exactly the 30 hit points the person started with, so zero is already enough for a
    // knock-out. Five frames follow, because the check runs again on later frames and must not
    // repeat the knock-out.
    person.Damage(30);
    world.frames(5);
    EXPECT_EQ(log.count("KnockOut..."), 1);
    EXPECT_TRUE(person.isKnockedOut());
    EXPECT_TRUE(animator->GetBool("KnockOut"));
    EXPECT_TRUE(animator->GetBool("TriggerKO"));
    EXPECT_EQ(played("knockout"), std::vector<float>{1.5f});
    // No ragdoll was assigned, so there is nothing to replace the body with and the object stays.
    // That is also why the animator and audio source may still be read above.
    EXPECT_FALSE(person.isRemoved());
}

TEST_F(PersonControllerTest, AKnockedOutPersonIsReplacedByAnUprightRagdollCopy)
{
    SceneObject& ragdoll = world.scene.createObject("Ragdoll");
    // The ragdoll is turned by 1 radian and the person by 2, so an upright copy can have taken its
    // rotation from neither.
    ragdoll.transform().setRotation(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
    PersonController& person = makePerson();
    person.ragdoll = ragdoll.ref();
    // The weak reference outlives the object and turns false once it is gone. After the frames
    // below, person dangles and must not be used, so its position is copied beforehand as well.
    const Ref<SceneObject> body = person.object().ref();
    person.transform().setRotation(glm::angleAxis(2.0f, Vec3(0, 1, 0)));
    const Vec3 where = person.transform().position();
    // Written directly and not through Damage, which shows that the frame's own check of the hit
    // points starts the knock-out.
    person.hitPoint = 0.0f;
    world.frames(2);
    EXPECT_FALSE(body) << "the person's object is removed";
    std::vector<SceneObject*> copies;
    world.scene.visitAll([&](SceneObject& o) {
        // Found by part of the name, as the copy's name may differ from the template's. The
        // template itself is left out by address.
        if (o.name().find("Ragdoll") != std::string::npos && &o != &ragdoll)
            copies.push_back(&o);
        return true;
    });
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_LT(glm::distance(copies[0]->transform().position(), where), 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value: 1 means
    // no turn at all.
    EXPECT_NEAR(std::abs(glm::dot(copies[0]->transform().rotation(), kIdentityRotation)), 1.0f, 1e-5f);
}

TEST_F(PersonControllerTest, AboutFourScreamsInTenSoundQuietlyOneToThreeSecondsLater)
{
    PersonController& person = makePerson();
    // A fixed seed makes the number of screams repeatable from run to run.
    Random::seed(7);
    constexpr int kScreams = 200;
    for (int i = 0; i < kScreams; ++i)
        person.Scream();
    // The two runs bracket the delay: 0.98 s ends just before the shortest wait of one second, and
    // together they reach 3.08 s, just past the longest of three.
    world.scene.runSeconds(0.98f, test::TestWorld::kStep);
    EXPECT_TRUE(played("scream").empty()) << "none before a second";
    world.scene.runSeconds(2.1f, test::TestWorld::kStep);
    const std::vector<float> screams = played("scream");
    // At four in ten, 200 calls give about 80 screams. The bounds leave 25 on either side, more
    // than three standard deviations of roughly 7.
    EXPECT_GT(screams.size(), 55u);
    EXPECT_LT(screams.size(), 105u);
    for (float volume : screams)
        EXPECT_FLOAT_EQ(volume, 0.1f);
}

TEST_F(PersonControllerTest, NamesAndFixedLines)
{
    struct Case {
        const char* designed;
        Sex sex;
        const char* name;
    };
    // A given name wins whatever the sex is; the sex matters only when the name is empty.
    for (const Case c : {Case{"Taro", Sex::Woman, "Taro"}, Case{"", Sex::Man, "a Man"}, Case{"", Sex::Woman, "a Woman"}}) {
        PersonController& person = makePerson();
        person.characterName = c.designed;
        person.sex = c.sex;
        EXPECT_EQ(person.GetName(), c.name);
    }
    // Read through the interface, as a caller that knows no concrete class would.
    const IPerson& person = makePerson();
    EXPECT_EQ(person.GetGreeting(), "こんにちは。何か用かな？");
    EXPECT_EQ(person.GetPositiveReply(), "いいよ！");
    EXPECT_EQ(person.GetNegativeReply(), "ごめん、ちょっと無理かな。");
}

TEST_F(PersonControllerTest, TalkingIsAFlagWithALogLine)
{
    PersonController& person = makePerson();
    LogCapture log;
    person.StartTalking();
    EXPECT_TRUE(person.IsTalking());
    person.ExitTalking();
    EXPECT_FALSE(person.IsTalking());
    // The whole list is compared, so a further line, or the two in another order, would fail as
    // well. Taro is the name makePerson gives the object.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Talking to Taro", "Exit Talking to Taro"}));
}

} // namespace
} // namespace torvel
