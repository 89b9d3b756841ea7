/*
 * Builds clips from recipe files and keeps them by name, one cached library for each data
 * directory. A load synthesises first, checks for name clashes next and stores last, so an error
 * leaves the library as it was. Clips are shared pointers, which makes copying a whole library for
 * a staged load cheap.
 */
#include "platform/audio/AudioLibrary.h"

#include "platform/audio/SoundRecipeError.h"
#include "platform/audio/SoundRecipeReader.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/DataPaths.h"

#include <algorithm>

namespace torvel {
namespace {

std::vector<AudioClipRef> synthesise(const SoundRecipeFile& recipes)
{
    std::vector<AudioClipRef> clips;
    for (const SoundRecipe& r : recipes.sounds)
        clips.push_back(SoundSynth::render(r));
    for (const MusicRecipe& r : recipes.music)
        clips.push_back(SoundSynth::render(r));
    return clips;
}

} // namespace

const AudioLibrary& AudioLibrary::current() { return forDirectory(DataPaths::root()); }

const AudioLibrary& AudioLibrary::forDirectory(const std::filesystem::path& dataDirectory)
{
    static std::map<std::filesystem::path, std::unique_ptr<AudioLibrary>> loaded;
    // Different spellings of one directory, such as data and ./data, must give the same key, or
    // its sounds would be synthesised twice.
    const auto key = std::filesystem::weakly_canonical(dataDirectory);
    if (auto it = loaded.find(key); it != loaded.end())
        return *it->second;
    auto library = std::make_unique<AudioLibrary>();
    const auto folder = dataDirectory / kSoundsFolder;
    if (std::filesystem::is_directory(folder))
        library->loadDirectory(folder);
    // Stored only after loading succeeded: an exception above leaves no entry, so the next call
    // starts afresh. The library stays at one address, so references handed out earlier survive
    // later insertions.
    return *loaded.emplace(key, std::move(library)).first->second;
}

void AudioLibrary::add(AudioClipRef clip)
{
    if (!clip)
        return;
    // Copied because the clip pointer is moved away before the name is last used.
    const std::string name = clip->name();
    m_clips[name] = std::move(clip);
    // With its origin forgotten, the name counts as belonging to no file, so a recipe file loaded
    // later may replace this clip without a clash.
    m_origin.erase(name);
}

AudioClipRef AudioLibrary::find(const std::string& name) const
{
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, clip] : m_clips)
        out.push_back(name);
    return out;
}

void AudioLibrary::loadDirectory(const std::filesystem::path& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (error)
        throw SoundRecipeError(folder.string(), "", "cannot be read: " + error.message());
    std::sort(files.begin(), files.end());
    AudioLibrary staged = *this;  // all files or none
    for (const auto& file : files)
        staged.loadFile(file);
    *this = std::move(staged);
}

void AudioLibrary::loadFile(const std::filesystem::path& file)
{
    const SoundRecipeFile recipes = SoundRecipeReader::readFile(file);
    std::vector<AudioClipRef> clips = synthesise(recipes);
    // Every name is checked before the first is stored. Loading the same file again passes, since
    // the origin matches, and replaces its clips.
    for (const AudioClipRef& clip : clips)
        if (auto it = m_origin.find(clip->name()); it != m_origin.end() && it->second != file.string())
            throw SoundRecipeError(file.string(), "",
                                   "the sound \"" + clip->name() + "\" is already defined in " + it->second);
    for (AudioClipRef& clip : clips) {
        // Needs the clip's name, so it comes before the move.
        m_origin[clip->name()] = file.string();
        m_clips[clip->name()] = std::move(clip);
    }
}

} // namespace torvel
