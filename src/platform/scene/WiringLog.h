#pragma once
// The references of one scene that did not resolve when their components
// looked them up: an object by name or path, a component by type, a field the
// designer left empty that the scene needs. Components add to it where the
// lookup fails and go on silently, as the game must; the scene-wiring check
// of the shipped scenes reads it, so a scene file that forgets a wire fails a
// test that names the component, its object and the lookup. No hooks.
#include <string>
#include <vector>

namespace torvel {

class Component;

class WiringLog {
public:
    struct Miss {
        std::string component;  // type name
        std::string object;     // path of the component's object
        std::string lookup;     // what was looked for, as the component says it
    };

    void unresolved(const Component& who, std::string lookup);
    const std::vector<Miss>& misses() const { return m_misses; }
    // One line per miss: "MoneyManager on GameFrame: AudioSource on its object".
    std::string describe() const;

private:
    std::vector<Miss> m_misses;
};

} // namespace torvel
