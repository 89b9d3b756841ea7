/*
 * Holds the animation content to three promises: the shipped controllers and clips offer the names
 * listed here, a faulty document is refused with a LoadError that says where the fault is, and an
 * Animator field in scene data resolves its controller by name or fails the load. The first two
 * promises are mostly tables, where a new case is one more row. Shipped data is read through a
 * single accessor, while each bad document goes into an empty library of its own, so a refused
 * document cannot affect another case.
 */
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const AnimationLibrary& shipped() { return AnimationLibrary::forDirectory(TORVEL_SOURCE_DATA_DIR); }

// ---- the shipped assets offer every name the game uses

struct NamesCase {
    // The name passed to controller(), and then the names that controller must offer. The states
    // are looked up in layer 0 only, so moving one to another layer breaks its row even if the
    // name survives.
    const char* controller;
    std::vector<std::string> states;
    std::vector<std::string> parameters;
};

class ShippedControllerTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ShippedControllerTest, OffersTheStatesAndParametersTheGameNames)
{
    const NamesCase c = GetParam();
    auto controller = shipped().controller(c.controller);
    // An ASSERT, because the loops below dereference the controller; with EXPECT a missing one
    // would crash the run instead of failing this row.
    ASSERT_TRUE(controller);
    // A negative index means the name was not found. Each miss is reported with its name and the
    // loop goes on, so one run lists every missing name.
    for (const std::string& s : c.states)
        EXPECT_GE(controller->layers[0].stateIndex(s), 0) << s;
    for (const std::string& p : c.parameters)
        EXPECT_GE(controller->parameterIndex(p), 0) << p;
}

INSTANTIATE_TEST_SUITE_P(
    AnimShipped, ShippedControllerTest,
    ::testing::Values(
        NamesCase{"Player",
                  {"ApplyDamage", "Die", "Death", "Guard", "Punch", "Kick", "SitDown", "SitUp", "Squat", "PunkSitDown",
                   "KnockOut", "StandUp", "PickUp", "Spell", "Spell2"},
                  {"Forward", "IsDie", "Die", "ActionIndex", "IsEquip1H", "IsEquip2H", "Push", "Sweep", "GuardFlg",
                   "SwingAttackH", "Swing2HAttack", "SwingSwordAttackH", "SwingAttackV", "SwingSwordAttackV",
                   "SwingAttack", "Guard", "Special", "SpellAttack", "SpellAttack2", "PickUp", "Attack1", "Attack2"}},
        NamesCase{"Townsperson",
                  {"ApplyDamage", "Punch", "Kick", "PunchCombo", "SitDown", "SitUp", "Squat", "PunkSitDown", "Death",
                   "KnockOut", "StandUp", "Guard"},
                  {"Running", "AttackMode", "KnockOut", "IsFighting", "TriggerRun", "TriggerAttackMode",
                   "TriggerAttack", "TriggerDamage", "TriggerKO", "TriggerStandUp", "Forward"}}));

TEST(ShippedAnimation, AttackAndGuardStatesCarryTheirTags)
{
    for (const char* name : {"Player", "Townsperson"}) {
        const LayerDef& base = shipped().controller(name)->layers[0];
        for (const StateDef& s : base.states) {
            // rfind with position 0 can only match at the start, which makes it a prefix test:
            // "Swing2HAttack" counts as an attack, a name with "Swing" further in does not.
            const bool attack = s.name == "Punch" || s.name == "Kick" || s.name.rfind("Swing", 0) == 0 ||
                                s.name.rfind("Sword", 0) == 0;
            if (attack) {
                EXPECT_EQ(s.tag, "Attack") << name << " " << s.name;
            }
            // A controller without a Guard state would pass this loop unnoticed; the name table
            // above lists Guard for both controllers and covers that.
            if (s.name == "Guard") {
                EXPECT_EQ(s.tag, "Guard") << name;
            }
        }
    }
}

TEST(ShippedAnimation, ClipsThatCallTheGameCarryTheirEvents)
{
    auto hasEvent = [](const char* clip, const char* function) {
        auto c = shipped().clip(clip);
        // The null test comes first, so a clip that is missing altogether gives false like a
        // missing event, and any_of never touches a null clip.
        return c && std::any_of(c->events.begin(), c->events.end(), [&](auto& e) { return e.function == function; });
    };
    EXPECT_TRUE(hasEvent("Punch", "EventAttack"));
    EXPECT_TRUE(hasEvent("Spell", "SpellShooting"));
    EXPECT_TRUE(hasEvent("Spell2", "SpellingStep3"));
    EXPECT_TRUE(hasEvent("Throw", "FireGun"));
}

