// Scenes and prefabs from JSON: a good fixture with a field of every kind and
// every form of reference, and a table of bad files whose errors must name the
// file, the object path and the field, leaving nothing of the file behind.
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempStoreDir.h"
#include "support/TestFields.h"
#include "support/TestWorld.h"
#include "support/ExpectNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace torvel::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::filesystem::path kDataDir = TORVEL_TEST_DATA_DIR;

// A prefab file in a data folder of the test's own.
void writeSceneLoaderTestPrefab(const std::filesystem::path& data, const std::string& name,
                                const nlohmann::json& object)
{
    // An output stream does not create missing folders. The call does nothing when the folder is
    // there already, so it can be repeated for each prefab.
    std::filesystem::create_directories(data / "prefabs");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before a loader reads it.
    std::ofstream(data / "prefabs" / (name + ".json")) << object.dump();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // The count is static and outlives each test. The bad-file tests inherit this reset and rely
    // on it when they expect a count of zero.
    void SetUp() override { TestFields::createdCount = 0; }

    void load(const std::string& sceneFile)
    {
        const std::filesystem::path file = kDataDir / "scenes" / sceneFile;
        // The path is passed along with the parsed document because the loader sees only JSON and
        // needs a file name for its errors.
        loader.loadInto(world.scene, readJsonFile(file), file.string());
    }

    // The path must name an object that carries TestFields, since the result is dereferenced. A
    // wrong path is reported with its text first.
    TestFields& fieldsAt(const std::string& path)
    {
        SceneObject* object = world.scene.findPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<TestFields>();
    }

    TestWorld world;
    SceneLoader loader{kDataDir};
};

TEST_F(SceneLoaderTest, ObjectKeysSetNameTagLayerActiveAndPlacement)
{
    load("TestGood.json");
    SceneObject& town = *world.scene.findPath("Town");
    EXPECT_EQ(town.tag(), "Finish");
    // The name comes from the scene file's own layer table, which later lets fields name layers
    // instead of numbering them.
    EXPECT_EQ(world.scene.layerName(8), "Person");
    EXPECT_EQ(town.layer(), 8);
    expectNear(town.transform().position(), {1, 2, 3});
    expectNear(town.transform().forward(), {1, 0, 0});
    expectNear(town.transform().lossyScale(), Vec3(2.0f));

    SceneObject& gate = *world.scene.findPath("Town/Gate");
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_EQ(gate.layer(), 3);
    // The object's active flag and the component's enabled flag are separate settings, and neither
    // keeps the component's fields from being read.
    EXPECT_FALSE(gate.getComponent<TestFields>()->isEnabled());
    EXPECT_EQ(gate.getComponent<TestFields>()->count, 9);
}

TEST_F(SceneLoaderTest, FieldsOfEveryKindAreRead)
{
    load("TestGood.json");
    const TestFields& f = fieldsAt("Town");
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.count, 3);
    EXPECT_FLOAT_EQ(f.speed, 1.5f);
    EXPECT_EQ(f.label, "town");
    EXPECT_EQ(f.size, Vec2(1, 2));
    EXPECT_EQ(f.offset, Vec3(1, 2, 3));
    EXPECT_EQ(f.colour, Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    // Compared by what it does to a vector, because a quaternion and its negative are the same
    // turn. Here +z ends up as -z, a half turn.
    expectNear(f.turn * Vec3(0, 0, 1), {0, 0, -1});
    EXPECT_EQ(f.mood, TestMood::Angry);
    EXPECT_THAT(f.weights, ElementsAre(0.5f, 2.0f));
    // A mask holds one bit per layer: layers 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(f.layers, (1u << 0) | (1u << 8)) << "layer names of the scene's table";
    EXPECT_EQ(f.home, 8);
    const TestFields& numbered = fieldsAt("Town/Gate");
    // 12 is 4 + 8, the bits of layers 2 and 3.
    EXPECT_EQ(numbered.layers, 12u) << "a bare mask still reads";
    EXPECT_EQ(numbered.home, 3);
}

