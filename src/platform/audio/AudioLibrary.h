#pragma once
// Audio clips by name. The game's clips live in one process-wide library per
// data directory (current(): the recipes of sounds/*.json, synthesised once on
// first use and kept, so a scene reload costs nothing). A scene may also carry
// a library of its own as a service; the scene loader's clip fields look
// there first, which lets a test load a scene against clips made in code.
#include "platform/audio/AudioClip.h"
#include "platform/scene/SceneService.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace torvel {

class AudioLibrary final : public SceneService {
public:
    static constexpr const char* kSoundsFolder = "sounds";

    // The library of DataPaths::root(); throws SoundRecipeError while its
    // recipes are bad (and tries again on the next call). A data directory
    // without a sounds folder gives an empty library.
    static const AudioLibrary& current();
    static const AudioLibrary& forDirectory(const std::filesystem::path& dataDirectory);

    // Replaces a clip of the same name.
    void add(AudioClipRef clip);
    AudioClipRef find(const std::string& name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return m_clips.size(); }

    // Every *.json file of the folder, in name order so a duplicate name
    // across files is reported the same way on every machine. Throws
    // SoundRecipeError naming the file and field; nothing is added then.
    void loadDirectory(const std::filesystem::path& folder);
    // Throws SoundRecipeError; a name already taken by another file is one.
    void loadFile(const std::filesystem::path& file);

private:
    std::map<std::string, AudioClipRef, std::less<>> m_clips;
    std::map<std::string, std::string, std::less<>> m_origin;  // clip name to the file it came from
};

} // namespace torvel