// ---- bad content names the file, the asset and the field

struct BadCase {
    const char* what;
    const char* document;
    // Only a part of the message, found by substring search, so the wording around it may change
    // freely.
    const char* expectedInMessage;
};

class BadAssetTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadAssetTest, IsALoadErrorThatSaysWhere)
{
    AnimationLibrary library;
    try {
        library.add(nlohmann::json::parse(GetParam().document), "anim/bad.json");
        // FAIL returns from the test and throws nothing, so the handler below does not see it. A
        // document that is not even valid JSON throws the parser's own exception, which is not
        // caught here, and so cannot pass for a refused asset.
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "anim/bad.json");
        EXPECT_NE(std::string(e.what()).find(GetParam().expectedInMessage), std::string::npos) << e.what();
    }
}

#define CLIP R"({"name": "C", "length": 1})"
// Builds the document by joining adjacent string literals, so each argument must be a literal and
// not a variable. An empty "" leaves its array empty, and commas inside a raw string do not split
// the macro's arguments. Clip C is declared in front of the controller, so a state can name it.
#define CONTROLLER(params, states, transitions)                                                                      \
    R"({"clips": [)" CLIP R"(], "controllers": [{"name": "K", "parameters": [)" params R"(], "layers": [{"states": [)" \
        states R"(], "transitions": [)" transitions "]}]}]}"

// Each row breaks one rule and keeps its surroundings valid. "If on a float" declares F, so only
// the mode is wrong, and the misplaced event sits at 2 in a clip of length 1.
INSTANTIATE_TEST_SUITE_P(
    AnimBad, BadAssetTest,
    ::testing::Values(
        BadCase{"unknown clip", CONTROLLER("", R"({"name": "A", "clip": "Nope"})", ""), "no clip is named \"Nope\""},
        BadCase{"unknown bone", R"({"clips": [{"name": "C", "bones": {"Tail": [[0, 0, 0, 0]]}}]})", "Tail"},
        BadCase{"keys out of order", R"({"clips": [{"name": "C", "bones": {"Head": [[0.5, 0, 0, 0], [0.1, 0, 0, 0]]}}]})",
                "key times must rise"},
        BadCase{"unknown parameter", CONTROLLER("", R"({"name": "A", "clip": "C"})",
                                                R"({"from": "A", "to": "A", "conditions": [{"parameter": "X", "mode": "If"}]})"),
                "no parameter is named \"X\""},
        BadCase{"If on a float", CONTROLLER(R"({"name": "F", "type": "Float"})", R"({"name": "A", "clip": "C"})",
                                            R"({"from": "any", "to": "A", "conditions": [{"parameter": "F", "mode": "If"}]})"),
                "If and IfNot test a Bool or a Trigger"},
        BadCase{"transition that always fires", CONTROLLER("", R"({"name": "A", "clip": "C"})", R"({"from": "any", "to": "A"})"),
                "conditions or an exit time"},
        BadCase{"unknown behaviour", CONTROLLER("", R"({"name": "A", "clip": "C", "behaviours": ["Fly"]})", ""),
                "no state behaviour is named \"Fly\""},
        BadCase{"state listed twice", CONTROLLER("", R"({"name": "A", "clip": "C"}, {"name": "A", "clip": "C"})", ""),
                "listed twice"},
        BadCase{"event outside its clip", R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
                "outside the clip"}));

TEST(AnimatorField, UnknownControllerNameFailsTheSceneLoad)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Scene scene;
    SceneLoader loader(TORVEL_SOURCE_DATA_DIR);
    const auto scene_ = nlohmann::json::parse(R"({"objects": [{"name": "Body",
        "components": [{"type": "Animator", "fields": {"controller": "NoSuchController"}}]}]})");
    try {
        loader.loadInto(scene, scene_, "fixture.json");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        // The field is reported as component type, dot, field name.
        EXPECT_EQ(e.field(), "Animator.controller");
        EXPECT_NE(std::string(e.what()).find("NoSuchController"), std::string::npos);
    }
    const auto good = nlohmann::json::parse(R"({"objects": [{"name": "Body2",
        "components": [{"type": "Animator", "fields": {"controller": "Player"}}]}]})");
    // The same scene and loader are used again after the failed load, and the object has a new
    // name, so find cannot return anything the first attempt left. No frame runs before the check:
    // the starting state is current as soon as the load is done.
    loader.loadInto(scene, good, "fixture.json");
    EXPECT_EQ(scene.find("Body2")->getComponent<Animator>()->GetCurrentStateName(), "Locomotion");
}

} // namespace
} // namespace torvel
