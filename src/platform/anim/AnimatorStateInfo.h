#pragma once
// What a caller sees of the current state of one layer.
#include <string>

namespace torvel {

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0.0f;  // whole cycles played plus the fraction of the current one
    float length = 0.0f;          // seconds of one cycle at speed 1
    bool loop = false;

    bool isName(const std::string& n) const { return name == n; }
    bool isTag(const std::string& t) const { return tag == t; }
};

} // namespace torvel