TEST_F(SceneLoaderTest, ReferencesByPathIdAndRelativePath)
{
    load("TestGood.json");
    const TestFields& town = fieldsAt("Town");
    SceneObject* gate = world.scene.findPath("Town/Gate");
    EXPECT_EQ(town.target.get(), gate);
    EXPECT_EQ(town.partner.get(), &fieldsAt("Town/Guard1"));  // an id given to a prefab instance
    ASSERT_EQ(town.targets.size(), 3u);
    EXPECT_EQ(town.targets[0].get(), gate);
    EXPECT_EQ(town.targets[1].get(), world.scene.findPath("Town"));
    // An empty reference keeps its slot in the list, which is why the size above is 3 and not 2.
    EXPECT_TRUE(town.targets[2].empty());
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndKeepTheRest)
{
    load("TestGood.json");
    SceneObject& guard = *world.scene.findPath("Town/Guard1");
    EXPECT_EQ(guard.tag(), "Enemy");
    expectNear(guard.transform().localPosition(), {5, 0, 0});
    EXPECT_NE(guard.find("Hat"), nullptr);
    const TestFields& root = fieldsAt("Town/Guard1");
    EXPECT_EQ(root.count, 7);
    EXPECT_EQ(root.label, "guard");
    EXPECT_EQ(root.mood, TestMood::Scared);
    EXPECT_EQ(root.target.get(), guard.find("Weapon"));

    const TestFields& weapon = fieldsAt("Town/Guard1/Weapon");
    EXPECT_EQ(weapon.label, "axe");
    // An override may point outside its instance: the weapon belongs to the guard, but its target
    // is the town that the guard stands in.
    EXPECT_EQ(weapon.target.get(), world.scene.findPath("Town"));

    // The second instance of the same prefab carries none of the first one's overrides. Its weapon
    // is still a sword and its count still 1, so overriding one instance did not alter the prefab
    // for the other.
    const TestFields& plain = fieldsAt("Guard/Weapon");
    EXPECT_EQ(plain.label, "sword");
    EXPECT_EQ(fieldsAt("Guard").count, 1);
}

// "from": "root" inside a prefab means the instance's root, even when the
// instance sits under other objects of the scene; ids stay within each instance.
TEST_F(SceneLoaderTest, PrefabReferencesStayInsideTheirInstance)
{
    load("TestGood.json");
    // One instance sits under the town and the other at the top of the scene. Running the same
    // checks on both would show a reference that climbed to the scene's root or landed in the
    // other instance.
    for (const std::string root : {"Town/Guard1", "Guard"}) {
        const TestFields& weapon = fieldsAt(root + "/Weapon");
        EXPECT_EQ(weapon.partner.get(), &fieldsAt(root)) << root;
        ASSERT_EQ(weapon.targets.size(), 2u);
        EXPECT_EQ(weapon.targets[0].get(), world.scene.findPath(root)) << root;
        EXPECT_EQ(weapon.targets[1].get(), world.scene.findPath(root + "/Weapon")) << root;
    }
}

TEST_F(SceneLoaderTest, HooksRunOnlyOnceTheWholeFileIsBuilt)
{
    load("TestGood.json");
    // The town makes one, and each of the two guards makes two, its root and its weapon: 1 + 2 * 2
    // = 5.
    EXPECT_EQ(TestFields::createdCount, 5);  // the hidden gate is not created yet
    EXPECT_TRUE(fieldsAt("Town").targetBoundAtCreated);
    EXPECT_TRUE(fieldsAt("Guard").targetBoundAtCreated);
}

