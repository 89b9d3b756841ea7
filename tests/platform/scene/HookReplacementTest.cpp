// Which hooks a component's class replaces is read from its declaration when
// its type is registered. A wrong "keeps the default" would let the physics
// world skip the stays of a class that listens to them.
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class KeepsEverything final : public Component {};

class ReplacesStayUnseen : public Component {
protected:
    void zoneStayed(Collider&) override {}
};

class InheritsTheStay final : public ReplacesStayUnseen {};

class ReplacesContactStayOpenly final : public Component {
public:
    void contactStayed(const Contact&) override {}
};

const auto kKeepsEverythingType = ComponentType<KeepsEverything>("HookReplacementKeepsEverything");

std::uint16_t bit(Component::Hook hook) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(hook)); }

TEST(HookReplacement, IsReadFromTheClassWhateverItsAccessOrDepth)
{
    const std::uint16_t both = bit(Component::Hook::ZoneStayed) | bit(Component::Hook::ContactStayed);
    EXPECT_EQ(detail::hooksKeptDefault<KeepsEverything>(), both);
    EXPECT_EQ(detail::hooksKeptDefault<ReplacesStayUnseen>(), bit(Component::Hook::ContactStayed));
    EXPECT_EQ(detail::hooksKeptDefault<InheritsTheStay>(), bit(Component::Hook::ContactStayed));
    EXPECT_EQ(detail::hooksKeptDefault<ReplacesContactStayOpenly>(), bit(Component::Hook::ZoneStayed));
}

TEST(HookReplacement, AnUnregisteredComponentMayReplaceAnyHook)
{
    Scene scene;
    scene.createObject("Registered").addComponent<KeepsEverything>();
    EXPECT_FALSE(scene.mayHaveListenersTo(Component::Hook::ZoneStayed));
    scene.createObject("Unregistered").addComponent<InheritsTheStay>();
    EXPECT_TRUE(scene.mayHaveListenersTo(Component::Hook::ZoneStayed));
    EXPECT_TRUE(scene.mayHaveListenersTo(Component::Hook::ContactStayed));
}

} // namespace
} // namespace torvel
