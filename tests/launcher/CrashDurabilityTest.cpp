// Kill -9 at random moments of a headless run that earns money, then open the
// store as a player would (`torvel prefs show`) and check the promise of the
// store: it opens, no write the run had acknowledged is lost, and the records
// of one knock-out agree. The trials share one store, as a player's runs do.
// TORVEL_CRASH_TRIALS sets their number (scripts/crash-test N); the suite runs
// a few.
#include "game/frame/GameplayEvents.h"
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace torvel {
namespace {

using nlohmann::json;
using CrashTrialClock = std::chrono::steady_clock;

constexpr const char* kKindCounts[] = {"KoCount_Student", "KoCount_Zombie", "KoCount_Goblin",
                                       "KoCount_Mutant",  "KoCount_Ginji",  "KoCount_Genzo"};

int crashTrials()
{
    const char* text = std::getenv("TORVEL_CRASH_TRIALS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 3;
}

// Starts one headless run and returns its process id.
pid_t startMoneyRun(const test::TempStoreDir& dir)
{
    const std::string data = TORVEL_SOURCE_DATA_DIR;
    const std::vector<std::string> args {TORVEL_BINARY, "--headless", "--scene", "arena-students", "--input",
                                         data + "/scripts/arena-students.txt", "--data-dir", dir.path().string(),
                                         "--trace", dir.file("trace.jsonl").string()};
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// The trace's lines, less a last one the kill cut short.
std::vector<json> traceEvents(const std::filesystem::path& file)
{
    std::vector<json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json event = json::parse(line, nullptr, false);
        if (!event.is_discarded())
            events.push_back(std::move(event));
    }
    return events;
}

// What the run acknowledged: the last value of each key written before the
// last knock-out began. That knock-out's own writes are one batch, which the
// kill may have cut before its commit; everything before it was committed.
struct Acknowledged {
    std::map<std::string, std::int64_t> values;
    std::vector<std::int64_t> knockOutMoney;  // each knock-out's pay, in order
};

Acknowledged acknowledgedBy(const std::vector<json>& events)
{
    std::size_t lastKnockOut = events.size();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].value("event", "") == GameplayEvents::kKnockOut)
            lastKnockOut = i;
    Acknowledged acknowledged;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& event = events[i];
        if (event.value("event", "") == GameplayEvents::kKnockOut)
            acknowledged.knockOutMoney.push_back(event.value("money", 0));
        if (i < lastKnockOut && event.value("event", "") == GameplayEvents::kStore && event["value"].is_number_integer())
            acknowledged.values[event["key"].get<std::string>()] = event["value"].get<std::int64_t>();
    }
    return acknowledged;
}

std::int64_t storedInt(const json& shown, const char* key) { return shown.value(key, std::int64_t {0}); }

// Money and the counts agree when the paid money is that of all the run's
// knock-outs, or of all but the last, whose batch the kill may have cut.
void expectRecordsAgree(const json& before, const json& after, const Acknowledged& acknowledged)
{
    std::int64_t kinds = 0;
    for (const char* key : kKindCounts)
        kinds += storedInt(after, key);
    EXPECT_EQ(storedInt(after, "KoCount_Anyone"), kinds) << after.dump();
    const std::int64_t paid = storedInt(after, "Money") - storedInt(before, "Money");
    std::int64_t all = 0;
    for (const std::int64_t money : acknowledged.knockOutMoney)
        all += money;
    const std::int64_t allButLast = acknowledged.knockOutMoney.empty() ? 0 : all - acknowledged.knockOutMoney.back();
    EXPECT_TRUE(paid == all || paid == allButLast) << "paid " << paid << " of " << all << ": " << after.dump();
}

TEST(CrashDurability, KilledRunsLoseNoAcknowledgedWriteAndKeepRecordsAgreeing)
{
    test::TempStoreDir dir;
    std::mt19937 random(std::random_device {}());
    // A whole run's wall time, so the kills fall anywhere in it.
    const auto started = CrashTrialClock::now();
    int status = 0;
    waitpid(startMoneyRun(dir), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run itself fails";
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(CrashTrialClock::now() - started);
    json before = json::parse(test::runTorvel({"prefs", "show", "--data-dir", dir.path().string()},
                                              dir.file("stderr.txt")).out);
    ASSERT_GT(storedInt(before, "Money"), 0) << "the run earns no money, so the trials would test nothing";

    for (int trial = 0; trial < crashTrials(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::filesystem::remove(dir.file("trace.jsonl"));
        const pid_t child = startMoneyRun(dir);
        std::uniform_int_distribution<long> moment(0, runTime.count());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);

        const test::TorvelOutput shown =
            test::runTorvel({"prefs", "show", "--data-dir", dir.path().string()}, dir.file("stderr.txt"));
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const json after = json::parse(shown.out);
        const Acknowledged acknowledged = acknowledgedBy(traceEvents(dir.file("trace.jsonl")));
        for (const auto& [key, value] : acknowledged.values)
            EXPECT_GE(after.value(key, std::int64_t {0}), value) << key << " lost an acknowledged write";
        expectRecordsAgree(before, after, acknowledged);
        before = after;
    }
}

} // namespace
} // namespace torvel
