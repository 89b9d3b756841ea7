// The shipped town's cars played by the real torvel binary from an input
// script, headless with seed 1, read back through the gameplay trace: the
// player gets into the nearest car, drives, runs a townsperson down (a
// knock-out counted by car), and gets out with the stick still pushed, after
// which the empty car comes to rest where it was left.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using TransportEvent = nlohmann::json;

std::vector<TransportEvent> transportEventsNamed(const std::string& trace, const std::string& name)
{
    std::vector<TransportEvent> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (TransportEvent e = TransportEvent::parse(line, nullptr, false); e.value("event", "") == name)
            events.push_back(e);
    return events;
}

TEST(TownTransport, DrivingTheNearestCarRunsAPersonDownAndTheLeftCarStops)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-car.txt", 13.0, true, "en");
    ASSERT_EQ(run.exitCode, 0);

    const auto entered = transportEventsNamed(run.trace, "vehicleEntered");
    ASSERT_EQ(entered.size(), 1u) << run.trace;
    EXPECT_EQ(entered[0].value("vehicle", ""), "Red Taxi");

    const auto knockOuts = transportEventsNamed(run.trace, "knockOut");
    ASSERT_FALSE(knockOuts.empty()) << "the car knocked nobody out\n" << run.trace;
    EXPECT_EQ(knockOuts[0].value("kind", ""), "Car");

    const auto left = transportEventsNamed(run.trace, "vehicleLeft");
    ASSERT_EQ(left.size(), 1u) << run.trace;
    EXPECT_GT(left[0].value("driven", 0.0), 50.0);
    const auto parked = transportEventsNamed(run.trace, "vehicleParked");
    ASSERT_EQ(parked.size(), 1u) << "the empty car drove on by itself\n" << run.trace;
    EXPECT_LT(parked[0].value("rolled", 100.0), 3.0);

    ASSERT_TRUE(run.prefs.is_object());
    EXPECT_EQ(run.prefs.value("GetIn_Car", TransportEvent()), 1) << run.prefs.dump();
    EXPECT_EQ(run.prefs.value("KoCount_Car", TransportEvent()), 1);
}

} // namespace
} // namespace torvel
