/*
 * Stands in for a character's components in tree tests: it logs the calls that a tree makes and
 * answers them from a script set by the test.
 */
#include "platform/ai/TreeRecorder.h"

#include "platform/scene/ComponentType.h"

namespace torvel::test {
namespace {

// Runs during static initialisation; the strings are the names that the trees' JSON calls.
const auto registered = ComponentType<TreeRecorder>("TreeRecorder")
                            .operation("Act", &TreeRecorder::Act)
                            .operation("Check", &TreeRecorder::Check)
                            .operation("Ping", &TreeRecorder::Ping)
                            .operation("Give", &TreeRecorder::Give)
                            .operation("Take", &TreeRecorder::Take)
                            .operation("Self", &TreeRecorder::Self)
                            .operation("Go", &TreeRecorder::Go);

} // namespace

int TreeRecorder::Act(std::string step)
{
    log.push_back(step);
    return next(step);
}

bool TreeRecorder::Check(std::string step)
{
    log.push_back("?" + step);
    return next(step) == static_cast<int>(TaskStatus::Success);
}

// With the script {F, S}, calls give F, S, S and so on, as the turn is held at the last entry. The
// test for an empty list keeps size() - 1 from wrapping round.
int TreeRecorder::next(const std::string& step)
{
    auto it = script.find(step);
    if (it == script.end() || it->second.empty())
        return static_cast<int>(TaskStatus::Success);
    std::size_t& turn = m_turn[step];
    const int status = it->second[std::min(turn, it->second.size() - 1)];
    ++turn;
    return status;
}

std::string TreeRecorder::joinedLog() const
{
    std::string out;
    for (const auto& entry : log)
        out += (out.empty() ? "" : " ") + entry;
    return out;
}

} // namespace torvel::test
