#pragma once
// The behaviour trees of data/trees by asset name ("townsperson" is
// data/trees/townsperson.json), each read once per run and shared. Names stay
// inside the trees folder: an absolute name or one with ".." is refused.
#include "platform/ai/BehaviourTree.h"

#include <map>
#include <memory>
#include <string>

namespace torvel {

class TreeAssets {
public:
    // Throws LoadError for a bad name, a missing file or a fault in it.
    static std::shared_ptr<const BehaviourTree> get(const std::string& name);
    static void clear();  // tests that rewrite a tree file
};

} // namespace torvel
