// The records as the challenges see them: which keys each operation raises and
// by how much, the exact key texts, the flags' "exactly 1" rule, and that
// nothing is cached (a reopened store and a new instance read the same).
#include "game/progress/ChallengeRecordManager.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Records = ChallengeRecordManager;
using Counts = std::map<std::string, int>;

// stored() asks about these keys and no others, so an operation that wrote some other key would go
// unnoticed by the table tests. A new record kind needs its key here as well as a row in the
// table.
const std::vector<std::string> kAllKeys = {"KoCount_Anyone", "KoCount_Student", "KoCount_Zombie", "KoCount_Goblin",
                                           "KoCount_Mutant", "KoCount_Ginji",   "KoCount_Genzo",  "KoCount_Car",
                                           "KoCount_Train",  "GetIn_Car",       "GetIn_Train",    "GoTo_School"};

// Puts a temporary store behind PlayerPrefs for each test and one records component in a scene.
// TearDown runs before the members are destroyed, so the earlier store is back in place before the
// world and the temporary directory go away.
class ChallengeRecordManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // install hands back the store it replaces, which is kept for TearDown. The swap comes
        // before the component is created, so nothing the component does can reach the earlier
        // store.
        m_previous = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        records = &world.scene.createObject("ChallengeRecordManager").addComponent<Records>();
    }
    void TearDown() override { PlayerPrefs::install(m_previous); }

    // Every record key with its stored value, absent ones left out.
    static Counts stored()
    {
        // Asking HasKey first keeps an absent key apart from one stored as 0. An operation that
        // wrote a needless 0 would therefore show up as an extra map entry instead of passing
        // unseen.
        Counts out;
        for (const std::string& key : kAllKeys)
            if (PlayerPrefs::HasKey(key))
                out[key] = PlayerPrefs::GetInt(key);
        return out;
    }

    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previous;
    test::TestWorld world;
    Records* records = nullptr;
};

TEST_F(ChallengeRecordManagerTest, KeysArePrefixAndValueName)
{
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Anyone), "KoCount_Anyone");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Student), "KoCount_Student");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Zombie), "KoCount_Zombie");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Goblin), "KoCount_Goblin");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Mutant), "KoCount_Mutant");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Ginji), "KoCount_Ginji");
    EXPECT_EQ(Records::KeyOf(Records::koCountType::Genzo), "KoCount_Genzo");
    EXPECT_EQ(Records::KeyOf(Records::howKoType::Car), "KoCount_Car");
    EXPECT_EQ(Records::KeyOf(Records::howKoType::Train), "KoCount_Train");
    EXPECT_EQ(Records::KeyOf(Records::GetInKind::Car), "GetIn_Car");
    EXPECT_EQ(Records::KeyOf(Records::GetInKind::Train), "GetIn_Train");
    EXPECT_EQ(Records::KeyOf(Records::GoToKind::School), "GoTo_School");
}

// An unnamed value must not fall onto a named counter (or on the bare prefix).
TEST_F(ChallengeRecordManagerTest, ValueOutsideTheEnumerationGetsItsOwnKey)
{
    // The number itself becomes the suffix, sign included: 7 gives "KoCount_7" and -1 gives
    // "KoCount_-1".
    EXPECT_EQ(Records::KeyOf(static_cast<Records::koCountType>(7)), "KoCount_7");
    EXPECT_EQ(Records::KeyOf(static_cast<Records::howKoType>(-1)), "KoCount_-1");
}

// One row of the table: an operation and the full set of records it leaves behind. The name also
// becomes the suffix of the generated test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
struct OperationCase {
    const char* name;
    std::function<void(Records&)> run;
    Counts raised;  // from an empty store, after one call
};

class RecordOperations : public ChallengeRecordManagerTest,
                         public ::testing::WithParamInterface<OperationCase> {};

// The whole map is compared, so a key raised by mistake fails the test just as a wrong amount
// does. The second call, on the same store, then separates counters from flags.
TEST_P(RecordOperations, RaiseExactlyTheirKeys)
{
    GetParam().run(*records);
    EXPECT_EQ(stored(), GetParam().raised);
    GetParam().run(*records);
    // The second expectation is derived from the first: the same keys, with counters at 2 and
    // flags still at 1. For the Zombie row both KoCount_Anyone and KoCount_Zombie become 2, while
    // GetIn_Car in its row stays 1.
    Counts twice = GetParam().raised;
    for (auto& [key, value] : twice)
        value = key.starts_with("KoCount_") ? 2 : 1;  // flags stay at 1
    EXPECT_EQ(stored(), twice);
}