TEST_F(SceneLoaderTest, PrefabInstantiatedFromCodeUnderAParent)
{
    SceneObject& holder = world.scene.createObject("Holder");
    SceneObject& guard = loader.instantiatePrefab(world.scene, "TestGuard", &holder);
    // The path uses the name written inside the prefab, not the file name TestGuard that it was
    // asked for by.
    EXPECT_EQ(guard.path(), "Holder/Guard");
    EXPECT_EQ(fieldsAt("Holder/Guard/Weapon").partner.get(), &fieldsAt("Holder/Guard"));
    // The guard's root and its weapon; instantiating from code also runs the hooks before it
    // returns, as no frame has passed.
    EXPECT_EQ(TestFields::createdCount, 2);
}

TEST_F(SceneLoaderTest, AFailedPrefabUnderAParentTakesOutOnlyItself)
{
    SceneObject& parent = world.scene.createObject("Parent");
    SceneObject& sibling = world.scene.createObject("Sibling", &parent);
    SceneObject& doomed = world.scene.createObject("Doomed");
    world.recorder(doomed, "doomed");
    world.frame();
    world.clearLog();
    // The removal is only queued here, so the failing load meets a scene with unfinished work.
    // Cleaning up by applying all pending removals would take this object out too soon.
    world.scene.remove(doomed);
    EXPECT_THROW(loader.instantiatePrefab(world.scene, "TestBrokenGuard", &parent), LoadError);
    // The half-built guard must be detached from its parent as well as removed from the scene, or
    // the parent would still list it.
    ASSERT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(parent.child(0), &sibling);
    EXPECT_FALSE(doomed.isRemoved()) << "the frame's queued removal is not applied early";
    world.frame();
    EXPECT_THAT(*world.log, Contains("doomed.disabled"));
    EXPECT_EQ(world.scene.find("Doomed", true), nullptr);
}

TEST_F(SceneLoaderTest, SceneByNameComesFromTheScenesFolder)
{
    // The loader makes a new scene here, owned by the caller, where loadInto fills one that exists
    // already.
    std::unique_ptr<Scene> scene = loader.loadScene("TestGood");
    EXPECT_EQ(scene->name(), "TestGood");
    EXPECT_NE(scene->findPath("Town/Guard1/Weapon"), nullptr);
}

// Hostile shapes that used to exhaust the stack or the memory: a chain of
// children far deeper than any scene, and prefabs that fan out level by level.
TEST_F(SceneLoaderTest, DeepOrExplodingFilesAreRefusedWithAClearError)
{
    // Built by moves only: a copy of a JSON value recurses as deep as it is.
    nlohmann::json deep = {{"name", "Leaf"}};
    // Each round wraps the value so far in a new parent. The child is pushed in separately because
    // a braced initialiser list would copy it, and the copy would recurse through all its levels.
    for (int level = 0; level < 100000; ++level) {
        nlohmann::json above = {{"name", "Level"}, {"children", nlohmann::json::array()}};
        above["children"].push_back(std::move(deep));
        deep = std::move(above);
    }
    nlohmann::json document = {{"objects", nlohmann::json::array()}};
    document["objects"].push_back(std::move(deep));
    try {
        loader.loadInto(world.scene, document, "deep.json");
        FAIL() << "a scene 100,000 levels deep loaded";
    } catch (const LoadError& e) {
        // The refusal has to come from a counted limit while descending, since running out of
        // stack cannot be caught as an exception.
        EXPECT_THAT(e.what(), HasSubstr("nest deeper than 64 levels"));
    }

    // Declared before the loader that reads from it, so the folder outlives that loader.
    const TempStoreDir data;
    // Fan0 to Fan14 each hold eight instances of the next prefab and Fan15 is a leaf. That is only
    // 16 levels, well under the depth limit, so the object count has to stop it. Levels 0 to 5
    // make 37,449 objects and level 6 alone would add 262,144, which is past 50,000.
    for (int level = 0; level < 15; ++level) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 8; ++i)
            children.push_back({{"prefab", "Fan" + std::to_string(level + 1)}, {"name", "C" + std::to_string(i)}});
        writeSceneLoaderTestPrefab(data.path(), "Fan" + std::to_string(level),
                                   {{"name", "Fan"}, {"children", children}});
    }
    writeSceneLoaderTestPrefab(data.path(), "Fan15", {{"name", "Leaf"}});
    SceneLoader fanLoader(data.path());
    try {
        fanLoader.instantiatePrefab(world.scene, "Fan0");
        FAIL() << "8^15 objects loaded";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("more than 50000 objects"));
    }
    // Covers both refusals: neither the deep scene nor the objects built before the count ran out
    // may remain.
    EXPECT_EQ(world.scene.objectCount(), 0u);
}

