// Boxed message values: what each reader gives for each kind.
#include "platform/core/Value.h"

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(Value, NumbersComeFromWholeNumbersAndFloatsOnly)
{
    // An empty result means the value is no number: text is not parsed, and true does not count as
    // 1.
    EXPECT_EQ(Value(3).number(), 3.0f);
    EXPECT_EQ(Value(2.5).number(), 2.5f);
    EXPECT_FALSE(Value("3").number());
    EXPECT_FALSE(Value(true).number());
    EXPECT_FALSE(Value().number());
}

TEST(Value, EnumerationsMatchOnlyTheirOwnType)
{
    const Value mood(EnumValue{"Mood", 2});
    EXPECT_EQ(mood.enumOf("Mood"), 2);
    EXPECT_FALSE(mood.enumOf("Weapon"));
    EXPECT_EQ(Value(1).enumOf("Weapon"), 1);  // a plain number is accepted for any type
    // Only a whole number can stand in for an enumeration; a float is refused even when it has no
    // fraction.
    EXPECT_FALSE(Value(1.0f).enumOf("Weapon"));
    EXPECT_EQ(mood.kindName(), "enumeration");
}

TEST(Value, ObjectHandleReadsEmptyOnceTheObjectIsRemoved)
{
    Scene scene;
    SceneObject& object = scene.createObject("Target");
    // Holds a handle, not a pointer, so it reads null after the removal instead of dangling, while
    // the value keeps its kind.
    const Value value(object.ref());
    EXPECT_EQ(value.object(), &object);
    scene.remove(object);
    scene.applyRemovals();
    EXPECT_EQ(value.object(), nullptr);
    EXPECT_TRUE(value.is<Ref<SceneObject>>());
    EXPECT_EQ(Value("x").object(), nullptr);
}

} // namespace
} // namespace torvel
