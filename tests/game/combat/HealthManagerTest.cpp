/*
 * Sends damage messages to characters and checks their health, the signs of the blow, healing,
 * death and the knock-out records. Tests build their characters in a HealthTestWorld, call start,
 * send a blow with hit and then usually run a frame, because health changes in the hit but death
 * is only noticed on the next tick. An accepted blow also closes a gate for one second, so a test
 * that needs a second blow waits 1.1 s or calls ReadyDamage. Tables cover the arithmetic,
 * unreadable messages, huge amounts and the accounting; single tests cover what depends on time or
 * order.
 */
#include "game/combat/HealthManager.h"

#include "game/combat/HealthTestWorld.h"
#include "game/people/Spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace torvel {
namespace {

using test::blow;
using test::TestCharacter;
using test::HealthTestWorld;

// Must stay equal to the point that blow() puts into its messages, since the splash and effect
// checks compare against it for both kinds of message.
const Vec3 kHitPoint(1.0f, 2.0f, 3.0f);

// Which of the two shared effects a blow starts. In the table a drop of 1.9 shows none, 2 to 70
// the normal one, and 100 or more the high one; guarded blows show none.
enum class Effect { None, Normal, High };

// ---- the arithmetic and what one accepted blow shows

struct BlowCase {
    const char* name;
    bool onPlayer;
    bool guarding;
    Args message;
    float healthDrop;  // 0: the message is ignored
    Effect effect;
};

class HealthBlow : public testing::TestWithParam<BlowCase> {};

// Every character starts at 1000. A guarding player hit for 10 loses 10 * 10 * 0.7 * 0.3 = 21,
// while a guarding person has no player factor and loses 10 * 10 * 0.3 = 30.
TEST_P(HealthBlow, TakesTheAmountTimesTenAfterPlayerAndGuardFactors)
{
    const BlowCase& c = GetParam();
    HealthTestWorld world;
    TestCharacter target = c.onPlayer ? world.player : world.person();
    world.start();
    // Stops the test if the guard did not take, since the numbers that follow would then describe
    // an unguarded character.
    if (c.guarding) {
        ASSERT_TRUE(target.guard());
    }

    target.hit(c.message);
    world.w.frame();

    EXPECT_NEAR(target.health->GetCurrentHealth(), 1000.0f - c.healthDrop, 1e-3f);
    // A drop of 0 doubles as the mark for an ignored message, so a row cannot describe an accepted
    // blow that does no damage.
    const bool accepted = c.healthDrop > 0.0f;
    EXPECT_EQ(target.health->m_readyDamage, !accepted) << "an accepted blow closes the gate";
    if (!accepted) {
        EXPECT_TRUE(target.blood->splashes().empty());
        EXPECT_EQ(target.number->text, "");
        return;
    }
    // The number drops the fraction; the blood is ten times stronger still.
    EXPECT_EQ(target.number->text, std::to_string(static_cast<int>(c.healthDrop)));
    ASSERT_EQ(target.blood->splashes().size(), 1u);
    EXPECT_NEAR(target.blood->splashes()[0].strength, c.healthDrop * 10.0f, 1e-2f);
    EXPECT_EQ(target.blood->splashes()[0].point, kHitPoint);

    // A guarded blow still shows its number and its blood; only the damage animation, the voice
    // and the effect are held back.
    const bool reacts = !c.guarding;
    EXPECT_EQ(target.anim->GetCurrentStateName(0), reacts ? HealthManager::kDamageState : "Guard");
    EXPECT_EQ(target.voiceCount(world.voiceDamage), reacts ? 1 : 0);
    EXPECT_EQ(world.effectHit->isAlive(), c.effect == Effect::Normal);
    EXPECT_EQ(world.effectHitHigh->isAlive(), c.effect == Effect::High);
    // Only the effect that was shown has its position checked. For None the two checks above
    // already require both to be off.
    const ParticleEffect* shown = c.effect == Effect::High ? world.effectHitHigh : world.effectHit;
    if (c.effect != Effect::None) {
        EXPECT_EQ(shown->transform().position(), kHitPoint);
    }
}

// Amount and position only: enough for the player, ignored by a person, who needs the kind as
// well.
Args two(Value amount) { return Args{std::move(amount), Value(kHitPoint)}; }
// A complete message with a null attacker, which is accepted. Only the type of the amount varies
// between the rows that use it.
Args four(Value amount) { return Args{std::move(amount), Value(kHitPoint), Value(EnumValue{"HowAttackKind", 1}), Value()}; }

// An integer, a float and a text that is wholly a number are all read as amounts. For 2.49 the
// drop is 24.9, the number shows 24 and the blood strength is 249.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthBlow,
    testing::Values(
        BlowCase{"PlayerTakesSevenTenths", true, false, blow(10.0f), 70.0f, Effect::Normal},
        BlowCase{"GuardingPlayerTakesAThirdOfThat", true, true, blow(10.0f), 21.0f, Effect::None},
        BlowCase{"PlayerHurtByTwoElements", true, false, two(Value(10.0f)), 70.0f, Effect::Normal},
        BlowCase{"PersonFistTen", false, false, blow(10.0f), 100.0f, Effect::High},
        BlowCase{"GuardingPerson", false, true, blow(10.0f), 30.0f, Effect::None},
        BlowCase{"NumberDropsTheFraction", false, false, blow(2.49f), 24.9f, Effect::Normal},
        BlowCase{"IntegerFifty", false, false, four(Value(50)), 500.0f, Effect::High},
        BlowCase{"FloatFifty", false, false, four(Value(50.0f)), 500.0f, Effect::High},
        BlowCase{"TextThatIsANumber", false, false, four(Value("12.5")), 125.0f, Effect::High},
        BlowCase{"BelowTheLeastEffect", false, false, blow(0.19f), 1.9f, Effect::None},
        BlowCase{"LeastEffect", false, false, blow(0.2f), 2.0f, Effect::Normal},
        BlowCase{"PersonIgnoresTwoElements", false, false, two(Value(10.0f)), 0.0f, Effect::None},
        BlowCase{"KindAsPlainInt", false, false,
                 Args{Value(3.0f), Value(kHitPoint), Value(static_cast<int>(HowAttackKind::Car))}, 30.0f,
                 Effect::Normal}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- messages that cannot be read change nothing

struct BadBlowCase {
    const char* name;
    Args message;
    bool playerAccepts;  // the player reads elements 0 and 1 only
};

class HealthBadMessage : public testing::TestWithParam<BadBlowCase> {};

// Each row goes to a person and to the player. The person must reject them all; the player accepts
// those whose only fault is in the kind or the attacker, as it does not read these.
TEST_P(HealthBadMessage, ChangesNothingAndLeavesTheGateOpen)
{
    HealthTestWorld world;
    TestCharacter person = world.person();
    world.start();
    for (const TestCharacter& c : {person, world.player}) {
        const bool accepted = c.health->isPlayer && GetParam().playerAccepts;
        c.hit(GetParam().message);
        EXPECT_EQ(c.health->GetCurrentHealth() < 1000.0f, accepted) << c.root->name();
        // A rejected message must not close the gate, or a broken message would shield the
        // character from the next good blow for a second.
        EXPECT_EQ(c.health->m_readyDamage, !accepted) << c.root->name();
    }
    // A message refused for its last elements must not leave its earlier ones behind, so the kind
    // and the fighting target keep their starting values.
    EXPECT_EQ(person.health->lastKindOfDamage(), HowAttackKind::NonPlayer);
    EXPECT_FALSE(person.fight->fightingTarget);
    // Gives the death check a tick to run on whatever health the message left.
    world.w.frame();
    EXPECT_FALSE(person.health->isDead());
}

// NaN is false in every ordered comparison, so a plain check for amount < 0 lets it through, and
// infinity passes that check too. Both need a test of their own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// A valid kind for the rows whose fault lies elsewhere, so that each of them has a single reason
// to be refused.
const Value kFist(EnumValue{"HowAttackKind", 1});

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthBadMessage,
    testing::Values(BadBlowCase{"Empty", {}, false}, BadBlowCase{"AmountOnly", {Value(10.0f)}, false},
                    BadBlowCase{"NullAmount", {Value(), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"TextNotANumber", {Value("abc"), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"TextPartlyANumber", {Value("12abc"), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"BoolAmount", {Value(true), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"NaNAmount", {Value(kNaN), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"InfiniteAmount", {Value(kInf), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"PositionNotAVector", {Value(10.0f), Value("here"), kFist}, false},
                    BadBlowCase{"NullPosition", {Value(10.0f), Value(), kFist}, false},
                    BadBlowCase{"KindAsText", {Value(10.0f), Value(kHitPoint), Value("Fist")}, true},
                    BadBlowCase{"KindOfAnotherEnum", {Value(10.0f), Value(kHitPoint), Value(EnumValue{"Identify", 1})}, true},
                    BadBlowCase{"KindOutOfRange", {Value(10.0f), Value(kHitPoint), Value(42)}, true},
                    BadBlowCase{"NullKind", {Value(10.0f), Value(kHitPoint), Value()}, true},
                    BadBlowCase{"AttackerNotAnObject", {Value(10.0f), Value(kHitPoint), kFist, Value(7)}, true},
                    // A blow never heals, least of all past the maximum.
                    BadBlowCase{"NegativeAmount", {Value(-10.0f), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"NegativeInteger", {Value(-50), Value(kHitPoint), kFist}, false},
                    BadBlowCase{"NegativeText", {Value("-5"), Value(kHitPoint), kFist}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- amounts beyond what a number can show

struct HugeCase {
    const char* name;
    Value amount;
    const char* shown;
};

class HealthHugeBlow : public testing::TestWithParam<HugeCase> {};

// Converting a float beyond the int range to int is undefined in C++, so the shown number has to
// be limited first. Ten times 1e30 is cut to 2147483647, and ten times the largest float overflows
// to infinity and is cut the same way. 2.1e8 gives 2100000000, which fits and which a float holds
// exactly.
TEST_P(HealthHugeBlow, ShowsAtMostTheLargestNumberAndKnocksOut)
{
    HealthTestWorld world;
    TestCharacter person = world.person();
    world.start();
    person.hit(four(GetParam().amount));
    // Read before the frame because the hit itself writes the number, while death and the reset of
    // health to zero wait for the tick.
    EXPECT_EQ(person.number->text, GetParam().shown);
    world.w.frame();
    EXPECT_TRUE(person.health->isDead());
    EXPECT_EQ(person.health->GetCurrentHealth(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthHugeBlow,
    testing::Values(HugeCase{"TextOfTenToTheThirty", Value("1e30"), "2147483647"},
                    HugeCase{"LargestFloat", Value(std::numeric_limits<float>::max()), "2147483647"},
                    HugeCase{"JustInsideTheIntRange", Value(2.1e8f), "2100000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the damage gate

TEST(HealthGate, ClosedBeforeStartAndForOneSecondAfterEachAcceptedBlow)
{
    HealthTestWorld world;
    TestCharacter person = world.person();
    // This blow must neither cost health nor hold the gate shut for the first blow after the
    // start.
    person.hit(blow(1.0f));  // not started yet
    world.start();
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 1000.0f);

    person.hit(blow(1.0f));
    // At 0.9 s the gate is still closed, so the second blow is lost and health stays at 990. After
    // 0.2 s more, 1.1 s have passed and the next blow brings 980.
    world.seconds(0.9f);
    person.hit(blow(1.0f));
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 990.0f);
    world.seconds(0.2f);
    person.hit(blow(1.0f));
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 980.0f);
}

TEST(HealthGate, ReopensWhileTheCharacterIsHiddenAndAtOnceOnReadyDamage)
{
    HealthTestWorld world;
    world.start();
    HealthManager& health = *world.player.health;
    world.player.hit(blow(1.0f));
    // The second must run on while the object is inactive. A timer that stopped with the object
    // would leave the gate shut after it is shown again.
    world.player.root->setActive(false);
    world.seconds(1.1f);
    world.player.root->setActive(true);
    EXPECT_TRUE(health.m_readyDamage);

    world.player.hit(blow(1.0f));
    // No time passes between these two blows, so the last one counts only because this call opens
    // the gate. Three blows of 1 * 10 * 0.7 make the 21 lost in all.
    health.ReadyDamage();
    world.player.hit(blow(1.0f));
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 1000.0f - 3 * 7.0f);
}

TEST(HealthGate, TheAttackerBecomesThePersonsFightingTarget)
{
    HealthTestWorld world;
    TestCharacter person = world.person();
    world.start();
    person.hit(blow(1.0f, HowAttackKind::Kick, world.player.root->ref()));
    // The message carries the attacker's root, but the fight is aimed at its body.
    EXPECT_EQ(person.fight->fightingTarget.get(), world.player.body);
    EXPECT_EQ(person.health->lastKindOfDamage(), HowAttackKind::Kick);
}

// ---- healing

TEST(HealthHealing, NeverRisesAboveTheMaximum)
{
    HealthTestWorld world;
    TestCharacter person = world.person();
    person.health->m_autoHealingValue = 1.0f;
    world.start();
    person.health->Healing(5.0f);
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 1000.0f);

    // Leaves 999.5. Two healing passes of 1 follow within 2.5 s and would reach 1001.5 without the
    // limit.
    person.hit(blow(0.05f));  // 0.5 below full
    world.seconds(2.5f);
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 1000.0f);
}

TEST(HealthHealing, AutoHealingGivesOneStepARealSecondAndNoneOnceDead)
{
    HealthTestWorld world;
    TestCharacter person = world.person(Identify::StudentNormal, 100.0f);
    person.health->m_autoHealingValue = 2.0f;
    world.start();
    person.hit(blow(5.0f));  // 50 left
    // At a quarter of the speed, 2.5 real seconds are only 0.625 s of game time. A timer on game
    // time would make no pass at all and leave 50 instead of 54.
    world.w.scene.clock().setTimeScale(0.25f);
    world.seconds(2.5f);  // real seconds: two passes, slowed game time or not
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 54.0f);

    // Opens the gate directly, so the killing blow does not depend on how the slowed clock affects
    // the gate.
    person.health->ReadyDamage();
    person.hit(blow(10.0f));
    world.seconds(2.5f);
    EXPECT_TRUE(person.health->isDead());
    // The blow takes 54 to -46 and death sets it to 0. Two more healing passes would have given 4,
    // so 0 shows that they stopped.
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 0.0f);
    person.health->Healing(10.0f);  // by hand it still works
    EXPECT_FLOAT_EQ(person.health->GetCurrentHealth(), 10.0f);
    // Being dead is a state of its own and is not worked out from health, so health above zero
    // does not revive the character.
    EXPECT_TRUE(person.health->isDead());
}

// ---- death

TEST(HealthDeath, ThePlayersDeathSwitchesTheMusicShowsGameOverAndCountsNothing)
{
    HealthTestWorld world;
    const TestCharacter& p = world.player;
    p.health->health = 100.0f;
    world.start();
    MyBgmManager::instance()->PlayField();
    EXPECT_FALSE(world.gameOverPanel->activeSelf());

    p.hit(blow(20.0f));  // 100 - 140
    EXPECT_FALSE(p.health->isDead()) << "death waits for the next tick";
    world.w.frame();

    EXPECT_TRUE(p.health->isDead());
    EXPECT_FLOAT_EQ(p.health->GetCurrentHealth(), 0.0f);
    // The test controller starts this parameter at 1, so a 0 here was written by the death.
    EXPECT_FLOAT_EQ(p.anim->GetFloat(HealthManager::kForwardParameter), 0.0f);
    EXPECT_TRUE(p.anim->GetBool(HealthManager::kIsDieParameter));
    EXPECT_TRUE(p.anim->GetBool(HealthManager::kDieTrigger));
    EXPECT_EQ(world.music->clip(), world.gameOver);
    EXPECT_TRUE(world.music->isPlaying());
    EXPECT_TRUE(world.gameOverPanel->activeSelf());
    EXPECT_EQ(world.gameOverText->text, "Game Over");
    EXPECT_EQ(p.voiceCount(world.voiceDie), 1);
    // The blow was a Fist, which counts when a townsperson falls, so these zeros come from the
    // victim being the player.
    EXPECT_EQ(world.records->GetKoCount(ChallengeRecordManager::koCountType::Anyone), 0);
    EXPECT_EQ(world.decals->consecutiveKoCount, 0);
}

TEST(HealthDeath, ZeroHealthDiesOnTheNextTickAndOnlyOnce)
{
    HealthTestWorld world;
    TestCharacter exact = world.person(Identify::Zombie, 100.0f);
    TestCharacter unset = world.person(Identify::Zombie, 0.0f);
    world.start();
    EXPECT_TRUE(unset.health->isDead()) << "a designer's 0 dies on the first tick";

    // Takes exactly the 100 that are left: health of 0 is enough to die, it need not fall below.
    exact.hit(blow(10.0f));
    EXPECT_FLOAT_EQ(exact.health->GetCurrentHealth(), 0.0f);
    world.w.frame();
    EXPECT_TRUE(exact.health->isDead());
    EXPECT_TRUE(exact.person->isDead());

    world.seconds(1.1f);
    exact.hit(blow(1.0f));  // a dead character is still hurt, but dies once
    world.w.frame();
    // Death resets health to 0 once and not on every tick, so a later blow of 10 shows as -10.
    EXPECT_FLOAT_EQ(exact.health->GetCurrentHealth(), -10.0f);
    EXPECT_EQ(exact.voiceCount(world.voiceDie), 1);
    // Two zombies have died by now, but the one that began at 0 was never struck, so only the one
    // felled by a blow is counted.
    EXPECT_EQ(world.records->GetKoCount(ChallengeRecordManager::koCountType::Zombie), 1);
}

// The money and the counts of one knock-out reach the store together or not at
// all: every write of the death happens inside one batch, committed by its end.
TEST(HealthDeath, AKnockOutWritesItsRecordsInOneBatch)
{
    HealthTestWorld world;
    TestCharacter zombie = world.person(Identify::Zombie, 10.0f);
    world.start();
    PreferenceStore& store = *PlayerPrefs::installed();
    std::vector<std::pair<std::string, bool>> writes;
    // Notes for each write whether a batch was open at that moment; looking after the frame would
    // be too late, as the batch has ended by then.
    store.setWriteListener([&](const std::string& key, const auto&) { writes.emplace_back(key, store.inBatch()); });
    zombie.hit(blow(10.0f));
    world.w.frame();
    // The listener refers to local variables, so it is taken off before they go out of scope.
    store.setWriteListener({});
    ASSERT_TRUE(zombie.health->isDead());
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(writes.size(), 2u) << "the count of anyone and of zombies";
    for (const auto& [key, batched] : writes)
        EXPECT_TRUE(batched) << key;
    EXPECT_FALSE(store.inBatch());
    // A second store opened on the same file can only see the count if it was really written out,
    // not just held in memory.
    EXPECT_EQ(PreferenceStore(store.file()).getInt("KoCount_Zombie"), 1) << "committed for another reader";
}

TEST(HealthDeath, WithoutAPuppetTheBodyIsSwappedForARagdollCopy)
{
    HealthTestWorld world;
    TestCharacter person = world.person(Identify::StudentNormal, 10.0f);
    SceneObject& ragdoll = world.w.scene.createObject("TaroRagdoll");
    person.health->mainObj = person.body->ref();
    person.health->ragdollObj = ragdoll.ref();
    person.root->transform().setPosition(Vec3(4.0f, 0.0f, -2.0f));
    person.root->transform().setRotation(quatFromEulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
    world.start();
    // The ragdoll object was created active, so the start must have hidden it until it is needed.
    EXPECT_FALSE(ragdoll.activeSelf());

    person.hit(blow(1.0f));
    world.w.frame();

    EXPECT_TRUE(person.health->isRagdoll());
    EXPECT_FALSE(person.body->activeSelf());
    std::vector<SceneObject*> copies;
    world.w.scene.visitAll([&](SceneObject& o) {
        // The copy carries the name of the body it replaces, not that of the ragdoll object, so it
        // is found by name and told apart by address.
        if (o.name() == person.body->name() && &o != person.body)
            copies.push_back(&o);
        return true;
    });
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->activeInHierarchy());
    EXPECT_EQ(copies[0]->transform().position(), Vec3(4.0f, 0.0f, -2.0f));
    // The character was turned by 90 degrees, yet the copy stands unturned: it takes over the
    // position but not the rotation.
    EXPECT_EQ(copies[0]->transform().rotation(), kIdentityRotation);
}

TEST(HealthDeath, TheSpawnerNamedByTheDesignerCountsThePersonOut)
{
    HealthTestWorld world;
    Spawner& spawner = world.w.scene.createObject("SpawnerSchool").addComponent<Spawner>();
    TestCharacter person = world.person(Identify::StudentNormal, 10.0f);
    person.health->m_spawnerObjectName = "SpawnerSchool";
    world.start();
    // The list holds the person's root, and the death has to remove that entry.
    spawner.listSpawns.push_back(person.root->ref());

    person.hit(blow(1.0f));
    world.w.frame();
    EXPECT_TRUE(spawner.listSpawns.empty());
}

// ---- knock-out accounting

struct KnockOutCase {
    Identify identify;
    HowAttackKind kind;
    // Names the one specific counter that must equal the value of anyone; the others must stay 0.
    ChallengeRecordManager::koCountType counted;  // with Anyone; Anyone alone means nothing else
    int anyone;
    int car;
    int train;
    int blood;
};

class HealthKnockOut : public testing::TestWithParam<KnockOutCase> {};

TEST_P(HealthKnockOut, CountsByKindOfPersonAndOfBlow)
{
    using Ko = ChallengeRecordManager::koCountType;
    using How = ChallengeRecordManager::howKoType;
    const KnockOutCase& c = GetParam();
    HealthTestWorld world;
    TestCharacter person = world.person(c.identify, 10.0f);
    world.start();
    person.hit(blow(1.0f, c.kind));
    world.w.frame();

    ASSERT_TRUE(person.health->isDead());
    ChallengeRecordManager& r = *world.records;
    EXPECT_EQ(r.GetKoCount(Ko::Anyone), c.anyone);
    // When counted is Anyone, no kind in this list matches it, so every specific counter is
    // expected to be 0.
    for (Ko k : {Ko::Student, Ko::Zombie, Ko::Goblin, Ko::Mutant, Ko::Ginji, Ko::Genzo})
        EXPECT_EQ(r.GetKoCount(k), k == c.counted ? c.anyone : 0) << static_cast<int>(k);
    EXPECT_EQ(r.GetKoCountPerKind(How::Car), c.car);
    EXPECT_EQ(r.GetKoCountPerKind(How::Train), c.train);
    EXPECT_EQ(world.decals->consecutiveKoCount, c.blood);
}

using Ko = ChallengeRecordManager::koCountType;
// The three student kinds and the identity Anyone all count as Student. Car and Train also raise
// their own counters but leave the blood count at 0. A NonPlayer blow kills and counts nowhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthKnockOut,
    testing::Values(KnockOutCase{Identify::StudentNormal, HowAttackKind::Fist, Ko::Student, 1, 0, 0, 1},
                    KnockOutCase{Identify::StudentEvil, HowAttackKind::Kick, Ko::Student, 1, 0, 0, 1},
                    KnockOutCase{Identify::StudentPunk, HowAttackKind::Bat, Ko::Student, 1, 0, 0, 1},
                    KnockOutCase{Identify::Zombie, HowAttackKind::Car, Ko::Zombie, 1, 1, 0, 0},
                    KnockOutCase{Identify::Goblin, HowAttackKind::Train, Ko::Goblin, 1, 0, 1, 0},
                    KnockOutCase{Identify::Mutant, HowAttackKind::Hanmmer, Ko::Mutant, 1, 0, 0, 1},
                    KnockOutCase{Identify::Ginji, HowAttackKind::Sword, Ko::Ginji, 1, 0, 0, 1},
                    KnockOutCase{Identify::Genzo, HowAttackKind::Chair, Ko::Genzo, 1, 0, 0, 1},
                    KnockOutCase{Identify::Anyone, HowAttackKind::Block, Ko::Student, 1, 0, 0, 1},
                    KnockOutCase{Identify::Zombie, HowAttackKind::NonPlayer, Ko::Anyone, 0, 0, 0, 0}));

// Health goes 15, 5, -5. The car blow does most of the damage, but the NonPlayer blow after it
// finishes the zombie, so nothing is counted, not even under Car.
TEST(HealthKnockOutLastBlow, TheKindOfTheLastAcceptedBlowDecides)
{
    HealthTestWorld world;
    TestCharacter person = world.person(Identify::Zombie, 15.0f);
    world.start();
    person.hit(blow(1.0f, HowAttackKind::Car));
    world.seconds(1.1f);
    person.hit(blow(1.0f, HowAttackKind::NonPlayer));
    world.w.frame();
    ASSERT_TRUE(person.health->isDead());
    EXPECT_EQ(world.records->GetKoCount(ChallengeRecordManager::koCountType::Anyone), 0);
    EXPECT_EQ(world.records->GetKoCountPerKind(ChallengeRecordManager::howKoType::Car), 0);
}

} // namespace
} // namespace torvel