// One row of the table: the scene to load and what its error must say. The file loaded and the
// file blamed differ when the mistake sits in a prefab that the scene uses.
struct BadFile {
    const char* file;
    const char* errorFile;  // the file the error must name
    // The path as seen in the scene, even when the mistake is in a prefab file: the broken guard
    // is reported as Yard/Broken.
    const char* objectPath;
    const char* field;
    // Only a part of the message, so the rest of its wording can change without breaking the row.
    const char* words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.file; }

// Adds only the parameter interface, because the fixture already derives from Test. TestWithParam
// would bring in a second Test base.
class SceneLoaderBadFiles : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderBadFiles, ErrorNamesFileObjectAndFieldAndNothingStays)
{
    const BadFile& c = GetParam();
    SceneObject& kept = world.scene.createObject("Kept");
    world.recorder(kept, "kept");
    SceneObject& doomed = world.scene.createObject("Doomed");
    world.recorder(doomed, "doomed");
    // Both recorders are created and started here, before the log is cleared, so any entry found
    // after the failed load was caused by that load.
    world.frame();
    world.clearLog();
    world.scene.remove(doomed);  // game code's removal, queued before the load
    try {
        load(c.file);
        FAIL() << "loaded without an error";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        // Only the end is compared, as the start depends on where the test data folder lies.
        EXPECT_THAT(e.file(), EndsWith(c.errorFile));
        EXPECT_EQ(e.objectPath(), c.objectPath);
        EXPECT_EQ(e.field(), c.field);
        EXPECT_THAT(message, HasSubstr(c.errorFile));
        // Looks at the first character: a row with no object path, such as a file that is not
        // valid JSON, expects an empty path and skips the check for the quoted form.
        if (*c.objectPath) {
            EXPECT_THAT(message, HasSubstr(std::string("object \"") + c.objectPath + "\""));
        }
        if (*c.field) {
            EXPECT_THAT(message, HasSubstr(std::string("field \"") + c.field + "\""));
        }
        EXPECT_THAT(message, HasSubstr(c.words));
    }
    // The kept object and the doomed one, which still counts because no frame has applied its
    // removal yet.
    EXPECT_EQ(world.scene.objectCount(), 2u) << "only the file's objects went; the queued removal waits";
    EXPECT_THAT(*world.log, IsEmpty()) << "no hook ran, the frame's removals neither";
    EXPECT_EQ(world.scene.find("Yard", true), nullptr);
    EXPECT_EQ(TestFields::createdCount, 0);
    // The layer table is the scene's own state, so names taken from a file that failed must be
    // undone along with its objects.
    EXPECT_EQ(world.scene.layerIndex("TestLayer"), -1);
    world.frame();
    // The kept recorder started before the load, so a normal frame opens with its physics tick. A
    // repeated created, enabled or started would come ahead of it.
    EXPECT_EQ(world.log->front(), "kept.physicsTick") << "no hook of the kept object ran twice";
    EXPECT_THAT(*world.log, Contains("doomed.disabled")) << "the queued removal took effect in its own stage";
    EXPECT_EQ(world.scene.objectCount(), 1u);

    // The scene is not left holding hooks.
    world.recorder(world.scene.createObject("After"), "after");
    // A new component on a shown object is enabled as it is added. If the failed load had left the
    // hooks held, this entry would be absent until they were released.
    EXPECT_EQ(world.log->back(), "after.enabled");
}

