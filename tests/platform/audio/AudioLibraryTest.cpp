/*
 * Checks how sound recipes become clips and how scene data refers to them. An AudioLibrary reads
 * the JSON files of a folder and hands out clips by name; a bad recipe or a repeated name raises
 * SoundRecipeError. For scene data the library must already be a service of the scene when the
 * loader runs, because a clip name in an AudioSource field is looked up there, and an unknown name
 * fails the load with LoadError.
 */
#include "platform/audio/AudioLibrary.h"

#include "AudioTestClips.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipeError.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace torvel {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedSounds = fs::path(TORVEL_SOURCE_DATA_DIR) / "sounds";

// A fresh folder for one test, deleted with its contents at the end of the scope. It cannot be
// copied, since two owners would both delete the same folder.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "torvel-sounds-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in place, so it needs the
        // writable buffer of a std::string, and the final name can be read only afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload reports a failed removal without throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path write(const std::string& name, const std::string& text) const
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
        // the file closed before the path is returned.
        std::ofstream(m_path / name) << text;
        return m_path / name;
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(AudioLibrary, TheShippedRecipesGiveTheGamesSoundsAndMusic)
{
    AudioLibrary library;
    library.loadDirectory(kShippedSounds);
    for (const char* name : {"hit_wood", "hit_metal", "hit_stone", "hit_flesh", "hit_glass", "punch", "kick",
                             "swing_light", "voice_male_damage", "voice_female_die", "car_engine", "train_run",
                             "door_open", "money", "bgm_field", "bgm_battle", "bgm_boss", "bgm_gameover"}) {
        const AudioClipRef clip = library.find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.05) << name;
    }
    EXPECT_GE(library.find("bgm_field")->length(), 4.0);
    // No filter blew up: every sample of every clip is a number within full scale.
    for (const std::string& name : library.names()) {
        const auto& samples = library.find(name)->samples();
        // A NaN fails too, since any comparison with it is false.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::abs(s) <= 1.0f; }))
            << name;
    }
}

TEST(AudioLibrary, ABadFileIsNamedAndNothingOfTheFolderIsTaken)
{
    TempFolder folder;
    // The valid file is there to give the size check at the end its meaning: a library that added
    // clips file by file could be left holding "good" when the other file fails.
    folder.write("a.json", R"({"sounds": [{"name": "good", "layers": [{"wave": "sine"}]}]})");
    const fs::path bad = folder.write("b.json", R"({"sounds": [{"name": "bad", "layers": [{"wave": "sine", "gain": -1}]}]})");
    AudioLibrary library;
    try {
        library.loadDirectory(folder.path());
        FAIL();
    } catch (const SoundRecipeError& e) {
        EXPECT_EQ(e.file(), bad.string());
        // The field is given as a path with zero-based indexes, so it leads to the exact layer
        // inside the file.
        EXPECT_EQ(e.field(), "sounds[0].layers[0].gain");
    }
    EXPECT_EQ(library.size(), 0u);
}

TEST(AudioLibrary, ANameDefinedInTwoFilesIsAnError)
{
    TempFolder folder;
    folder.write("a.json", R"({"sounds": [{"name": "same", "layers": [{"wave": "sine"}]}]})");
    // The two recipes differ in their wave; the shared name alone is the error, so neither file
    // silently wins.
    folder.write("b.json", R"({"sounds": [{"name": "same", "layers": [{"wave": "saw"}]}]})");
    AudioLibrary library;
    EXPECT_THROW(library.loadDirectory(folder.path()), SoundRecipeError);
}

// Loads a one-object scene whose speaker has the clip field under test. The library, with its one
// clip "beep", joins the scene in the constructor, ahead of any load.
class ClipFields : public ::testing::Test {
protected:
    ClipFields() : loader(TORVEL_SOURCE_DATA_DIR)
    {
        scene.addService<AudioLibrary>().add(test::constantClip("beep", 0.5));
    }
    void load(const std::string& clipField)
    {
        // clipField is pasted in as raw JSON, so a caller passes a name with its quotes, or a bare
        // null.
        const auto document = nlohmann::json::parse(R"({"objects": [{"name": "speaker", "components": [
            {"type": "AudioSource", "fields": {"clip": )" + clipField + R"(, "volume": 0.5, "playOnAwake": true,
             "rolloff": "Linear"}}]}]})");
        loader.loadInto(scene, document, "fixture.json");
    }

    Scene scene;
    SceneLoader loader;
};

TEST_F(ClipFields, ANameInSceneDataIsTheLibrarysClip)
{
    load(R"("beep")");
    AudioSource* source = scene.find("speaker")->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), scene.service<AudioLibrary>()->find("beep"));
    EXPECT_EQ(source->rolloff(), AudioRolloff::Linear);
    EXPECT_TRUE(source->isPlaying());  // playOnAwake, once the file's hooks run
}

TEST_F(ClipFields, AnUnknownNameFailsTheLoadNamingTheField)
{
    try {
        load(R"("bep")");
        FAIL();
    } catch (const LoadError& e) {
        // The file is the name handed to loadInto(), and the field is given as component type,
        // dot, field name. The message also quotes the unknown name, so a misspelling can be
        // searched for.
        EXPECT_EQ(e.file(), "fixture.json");
        EXPECT_EQ(e.objectPath(), "speaker");
        EXPECT_EQ(e.field(), "AudioSource.clip");
        EXPECT_NE(std::string(e.what()).find("\"bep\""), std::string::npos);
    }
    // The failed load leaves no half-built speaker in the scene.
    EXPECT_EQ(scene.find("speaker"), nullptr);
}

// Unlike an unknown name, null is a valid value: the load succeeds even with playOnAwake set, and
// the source simply has no clip.
TEST_F(ClipFields, NullIsNoClip)
{
    load("null");
    EXPECT_FALSE(scene.find("speaker")->getComponent<AudioSource>()->clip());
}

} // namespace
} // namespace torvel
