/*
 * Runs trees through the component that owns them, frame by frame in a real scene. Each test
 * writes its tree as JSON, makes a person with a recorder and a task that names the tree, runs
 * some frames, and then compares the recorder's log, the task's status and the errors logged. The
 * data root, the tree cache and the log sink are shared by the whole process, so the fixture swaps
 * them in before a test and puts them back after it.
 */
#include "platform/ai/BehaviourTreeTask.h"

#include "platform/ai/TreeAssets.h"
#include "platform/ai/TreeRecorder.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Log.h"
#include "support/TempStoreDir.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

using test::kFrame;

// Trees come from a data folder of the test's own, so the real data/ is never
// touched and the asset cache never sees a tree from another test.
class BehaviourTreeTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldRoot = DataPaths::root();
        DataPaths::setRoot(m_dir.path());
        std::filesystem::create_directories(m_dir.path() / "trees");
        TreeAssets::clear();
        // Errors are kept as "message @ context", so one string shows both the fault and the
        // object it was reported for. The lambda holds this fixture's pointer, so the old sink has
        // to be back before the fixture goes.
        m_oldSink = Log::setSink([this](LogLevel level, std::string_view message, std::string_view context) {
            if (level == LogLevel::Error)
                m_errors.push_back(std::string(message) + " @ " + std::string(context));
        });
    }
    void TearDown() override
    {
        Log::setSink(m_oldSink);
        DataPaths::setRoot(m_oldRoot);
        TreeAssets::clear();
    }

    void writeTree(const std::string& name, const std::string& text)
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // frame asks for the tree.
        std::ofstream(m_dir.path() / "trees" / (name + ".json")) << text;
    }

    // The tree file has to be written before the first frame runs. m_recorder follows the person
    // made last.
    BehaviourTreeTask& person(const std::string& treeName)
    {
        SceneObject& o = m_scene.createObject("Person");
        m_recorder = &o.addComponent<test::TreeRecorder>();
        auto& task = o.addComponent<BehaviourTreeTask>();
        task.tree = treeName;
        return task;
    }

    test::TempStoreDir m_dir;
    std::filesystem::path m_oldRoot;
    Log::Sink m_oldSink;
    std::vector<std::string> m_errors;
    Scene m_scene;
    test::TreeRecorder* m_recorder = nullptr;
};

TEST_F(BehaviourTreeTaskTest, TicksTheNamedTreeEveryFrameAndStartsOver)
{
    writeTree("greeter", R"({"root": {"sequence": [{"call": "Act", "args": ["hi"]}, {"wait": 0.02}]}})");
    BehaviourTreeTask& task = person("greeter");
    m_scene.runFrames(4, kFrame);
    // Frame 1 greets and starts waiting; frame 2 ends the wait; frame 3 starts over.
    EXPECT_EQ(m_recorder->joinedLog(), "hi hi");
    // Frame 4 ended the second wait; with restarting on, the task still counts as running.
    EXPECT_TRUE(task.isRunningTree());
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(BehaviourTreeTaskTest, WithoutRestartAFinishedTreeStays)
{
    writeTree("once", R"({"root": {"call": "Act", "args": ["hi"]}})");
    BehaviourTreeTask& task = person("once");
    task.restartOnComplete = false;
    m_scene.runFrames(5, kFrame);
    EXPECT_EQ(m_recorder->joinedLog(), "hi");
    EXPECT_EQ(task.status(), TaskStatus::Success);
    // Arms a finished tree for one more round, even with restartOnComplete off.
    task.RestartTree();
    m_scene.runFrame(kFrame);
    EXPECT_EQ(m_recorder->joinedLog(), "hi hi");
}

TEST_F(BehaviourTreeTaskTest, HiddenObjectPausesItsTree)
{
    writeTree("counter", R"({"root": {"call": "Act", "args": ["n"]}})");
    person("counter");
    m_scene.runFrames(2, kFrame);
    m_recorder->object().setActive(false);
    m_scene.runFrames(3, kFrame);
    // One call from each of the two visible frames; the three hidden ones add none.
    EXPECT_EQ(m_recorder->log.size(), 2u);
}

TEST_F(BehaviourTreeTaskTest, BadTreeIsReportedWithFileAndNodeAndStaysIdle)
{
    writeTree("broken", R"({"root": {"selector": [{"call": "Act"}, {"flee": true}]}})");
    BehaviourTreeTask& task = person("broken");
    m_scene.runFrames(2, kFrame);
    // Two frames ran but the fault is reported once, so a bad tree does not fill the log. The
    // first child is valid and would have logged a step, so the empty recorder log below shows
    // that no part of the tree ran.
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("broken.json"), std::string::npos) << m_errors[0];
    EXPECT_NE(m_errors[0].find("root/1"), std::string::npos) << m_errors[0];
    EXPECT_NE(m_errors[0].find("@ Person"), std::string::npos) << m_errors[0];
    EXPECT_FALSE(task.isRunningTree());
    EXPECT_TRUE(m_recorder->log.empty());
}

TEST_F(BehaviourTreeTaskTest, TreeNamesStayInsideTheTreesFolder)
{
    // Two names that lead out of the folder and one with no file behind it. Persons of earlier
    // rounds stay in the scene, so exactly one error also shows that they do not report again.
    for (const char* name : {"../secrets", "/absolute/tree", "missing"}) {
        m_errors.clear();
        person(name);
        m_scene.runFrame(kFrame);
        EXPECT_EQ(m_errors.size(), 1u) << name;
    }
}

} // namespace
} // namespace torvel
