// Crowd agents far from the DetailFocus move on one physics step in two. The
// worlds here hold two copies of the walled yard: one round the focus and one
// 100 m off, where the same walks are made far from it.
#include "platform/nav/NavAgent.h"

#include "platform/nav/NavTestWorld.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/DetailFocus.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace torvel {
namespace {

using test::kFrame;
const Vec3 kFarYard{100.0f, 0.0f, 0.0f};

struct YardWalk {
    Vec3 from;
    Vec3 to;
};

// Round both ends of the wall, side by side, one across the others' way.
const std::vector<YardWalk> kWalks = {
    {{-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
    {{-5.0f, 0.0f, 1.5f}, {5.0f, 0.0f, 1.5f}},
    {{-5.0f, 0.0f, -1.5f}, {5.0f, 0.0f, -1.5f}},
    {{-7.0f, 0.0f, 3.0f}, {6.0f, 0.0f, -4.0f}},
};

float groundDistanceOf(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// The two yards, with or without a focus at the first one's middle.
class TwoYards {
public:
    explicit TwoYards(bool focus)
    {
        test::buildYard(m_scene);
        test::buildYard(m_scene, kFarYard);
        if (focus)
            m_scene.createObject("Focus").addComponent<DetailFocus>();
        NavigationService::of(m_scene).bake();
    }

    NavAgent& walker(const YardWalk& walk, const Vec3& yard)
    {
        SceneObject& person = m_scene.createObject("Person");
        person.transform().setPosition(walk.from + yard);
        NavAgent& agent = person.addComponent<NavAgent>();
        EXPECT_TRUE(agent.SetDestination(walk.to + yard));
        return agent;
    }

    // Agents making each walk in each yard, near ones first.
    void walkAll()
    {
        for (const Vec3& yard : {Vec3(0.0f), kFarYard})
            for (const YardWalk& walk : kWalks)
                (yard == kFarYard ? m_far : m_near).push_back(&walker(walk, yard));
    }

    void step() { m_scene.runFrame(kFrame); }

    const std::vector<NavAgent*>& nearAgents() const { return m_near; }
    const std::vector<NavAgent*>& farAgents() const { return m_far; }

private:
    Scene m_scene;
    std::vector<NavAgent*> m_near;
    std::vector<NavAgent*> m_far;
};

bool anyArrived(const std::vector<NavAgent*>& agents)
{
    return std::any_of(agents.begin(), agents.end(), [](const NavAgent* a) { return a->hasArrived(); });
}

// Stepped until everyone has arrived: the step each agent arrived on, and on
// every step while none of the far ones had, how many of them the crowd moved.
struct YardArrivals {
    std::vector<int> nearStep;
    std::vector<int> farStep;
    std::vector<int> farMoved;
};

YardArrivals walkToTheEnd(TwoYards& yards)
{
    YardArrivals arrivals;
    arrivals.nearStep.assign(yards.nearAgents().size(), -1);
    arrivals.farStep.assign(yards.farAgents().size(), -1);
    for (int step = 0; step < 1000; ++step) {
        std::vector<Vec3> before;
        for (const NavAgent* a : yards.farAgents())
            before.push_back(a->nextPosition());
        yards.step();
        int moved = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            moved += yards.farAgents()[i]->nextPosition() != before[i] ? 1 : 0;
        if (!anyArrived(yards.farAgents()))
            arrivals.farMoved.push_back(moved);
        for (std::size_t i = 0; i < arrivals.nearStep.size(); ++i) {
            if (arrivals.nearStep[i] < 0 && yards.nearAgents()[i]->hasArrived())
                arrivals.nearStep[i] = step;
            if (arrivals.farStep[i] < 0 && yards.farAgents()[i]->hasArrived())
                arrivals.farStep[i] = step;
        }
    }
    return arrivals;
}

TEST(FarCrowd, FarAgentsArriveAboutWhenTheirNearCopiesDo)
{
    TwoYards yards(true);
    yards.walkAll();
    const YardArrivals arrivals = walkToTheEnd(yards);
    for (std::size_t i = 0; i < kWalks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(arrivals.nearStep[i], 0);
        ASSERT_GE(arrivals.farStep[i], 0) << "a far agent gets there too";
        // A quarter of a second on walks of some four seconds: steered on
        // half the steps, a far agent chooses its way round the others a
        // little differently, but does not walk slower.
        EXPECT_NEAR(arrivals.farStep[i], arrivals.nearStep[i], 12);
    }
    // Skip the first steps, in which the paths are planned.
    ASSERT_GT(arrivals.farMoved.size(), 20u);
    for (std::size_t step = 5; step < arrivals.farMoved.size(); ++step)
        EXPECT_EQ(arrivals.farMoved[step], 2) << "half of the four far agents on step " << step;
}

TEST(FarCrowd, NearAgentsWalkAsWithoutAFocus)
{
    TwoYards watched(true);
    TwoYards unwatched(false);
    watched.walkAll();
    unwatched.walkAll();
    float largest = 0.0f;
    for (int step = 0; step < 400; ++step) {
        watched.step();
        unwatched.step();
        for (std::size_t i = 0; i < kWalks.size(); ++i)
            largest = std::max(largest, glm::distance(watched.nearAgents()[i]->transform().position(),
                                                      unwatched.nearAgents()[i]->transform().position()));
    }
    EXPECT_LT(largest, 1e-4f);
    EXPECT_TRUE(watched.nearAgents()[0]->hasArrived());
}

// The crowd moves a far agent on every other step, by two steps; its body
// walks on the steps between, neither standing still on one nor taking a
// double stride on the next.
TEST(FarCrowd, AFarBodyMovesOnEveryStep)
{
    TwoYards yards(true);
    NavAgent& agent = yards.walker(kWalks[0], kFarYard);
    const float stride = agent.speed * kFrame;
    for (int step = 0; step < 25; ++step)
        yards.step();  // up to speed
    Vec3 last = agent.transform().position();
    for (int step = 0; step < 25; ++step) {
        yards.step();
        const Vec3 here = agent.transform().position();
        EXPECT_NEAR(groundDistanceOf(here, last), stride, stride * 0.2f) << "step " << step;
        last = here;
    }
}

// Held out of the update of the other phase, a far agent is still in its
// crowd: two of different phases, walking straight at each other, step aside.
TEST(FarCrowd, FarAgentsOfTheTwoPhasesSteerRoundEachOther)
{
    for (const Vec3& yard : {Vec3(0.0f), kFarYard}) {
        SCOPED_TRACE(yard.x);
        TwoYards yards(true);
        NavAgent& one = yards.walker({{-8.0f, 0.0f, -8.0f}, {8.0f, 0.0f, -8.0f}}, yard);
        NavAgent& other = yards.walker({{8.0f, 0.0f, -8.0f}, {-8.0f, 0.0f, -8.0f}}, yard);
        float closest = 100.0f;
        for (int step = 0; step < 300; ++step) {
            yards.step();
            closest = std::min(closest, groundDistanceOf(one.transform().position(), other.transform().position()));
        }
        EXPECT_GT(closest, one.radius + other.radius - 0.1f);
        EXPECT_TRUE(one.hasArrived());
        EXPECT_TRUE(other.hasArrived());
    }
}

// A body pushed while it coasts ahead of its agent: the agent is moved by the
// push, not to where the body is, which would count the coasting twice.
TEST(FarCrowd, APushOnACoastingBodyMovesTheAgentByThePushAlone)
{
    const Vec3 push{0.0f, 0.0f, 0.3f};  // across the walk, along x
    std::vector<Vec3> walked;
    for (bool pushed : {false, true}) {
        TwoYards yards(true);
        NavAgent& agent = yards.walker({{-8.0f, 0.0f, -8.0f}, {8.0f, 0.0f, -8.0f}}, kFarYard);
        for (int step = 0; step < 25; ++step)
            yards.step();
        Vec3 before = agent.nextPosition();
        yards.step();
        if (agent.nextPosition() != before) {
            before = agent.nextPosition();
            yards.step();
        }
        ASSERT_EQ(agent.nextPosition(), before) << "the step just run was sat out";
        if (pushed)
            agent.transform().setPosition(agent.transform().position() + push);
        yards.step();
        walked.push_back(agent.nextPosition());
    }
    EXPECT_NEAR(walked[1].x, walked[0].x, 0.02f) << "no farther along the walk for the push";
    EXPECT_NEAR(walked[1].z - walked[0].z, push.z, 0.05f);
}

} // namespace
} // namespace torvel
