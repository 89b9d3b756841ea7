// A scene remembers which service it found for each type; what it remembers
// must never outlive a change of its services, nor pass to another scene.
#include "platform/scene/Scene.h"
#include "platform/scene/SceneService.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct CountingService : SceneService {};
struct LateService : SceneService {};
struct LateServiceKind : LateService {};

TEST(SceneServiceLookup, AServiceAddedAfterALookupThatFoundNoneIsFound)
{
    Scene scene("lookups");
    scene.addService<CountingService>();
    EXPECT_EQ(scene.service<LateService>(), nullptr);
    EXPECT_EQ(scene.service<LateService>(), nullptr) << "asked twice, still none";
    LateServiceKind& added = scene.addService<LateServiceKind>();
    EXPECT_EQ(scene.service<LateService>(), &added) << "found by its base once it is there";
    EXPECT_EQ(scene.service<LateServiceKind>(), &added);
    EXPECT_NE(scene.service<CountingService>(), nullptr);
}

TEST(SceneServiceLookup, EachSceneFindsItsOwn)
{
    Scene first("first");
    Scene second("second");
    CountingService& mine = first.addService<CountingService>();
    EXPECT_EQ(first.service<CountingService>(), &mine);
    EXPECT_EQ(second.service<CountingService>(), nullptr);
    CountingService& theirs = second.addService<CountingService>();
    EXPECT_EQ(second.service<CountingService>(), &theirs);
    EXPECT_EQ(first.service<CountingService>(), &mine);
}

} // namespace
} // namespace torvel
