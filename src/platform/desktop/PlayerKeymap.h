#pragma once
// The keymap the player plays with: the shipped data/input/keymap.json with
// the player's rebinds laid over it control by control, and the camera's
// speed and inversion from the settings. Also finds conflicts: a key or pad
// button that two controls share when the shipped keymap did not make them
// share it (jump and brake share Space on purpose: one is on foot, one in a car).
#include "platform/desktop/UserSettings.h"
#include "platform/input/Keymap.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace torvel {

struct BindingConflict {
    std::string input;  // "Space", "x"
    std::string first;  // control names, in name order
    std::string second;
    bool operator==(const BindingConflict&) const = default;
};

class PlayerKeymap {
public:
    explicit PlayerKeymap(nlohmann::json shipped) : m_shipped(std::move(shipped)) {}
    static PlayerKeymap fromFile(const std::filesystem::path& file);

    const nlohmann::json& shipped() const { return m_shipped; }
    // The shipped keymap's text with the rebinds laid over.
    nlohmann::json merged(const UserSettings& settings) const;
    // Throws KeymapError when a rebind names a key or button that does not exist.
    Keymap build(const UserSettings& settings) const;
    std::vector<BindingConflict> conflicts(const UserSettings& settings) const;
    // The controls of the keymap: the stick's four direction keys ("moveUp",
    // ...), then the buttons in name order ("brakeBtn", ...).
    std::vector<std::string> controls() const;
    ButtonRebind bindingOf(const UserSettings& settings, const std::string& control) const;
    // A direction of the stick has keys only: the pad moves with its stick.
    static bool hasPadBinding(const std::string& control);

private:
    nlohmann::json m_shipped;
};

} // namespace torvel
