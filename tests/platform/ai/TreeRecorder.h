#pragma once
// A component for tree tests: every operation a tree calls is written to the
// log, and each named step answers from a script (statuses as 0 Running,
// 1 Success, 2 Failure, taken in turn; the last one repeats; no script means
// Success), so a test can say what each leaf does on each tick.
#include "platform/ai/TaskStatus.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <map>
#include <string>
#include <vector>

namespace torvel::test {

class TreeRecorder final : public Component {
public:
    std::vector<std::string> log;
    std::map<std::string, std::vector<int>> script;

    int Act(std::string step);               // an action answering with a status
    bool Check(std::string step);            // a condition: Success in the script is true
    void Ping() { log.push_back("ping"); }   // void: counts as done
    int Give() { return 7; }
    void Take(int value) { log.push_back("take " + std::to_string(value)); }
    Ref<SceneObject> Self() { return object().ref(); }
    void Go(Vec3 p) { log.push_back("go " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," + std::to_string(int(p.z))); }

    std::string joinedLog() const;

private:
    int next(const std::string& step);
    std::map<std::string, std::size_t> m_turn;
};

} // namespace torvel::test
