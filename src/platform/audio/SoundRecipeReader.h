#pragma once
// Reads a sound recipe file (JSON) into recipes. Strict on purpose: an unknown
// key, a value of the wrong kind or out of range, or a bad note is an error
// naming the file and the field, so a typo in a recipe never becomes silence.
//
//     {"sounds": [{"name": "hit_wood", "seconds": 0.2,
//                  "layers": [{"wave": "noise", "pitch": {"from": 3000, "to": 800}}]}],
//      "music":  [{"name": "bgm_field", "tempo": 110,
//                  "parts": [{"instrument": {"wave": "square"}, "notes": "C4 E4 G4:2 -"}]}]}
#include "platform/audio/SoundRecipe.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace torvel {

class SoundRecipeReader {
public:
    // Throws SoundRecipeError; `file` is only used to name the source in errors.
    static SoundRecipeFile read(const nlohmann::json& data, const std::string& file);
    // Throws SoundRecipeError, also when the file cannot be opened or parsed.
    static SoundRecipeFile readFile(const std::filesystem::path& path);
    // "C4:2" and the like; -1 for a rest ("-"); nothing when the name is bad.
    static bool parseNote(const std::string& token, Note& out);
};

} // namespace torvel