// Some rows test a limit of the field's type: 1e+39 is above the largest float, about 3.4e38, and
// 3000000000 is above 2147483647, the largest 32-bit signed integer. To add a row, use a scene
// whose objects sit under Yard, since the test looks for that name to see that nothing stayed.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderBadFiles,
    ::testing::Values(
        BadFile{"TestBadUnknownType.json", "TestBadUnknownType.json", "Yard/Shed", "components",
                "unknown component type \"TestNoSuchType\""},
        BadFile{"TestBadUnknownField.json", "TestBadUnknownField.json", "Yard/Shed", "TestFields.speeed",
                "unknown field"},
        BadFile{"TestBadWrongKind.json", "TestBadWrongKind.json", "Yard/Shed", "TestFields.count",
                "expected a whole number, got string"},
        BadFile{"TestBadWrongVector.json", "TestBadWrongVector.json", "Yard/Shed", "position", "3 numbers"},
        BadFile{"TestBadUnknownLayer.json", "TestBadUnknownLayer.json", "Yard/Shed", "TestFields.layers",
                "no layer named \"Ghost\""},
        BadFile{"TestBadEnum.json", "TestBadEnum.json", "Yard/Shed", "TestFields.mood",
                "\"Grumpy\" is not a value of TestMood"},
        BadFile{"TestBadDangling.json", "TestBadDangling.json", "Yard/Shed", "TestFields.target",
                "\"Yard/Nowhere\" points at no object"},
        BadFile{"TestBadDanglingId.json", "TestBadDanglingId.json", "Yard/Shed", "TestFields.targets[1]",
                "points at no object"},
        BadFile{"TestBadNoSuchComponent.json", "TestBadNoSuchComponent.json", "Yard/Shed", "TestFields.partner",
                "has no component"},
        BadFile{"TestBadReferenceFrom.json", "TestBadReferenceFrom.json", "Yard/Shed", "TestFields.target",
                "\"from\""},
        BadFile{"TestBadDuplicateId.json", "TestBadDuplicateId.json", "Yard/Barn", "id", "\"twin\" is used twice"},
        BadFile{"TestBadUnknownKey.json", "TestBadUnknownKey.json", "Yard/Shed", "", "unknown key \"colour\""},
        BadFile{"TestBadJson.json", "TestBadJson.json", "", "", "not valid JSON"},
        BadFile{"TestBadUnknownPrefab.json", "TestBadUnknownPrefab.json", "Yard/Ghost", "prefab",
                "unknown prefab \"TestNoSuchPrefab\""},
        BadFile{"TestBadInPrefab.json", "prefabs/TestBrokenGuard.json", "Yard/Broken", "TestFields.nope",
                "unknown field"},
        BadFile{"TestBadOverride.json", "TestBadOverride.json", "Yard/Guard/Weapon", "TestFields.count",
                "expected a whole number"},
        BadFile{"TestBadPrefabPath.json", "TestBadPrefabPath.json", "Yard/Sneaky", "prefab",
                "\"../scenes/TestGood\" is not a prefab name"},
        BadFile{"TestBadInfinitePosition.json", "TestBadInfinitePosition.json", "Yard/Shed", "position",
                "1e+39 is out of range"},
        BadFile{"TestBadOutOfRangeCount.json", "TestBadOutOfRangeCount.json", "Yard/Shed", "TestFields.count",
                "3000000000 is out of range"},
        BadFile{"TestBadHugeNumber.json", "TestBadHugeNumber.json", "", "", "not valid JSON"}),
    [](const auto& info) {
        std::string name = info.param.file;
        // Test names may hold only letters, digits and underscores, so the name is cut at the
        // first dot: TestBadEnum.json becomes TestBadEnum. Names must also be unique, so each row
        // needs a file of its own.
        return name.substr(0, name.find('.'));
    });

} // namespace
} // namespace torvel::test
