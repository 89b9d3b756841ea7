// The shipped town's cars and train played by the real torvel binary from
// input scripts, headless with seed 1, read back through the gameplay trace:
// the player gets into the nearest car, drives, runs a townsperson down (a
// knock-out counted by car), and gets out with the stick still pushed, after
// which the empty car comes to rest where it was left; the player boards the
// train at one station, rides it unhurt to the other and gets off there; and
// a student whose errand is the train catches it and rides it too.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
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

double transportTime(const TransportEvent& e) { return e.value("time", -1.0); }

// Where the player stands at the end, as x and z; the origin when absent.
std::pair<double, double> transportPlayerGround(const nlohmann::json& summary)
{
    for (const auto& c : summary["characters"])
        if (c.value("name", "") == "Player")
            return {c["position"][0].get<double>(), c["position"][2].get<double>()};
    return {0.0, 0.0};
}

// Townspeople who stand in the train ride too; the checks are the player's.
std::vector<TransportEvent> playersOwn(std::vector<TransportEvent> events, const char* field)
{
    std::erase_if(events, [field](const TransportEvent& e) { return e.value(field, "") != "Player"; });
    return events;
}

TEST(TownTransport, TheTrainCarriesThePlayerFromOneStationToTheOther)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-train.txt", 78.0, true, "en");
    ASSERT_EQ(run.exitCode, 0);

    const auto boarded = playersOwn(transportEventsNamed(run.trace, "vehicleEntered"), "who");
    const auto arrived = transportEventsNamed(run.trace, "trainArrived");
    const auto departed = transportEventsNamed(run.trace, "trainDeparted");
    const auto left = playersOwn(transportEventsNamed(run.trace, "vehicleLeft"), "who");
    ASSERT_EQ(boarded.size(), 1u) << run.trace;
    EXPECT_EQ(boarded[0].value("kind", ""), "Train");
    ASSERT_EQ(arrived.size(), 2u) << run.trace;
    ASSERT_EQ(departed.size(), 2u) << run.trace;
    EXPECT_EQ(arrived[0].value("station", ""), "StationNorth");
    EXPECT_LT(transportTime(arrived[0]), transportTime(boarded[0]));
    EXPECT_EQ(departed[1].value("station", ""), "StationSouth");
    EXPECT_LT(transportTime(boarded[0]), transportTime(departed[1]));
    EXPECT_EQ(arrived[1].value("station", ""), "StationSouth");
    ASSERT_EQ(left.size(), 1u) << "the player never got off\n" << run.trace;
    EXPECT_LT(transportTime(arrived[1]), transportTime(left[0])) << "got off before the train stopped";
    // The south platform: west of the track at x 80, 40 m long about z -100.
    const auto [x, z] = transportPlayerGround(run.summary);
    EXPECT_GT(x, 73.0);
    EXPECT_LT(x, 78.0) << "the player is not on the platform";
    EXPECT_GT(z, -120.0);
    EXPECT_LT(z, -80.0) << "the player was not carried to the south station";
    EXPECT_TRUE(playersOwn(transportEventsNamed(run.trace, "vehicleHit"), "victim").empty())
        << "a rider is not struck by the train";

    ASSERT_TRUE(run.prefs.is_object());
    EXPECT_EQ(run.prefs.value("GetIn_Train", TransportEvent()), 1) << run.prefs.dump();
}

TEST(TownTransport, AStudentBoundForTheStationRidesTheTrainToTheOtherOne)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-station-watch.txt", 150.0, true, "en");
    ASSERT_EQ(run.exitCode, 0);

    const auto boarded = transportEventsNamed(run.trace, "vehicleEntered");
    const auto left = transportEventsNamed(run.trace, "vehicleLeft");
    const auto arrived = transportEventsNamed(run.trace, "trainArrived");
    ASSERT_FALSE(boarded.empty()) << "nobody caught the train\n" << run.trace;
    const TransportEvent& rider = boarded.front();
    EXPECT_NE(rider.value("who", ""), "Player");
    const TransportEvent* stepOff = nullptr;
    for (const TransportEvent& e : left)
        if (!stepOff && e.value("who", "") == rider.value("who", "") && transportTime(e) > transportTime(rider))
            stepOff = &e;
    ASSERT_TRUE(stepOff) << rider.value("who", "") << " never got off\n" << run.trace;
    const TransportEvent* ride = nullptr;
    for (const TransportEvent& e : arrived)
        if (transportTime(e) > transportTime(rider) && transportTime(e) < transportTime(*stepOff))
            ride = &e;
    ASSERT_TRUE(ride) << "got off before the train reached a station\n" << run.trace;
    EXPECT_TRUE(transportEventsNamed(run.trace, "vehicleHit").empty()) << "a rider is not struck by the train";
}

} // namespace
} // namespace torvel
