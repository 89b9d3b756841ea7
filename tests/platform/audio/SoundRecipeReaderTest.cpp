/*
 * Feeds small JSON documents and single note tokens to SoundRecipeReader and checks what it gives
 * back. Faulty documents must end in a SoundRecipeError that locates the fault by file and field
 * path. Good ones are checked for their values and for the defaults filled in. The two tables
 * drive one parameterised test each, so a new case needs only a new row.
 */
#include "platform/audio/SoundRecipeReader.h"

#include "platform/audio/SoundRecipeError.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using nlohmann::json;

// Handed to read beside JSON that is already parsed; the tests use it only to see that errors
// carry the name.
const char* const kFile = "sounds/test.json";

struct BadRecipe {
    const char* label;
    const char* document;
    const char* field;     // the field the error must name
    const char* mentions;  // and a word of what is wrong
};

class BadRecipes : public testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, NameTheFileAndTheField)
{
    const auto c = GetParam();
    try {
        // Each document in the table must be well-formed JSON. A parse error has another type,
        // would miss the handler below and would not test the recipe rules.
        SoundRecipeReader::read(json::parse(c.document), kFile);
        FAIL() << "accepted " << c.document;
    } catch (const SoundRecipeError& e) {
        EXPECT_EQ(e.file(), kFile);
        EXPECT_EQ(e.field(), c.field);
        const std::string message = e.what();
        // The message is checked apart from the accessors because it has to carry file, field and
        // cause by itself when it is printed.
        EXPECT_NE(message.find(kFile), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// Field paths start at the document root and count from zero, so a bad gain in the first layer of
// the second sound is sounds[1].layers[0].gain. SameNameTwice shows that sounds and music share
// one set of names, with the later entry blamed. The label becomes the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipes,
    testing::Values(
        BadRecipe{"UnknownWave", R"({"sounds": [{"name": "a", "layers": [{"wave": "tri"}]}]})", "sounds[0].layers[0].wave",
                  "tri"},
        BadRecipe{"MisspeltKey",
                  R"({"sounds": [{"name": "a", "layers": [{"wave": "sine", "envelope": {"atack": 0.1}}]}]})",
                  "sounds[0].layers[0].envelope.atack", "unknown"},
        BadRecipe{"NegativeSeconds", R"({"sounds": [{"name": "a", "seconds": -1, "layers": [{"wave": "sine"}]}]})",
                  "sounds[0].seconds", "outside"},
        BadRecipe{"TextForANumber",
                  R"({"sounds": [{"name": "a", "layers": [{"wave": "sine"}]}, {"name": "b", "layers": [{"wave": "saw", "gain": "loud"}]}]})",
                  "sounds[1].layers[0].gain", "number"},
        BadRecipe{"NoLayers", R"({"sounds": [{"name": "a", "layers": []}]})", "sounds[0].layers", "at least one"},
        BadRecipe{"NoName", R"({"sounds": [{"layers": [{"wave": "sine"}]}]})", "sounds[0].name", "missing"},
        BadRecipe{"SameNameTwice",
                  R"({"sounds": [{"name": "a", "layers": [{"wave": "sine"}]}], "music": [{"name": "a", "parts": [{"instrument": {"wave": "sine"}, "notes": "C4"}]}]})",
                  "music[0].name", "twice"},
        BadRecipe{"BadVowel", R"({"sounds": [{"name": "a", "layers": [{"wave": "saw", "vowels": "ax"}]}]})",
                  "sounds[0].layers[0].vowels", "'x'"},
        BadRecipe{"BadNote",
                  R"({"music": [{"name": "m", "parts": [{"instrument": {"wave": "sine"}, "notes": "C4 H4"}]}]})",
                  "music[0].parts[0].notes", "H4"},
        BadRecipe{"OnlySpaces",
                  R"({"music": [{"name": "m", "parts": [{"instrument": {"wave": "sine"}, "notes": "   "}]}]})",
                  "music[0].parts[0].notes", "no notes"},
        BadRecipe{"PitchOnAnInstrument",
                  R"({"music": [{"name": "m", "parts": [{"instrument": {"wave": "sine", "pitch": 440}, "notes": "C4"}]}]})",
                  "music[0].parts[0].instrument.pitch", "unknown"},
        BadRecipe{"SampleRate", R"({"sounds": [{"name": "a", "sampleRate": 100, "layers": [{"wave": "sine"}]}]})",
                  "sounds[0].sampleRate", "8000"}),
    [](const testing::TestParamInfo<BadRecipe>& info) { return info.param.label; });

TEST(SoundRecipeReader, AFileThatIsNotJsonIsNamed)
{
    // The path is relative and expected not to exist: a file that cannot be read must raise the
    // same error type as a bad recipe.
    try {
        SoundRecipeReader::readFile("no/such/sounds.json");
        FAIL();
    } catch (const SoundRecipeError& e) {
        EXPECT_EQ(e.file(), "no/such/sounds.json");
    }
}

// A single pitch number fills both ends of the sweep, so 880 gives from and to of 880. The vowel
// string is split into one character per entry, and the sample rate left out here becomes 22050.
TEST(SoundRecipeReader, ReadsDefaultsAndAFixedPitch)
{
    const auto recipes = SoundRecipeReader::read(
        json::parse(R"({"sounds": [{"name": "blip", "layers": [{"wave": "square", "pitch": 880, "vowels": "ai"}]}]})"),
        kFile);
    ASSERT_EQ(recipes.sounds.size(), 1u);
    const SoundLayer& layer = recipes.sounds[0].layers[0];
    EXPECT_EQ(layer.wave, Wave::Square);
    EXPECT_FLOAT_EQ(layer.pitch.from, 880.0f);
    EXPECT_FLOAT_EQ(layer.pitch.to, 880.0f);
    EXPECT_EQ(layer.vowels, (std::vector<char>{'a', 'i'}));
    EXPECT_EQ(recipes.sounds[0].sampleRate, 22050);
}

struct NoteCase {
    const char* token;
    bool valid;
    int midi;
    float beats;
};

class Notes : public testing::TestWithParam<NoteCase> {};

TEST_P(Notes, ParseToMidiNumbersAndBeats)
{
    const auto c = GetParam();
    Note note;
    ASSERT_EQ(SoundRecipeReader::parseNote(c.token, note), c.valid) << c.token;
    // A refused token makes no promise about the note, so the zeros in those rows are never
    // compared.
    if (!c.valid)
        return;
    EXPECT_EQ(note.midi, c.midi);
    EXPECT_FLOAT_EQ(note.beats, c.beats);
}

// MIDI numbers are 12 * (octave + 1) plus the semitones above C: F#3 is 48 + 6 = 54 and Bb1 is 24
// + 10 = 34. Beats default to 1, and a dash is a rest, held as -1. C8 passes while C9 is refused,
// as are a missing octave, a lower-case letter, a second octave digit and an empty, zero or
// non-numeric length.
INSTANTIATE_TEST_SUITE_P(Tokens, Notes,
                         testing::Values(NoteCase{"A4", true, 69, 1.0f}, NoteCase{"C4:2", true, 60, 2.0f},
                                         NoteCase{"F#3:0.5", true, 54, 0.5f}, NoteCase{"Bb1", true, 34, 1.0f},
                                         NoteCase{"C8", true, 108, 1.0f}, NoteCase{"-:1.5", true, -1, 1.5f},
                                         NoteCase{"C", false, 0, 0}, NoteCase{"C4:", false, 0, 0},
                                         NoteCase{"C4:0", false, 0, 0}, NoteCase{"C4:x", false, 0, 0},
                                         NoteCase{"C9", false, 0, 0}, NoteCase{"c4", false, 0, 0},
                                         NoteCase{"C#45", false, 0, 0}));

} // namespace
} // namespace torvel
