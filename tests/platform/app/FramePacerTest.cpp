/*
 * Runs the frame pacer against a simulated clock, so that sleeps and frame steps can be checked
 * exactly and without real waiting. The pacer reads the time and sleeps through two callbacks into
 * one counter; a test adds the time a frame's work took, and nextFrame() then sleeps off what is
 * left of the period and returns the step. The target rate is shared by the whole process, so the
 * fixture sets it before a test makes its pacer and puts the old one back afterwards.
 */
#include "platform/app/FramePacer.h"

#include "platform/core/FrameRate.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

// A clock that moves only when the pacer sleeps or the test says a frame's
// work took time.
class FakeTime {
public:
    FramePacer pacer()
    {
        // Both callbacks capture this, so the FakeTime must outlive the pacer; in the tests the
        // pacer is a local and the clock a fixture member.
        return FramePacer([this] { return m_now; },
                          [this](double s) {
                              m_sleeps.push_back(s);
                              m_now += s;
                          });
    }
    void work(double seconds) { m_now += seconds; }
    const std::vector<double>& sleeps() const { return m_sleeps; }

private:
    double m_now = 100.0;
    std::vector<double> m_sleeps;
};

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRate = FrameRate::target();
        FrameRate::setTarget(30);
    }
    void TearDown() override { FrameRate::setTarget(m_savedRate); }

    FakeTime m_time;
    int m_savedRate = 0;
};

TEST_F(FramePacerTest, QuickFramesSleepTheRestOfThePeriod)
{
    FramePacer pacer = m_time.pacer();
    EXPECT_NEAR(pacer.nextFrame(), 1.0 / 30, 1e-6);
    m_time.work(0.010);
    EXPECT_NEAR(pacer.nextFrame(), 1.0 / 30, 1e-6);
    ASSERT_EQ(m_time.sleeps().size(), 1u);
    // 33.3 ms less 10 ms of work leaves about 23.3 ms to sleep. The first nextFrame() had no
    // earlier frame to wait for, so this is the single entry.
    EXPECT_NEAR(m_time.sleeps()[0], 1.0 / 30 - 0.010, 1e-9);
}

TEST_F(FramePacerTest, RateHoldsOnAverageWhenSomeFramesRunLate)
{
    FramePacer pacer = m_time.pacer();
    pacer.nextFrame();
    double total = 0.0;
    for (int i = 0; i < 30; ++i) {
        m_time.work(i % 3 == 0 ? 0.045 : 0.005);  // every third frame overruns
        total += pacer.nextFrame();
    }
    // One overrun is 0.045 - 0.0333 = 0.0117 s. Quick frames must win that back: a pacer that
    // began a new period after each late frame would end about ten overruns, 0.117 s, too long.
    EXPECT_NEAR(total, 1.0 + 0.045 - 1.0 / 30, 0.02);
}

TEST_F(FramePacerTest, LongStallGivesACappedStepAndFreshDeadlines)
{
    FramePacer pacer = m_time.pacer();
    pacer.nextFrame();
    m_time.work(3.0);
    EXPECT_FLOAT_EQ(pacer.nextFrame(), static_cast<float>(FramePacer::kLongestStep));
    m_time.work(0.001);
    EXPECT_NEAR(pacer.nextFrame(), 1.0 / 30, 1e-6) << "no burst of catch-up frames after a stall";
}

TEST_F(FramePacerTest, UnlimitedRateNeverSleeps)
{
    FrameRate::setTarget(0);
    FramePacer pacer = m_time.pacer();
    pacer.nextFrame();
    m_time.work(0.004);
    // A target of 0 means no limit, so the step is just the 4 ms of work.
    EXPECT_NEAR(pacer.nextFrame(), 0.004, 1e-6);
    EXPECT_TRUE(m_time.sleeps().empty());
}

} // namespace
} // namespace torvel