// Knocking out a named kind raises that kind and Anyone together. The ByCar and ByTrain rows raise
// their own key alone, so they say how it happened without counting a victim. The Ginzi operation
// stores under the spelling Ginji, and the key text is what saved data depends on.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordOperations,
    ::testing::Values(
        OperationCase{"Anyone", [](Records& r) { r.SaveCountIncrementAnyone(); }, {{"KoCount_Anyone", 1}}},
        OperationCase{"Student", [](Records& r) { r.KnockOutStudent(); },
                      {{"KoCount_Anyone", 1}, {"KoCount_Student", 1}}},
        OperationCase{"Zombie", [](Records& r) { r.KnockOutZombie(); }, {{"KoCount_Anyone", 1}, {"KoCount_Zombie", 1}}},
        OperationCase{"Goblin", [](Records& r) { r.KnockOutGoblin(); }, {{"KoCount_Anyone", 1}, {"KoCount_Goblin", 1}}},
        OperationCase{"Mutant", [](Records& r) { r.KnockOutMutant(); }, {{"KoCount_Anyone", 1}, {"KoCount_Mutant", 1}}},
        OperationCase{"Ginzi", [](Records& r) { r.KnockOutGinzi(); }, {{"KoCount_Anyone", 1}, {"KoCount_Ginji", 1}}},
        OperationCase{"Genzo", [](Records& r) { r.KnockOutGenzo(); }, {{"KoCount_Anyone", 1}, {"KoCount_Genzo", 1}}},
        OperationCase{"ByCar", [](Records& r) { r.KnockOutByCar(); }, {{"KoCount_Car", 1}}},
        OperationCase{"ByTrain", [](Records& r) { r.KnockOutByTrain(); }, {{"KoCount_Train", 1}}},
        OperationCase{"GetInCar", [](Records& r) { r.DoneGetInCar(); }, {{"GetIn_Car", 1}}},
        OperationCase{"GetInTrain", [](Records& r) { r.DoneGetInTrain(); }, {{"GetIn_Train", 1}}},
        OperationCase{"GoToSchool", [](Records& r) { r.DoneGoToSchool(); }, {{"GoTo_School", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChallengeRecordManagerTest, KnockOutByCarOfAZombieRaisesThreeCountsByOne)
{
    // Who was knocked out and how are reported by two separate calls. Anyone must end at 1, not 2,
    // because only the first call counts a victim.
    records->KnockOutZombie();
    records->KnockOutByCar();
    EXPECT_EQ(stored(), (Counts{{"KoCount_Anyone", 1}, {"KoCount_Zombie", 1}, {"KoCount_Car", 1}}));
    EXPECT_EQ(records->GetKoCount(Records::koCountType::Anyone), 1);
    EXPECT_EQ(records->GetKoCount(Records::koCountType::Zombie), 1);
    EXPECT_EQ(records->GetKoCountPerKind(Records::howKoType::Car), 1);
    // Train was never written, so this also shows that an absent count reads as 0.
    EXPECT_EQ(records->GetKoCountPerKind(Records::howKoType::Train), 0);
}

TEST_F(ChallengeRecordManagerTest, FlagsAreDoneOnlyAtExactlyOne)
{
    struct Flag {
        const char* key;
        std::function<bool(const Records&)> read;
    };
    const std::vector<Flag> flags = {{"GetIn_Car", [](const Records& r) { return r.IsDoneGetInCar(); }},
                                     {"GetIn_Train", [](const Records& r) { return r.IsDoneGetInTrain(); }},
                                     {"GoTo_School", [](const Records& r) { return r.IsDoneGoToSchool(); }}};
    for (const Flag& flag : flags) {
        // This has to come before the loop below, whose first write creates the key. Each flag has
        // a key of its own, so the next flag is still absent when its turn comes.
        EXPECT_FALSE(flag.read(*records)) << flag.key << " absent";
        // The values go straight into the store because the Done operations only leave 1 there. 2
        // and -1 would pass a plain test for non-zero, but the flag must read as not done for
        // both.
        for (int value : {0, 1, 2, -1}) {
            PlayerPrefs::SetInt(flag.key, value);
            EXPECT_EQ(flag.read(*records), value == 1) << flag.key << " = " << value;
        }
    }
}

// Nothing is cached: a new instance on a store reopened from the file reads
// what the first one wrote, and a counter written by someone else is seen.
TEST_F(ChallengeRecordManagerTest, RecordsLiveInTheStoreAlone)
{
    records->KnockOutGenzo();
    records->DoneGetInTrain();
    // The new store is built from the file while the first is still installed, so the first one's
    // writes must already be on disk. The store returned here is dropped; m_previous still holds
    // the one that TearDown restores.
    PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
    test::TestWorld reloaded;
    auto& again = reloaded.scene.createObject("ChallengeRecordManager").addComponent<Records>();
    reloaded.frame();  // the reloaded scene comes to the front
    // The first component is still alive in the fixture's world, so this checks that instance()
    // follows the scene in front and not the component created first.
    EXPECT_EQ(Records::instance(), &again);
    EXPECT_EQ(again.GetKoCount(Records::koCountType::Genzo), 1);
    EXPECT_EQ(again.GetKoCount(Records::koCountType::Anyone), 1);
    EXPECT_TRUE(again.IsDoneGetInTrain());
    // Written past the component on purpose. Only an increment that reads the store at the time of
    // the call gives 41 + 1 = 42; a count remembered inside the component would give another
    // number.
    PlayerPrefs::SetInt("KoCount_Student", 41);
    again.KnockOutStudent();
    EXPECT_EQ(again.GetKoCount(Records::koCountType::Student), 42);
}

// The school is marked by scene data (a trigger's message), not by code.
TEST_F(ChallengeRecordManagerTest, SceneMessagesReachTheRecords)
{
    // Scene data names these operations as text, so renaming a method without keeping its message
    // name would break the link with no compile error.
    records->object().sendMessage("DoneGoToSchool");
    records->object().sendMessage("KnockOutByTrain");
    EXPECT_TRUE(records->IsDoneGoToSchool());
    EXPECT_EQ(records->GetKoCountPerKind(Records::howKoType::Train), 1);
}

} // namespace
} // namespace torvel
