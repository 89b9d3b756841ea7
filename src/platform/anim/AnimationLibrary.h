#pragma once
// The animation assets of one data directory: every JSON file under anim/
// may hold "clips", "rigs" and "controllers". A directory is read once, on the
// first request, and kept for the life of the process; assets are shared and
// immutable. Bad content is a LoadError naming the file, the asset and the field.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RigDefinition.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class AnimationLibrary {
public:
    // The library of DataPaths::root(); read on first use (may throw LoadError).
    static const AnimationLibrary& current();
    static const AnimationLibrary& forDirectory(const std::filesystem::path& dataDirectory);

    struct Document {
        nlohmann::json data;
        std::string label;  // the file, for errors
    };
    // Reads all clips and rigs of the documents before any controller, since
    // controllers may name clips of another file.
    void add(const std::vector<Document>& documents);
    void add(const nlohmann::json& document, const std::string& label) { add({Document{document, label}}); }

    std::shared_ptr<const AnimationClip> clip(const std::string& name) const;
    std::shared_ptr<const AnimatorController> controller(const std::string& name) const;
    std::shared_ptr<const RigDefinition> rig(const std::string& name) const;

    std::vector<std::string> controllerNames() const;
    std::vector<std::string> clipNames() const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> m_clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> m_controllers;
    std::map<std::string, std::shared_ptr<const RigDefinition>> m_rigs;
};

} // namespace torvel
