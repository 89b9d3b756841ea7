/*
 * Turns parsed JSON into sound and music recipes, checking values on the way. read walks the
 * document from the top: sound and music handle one entry each and hand layers, parts and notes to
 * smaller helpers. A Site travels down beside the JSON and grows by a key or index at each step,
 * so a helper can throw with the full path of the bad field. The first error ends the read, and no
 * partial result is returned.
 */
#include "platform/audio/SoundRecipeReader.h"

#include "platform/audio/SoundRecipeError.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace torvel {
namespace {

using nlohmann::json;

constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 48000;
constexpr float kMaxSeconds = 60.0f;
constexpr float kMaxHz = 20000.0f;

// Where the reader is inside the file, for errors.
class Site {
public:
    // Keeps only a pointer to the file name, so that string must outlive every Site made from it;
    // read's parameter does.
    Site(const std::string& file, std::string field) : m_file(&file), m_field(std::move(field)) {}

    // Builds paths such as sounds[0].layers[2].pitch.from; at the top the field is empty and the
    // key stands without a leading dot.
    Site at(const std::string& key) const { return Site(*m_file, m_field.empty() ? key : m_field + "." + key); }
    Site at(std::size_t index) const { return Site(*m_file, m_field + "[" + std::to_string(index) + "]"); }
    [[noreturn]] void fail(const std::string& what) const { throw SoundRecipeError(*m_file, m_field, what); }

private:
    const std::string* m_file;
    std::string m_field;
};

void expectObject(const json& j, const Site& site, std::initializer_list<const char*> keys)
{
    if (!j.is_object())
        site.fail("expected an object, got " + std::string(j.type_name()));
    const std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.contains(it.key()))
            site.at(it.key()).fail("unknown field");
}

// Returns a reference into obj, valid as long as obj is. The key is tested first because
// operator[] on a const json must not be given a missing key.
const json& list(const json& obj, const char* key, const Site& site)
{
    const Site here = site.at(key);
    if (!obj.contains(key))
        here.fail("is missing");
    const json& j = obj[key];
    if (!j.is_array() || j.empty())
        here.fail("expected a list with at least one entry");
    return j;
}

// An absent key gives the fallback, which is not range-checked; a present one must lie within min
// and max, both included.
float number(const json& obj, const char* key, const Site& site, float fallback, float min, float max)
{
    if (!obj.contains(key))
        return fallback;
    const json& j = obj[key];
    const Site here = site.at(key);
    if (!j.is_number())
        here.fail("expected a number, got " + std::string(j.type_name()));
    const double v = j.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= min && v <= max)) {
        std::ostringstream range;
        range << v << " is outside " << min << " to " << max;
        here.fail(range.str());
    }
    return static_cast<float>(v);
}

int sampleRate(const json& obj, const Site& site, int fallback)
{
    if (!obj.contains("sampleRate"))
        return fallback;
    const json& j = obj["sampleRate"];
    if (!j.is_number_integer() || j.get<int>() < kMinSampleRate || j.get<int>() > kMaxSampleRate)
        site.at("sampleRate").fail("expected a whole number from 8000 to 48000");
    return j.get<int>();
}

std::string text(const json& obj, const char* key, const Site& site)
{
    const Site here = site.at(key);
    if (!obj.contains(key))
        here.fail("is missing");
    if (!obj[key].is_string() || obj[key].get<std::string>().empty())
        here.fail("expected a non-empty text");
    return obj[key].get<std::string>();
}

Wave wave(const json& obj, const Site& site)
{
    const std::string name = text(obj, "wave", site);
    if (name == "sine")
        return Wave::Sine;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    site.at("wave").fail("expected one of sine, square, saw, noise, got \"" + name + "\"");
}

// Fields are optional one by one: {"attack": 0.1} keeps decay 0.05, sustain 0.7 and release 0.05.
Envelope envelope(const json& obj, const Site& site)
{
    Envelope e;
    if (!obj.contains("envelope"))
        return e;
    const json& j = obj["envelope"];
    const Site here = site.at("envelope");
    expectObject(j, here, {"attack", "decay", "sustain", "release"});
    e.attack = number(j, "attack", here, e.attack, 0.0f, kMaxSeconds);
    e.decay = number(j, "decay", here, e.decay, 0.0f, kMaxSeconds);
    e.sustain = number(j, "sustain", here, e.sustain, 0.0f, 1.0f);
    e.release = number(j, "release", here, e.release, 0.0f, kMaxSeconds);
    return e;
}

void pitch(const json& obj, const Site& site, PitchSweep& out)
{
    if (!obj.contains("pitch"))
        return;
    const json& j = obj["pitch"];
    const Site here = site.at("pitch");
    if (j.is_number()) {
        out.from = out.to = number(obj, "pitch", site, 440.0f, 1.0f, kMaxHz);
        return;
    }
    expectObject(j, here, {"from", "to"});
    out.from = number(j, "from", here, out.from, 1.0f, kMaxHz);
    // Falls back to the from value just read, so this line must come second: {"from": 300} holds
    // 300 Hz instead of sweeping to 440. The minimum of 1 Hz keeps the to/from ratio that
    // SoundSynth raises to a power finite and above zero.
    out.to = number(j, "to", here, out.from, 1.0f, kMaxHz);
}

std::vector<char> vowels(const json& obj, const Site& site)
{
    std::vector<char> out;
    if (!obj.contains("vowels"))
        return out;
    const Site here = site.at("vowels");
    const json& j = obj["vowels"];
    if (!j.is_string() || j.get<std::string>().empty())
        here.fail("expected a text of vowels such as \"aoi\"");
    for (char c : j.get<std::string>()) {
        if (std::string("aeiou").find(c) == std::string::npos)
            here.fail(std::string("'") + c + "' is not one of the vowels a, e, i, o, u");
        out.push_back(c);
    }
    return out;
}

void vibrato(const json& obj, const Site& site, SoundLayer& layer)
{
    if (!obj.contains("vibrato"))
        return;
    const json& j = obj["vibrato"];
    const Site here = site.at("vibrato");
    expectObject(j, here, {"rate", "depth"});
    // These fallbacks apply only when the object is present: "vibrato": {} turns on 5 Hz at 0.3
    // semitones, while leaving the key out keeps depth 0, which addLayer treats as off.
    layer.vibratoRate = number(j, "rate", here, 5.0f, 0.0f, 50.0f);
    layer.vibratoDepth = number(j, "depth", here, 0.3f, 0.0f, 12.0f);
}

SoundLayer layer(const json& j, const Site& site, bool pitchFromNotes)
{
    // An instrument takes pitch, start and length from its notes, so pitch, delay and seconds
    // count as unknown fields there, and the reads of them below then yield the defaults.
    if (pitchFromNotes)
        expectObject(j, site, {"wave", "gain", "duty", "lowpass", "envelope", "vowels", "vibrato"});
    else
        expectObject(j, site,
                     {"wave", "gain", "delay", "seconds", "duty", "lowpass", "envelope", "pitch", "vowels", "vibrato"});
    SoundLayer l;
    l.wave = wave(j, site);
    l.gain = number(j, "gain", site, l.gain, 0.0f, 4.0f);
    l.delay = number(j, "delay", site, l.delay, 0.0f, kMaxSeconds);
    l.seconds = number(j, "seconds", site, l.seconds, 0.0f, kMaxSeconds);
    l.duty = number(j, "duty", site, l.duty, 0.01f, 0.99f);
    l.lowpass = number(j, "lowpass", site, l.lowpass, 0.0f, kMaxHz);
    l.envelope = envelope(j, site);
    pitch(j, site, l.pitch);
    l.vowels = vowels(j, site);
    vibrato(j, site, l);
    return l;
}

void checkName(const std::string& name, const Site& site, std::set<std::string>& seen)
{
    // insert reports false when the name was already there. read passes one set for both lists, so
    // a sound and a track cannot share a name either.
    if (!seen.insert(name).second)
        site.at("name").fail("the name \"" + name + "\" is used twice in this file");
}

SoundRecipe sound(const json& j, const Site& site)
{
    expectObject(j, site, {"name", "seconds", "sampleRate", "peak", "layers"});
    SoundRecipe r;
    r.name = text(j, "name", site);
    r.seconds = number(j, "seconds", site, r.seconds, 0.01f, kMaxSeconds);
    r.sampleRate = sampleRate(j, site, r.sampleRate);
    r.peak = number(j, "peak", site, r.peak, 0.0f, 1.0f);
    const json& layers = list(j, "layers", site);
    for (std::size_t i = 0; i < layers.size(); ++i)
        r.layers.push_back(layer(layers[i], site.at("layers").at(i), false));
    return r;
}

std::vector<Note> notes(const json& obj, const Site& site)
{
    const std::string sequence = text(obj, "notes", site);
    std::vector<Note> out;
    std::istringstream tokens(sequence);
    for (std::string token; tokens >> token;) {
        Note n;
        if (!SoundRecipeReader::parseNote(token, n))
            site.at("notes").fail("\"" + token + "\" is not a note such as C4, F#3:2, Bb4:0.5 or a rest -:1");
        out.push_back(n);
    }
    // A text of spaces passes text() yet holds no token; SoundSynth takes an index modulo the note
    // count, so an empty list must not get through.
    if (out.empty())
        site.at("notes").fail("has no notes");
    return out;
}

MusicPart part(const json& j, const Site& site)
{
    expectObject(j, site, {"instrument", "gain", "notes"});
    MusicPart p;
    if (!j.contains("instrument"))
        site.at("instrument").fail("is missing");
    p.instrument = layer(j["instrument"], site.at("instrument"), true);
    p.gain = number(j, "gain", site, p.gain, 0.0f, 4.0f);
    p.notes = notes(j, site);
    return p;
}

MusicRecipe music(const json& j, const Site& site)
{
    expectObject(j, site, {"name", "tempo", "sampleRate", "peak", "parts"});
    MusicRecipe r;
    r.name = text(j, "name", site);
    r.tempo = number(j, "tempo", site, r.tempo, 20.0f, 400.0f);
    r.sampleRate = sampleRate(j, site, r.sampleRate);
    r.peak = number(j, "peak", site, r.peak, 0.0f, 1.0f);
    const json& parts = list(j, "parts", site);
    for (std::size_t i = 0; i < parts.size(); ++i)
        r.parts.push_back(part(parts[i], site.at("parts").at(i)));
    return r;
}

int semitone(char letter)
{
    // Semitones above C, indexed by letter from A; the letter must be A to G, which parseNote
    // checks before calling.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kSemitones[letter - 'A'];
}

} // namespace

// Reads a pitch and an optional length after a colon. On false, out may already hold a new beats
// value, so callers should discard it.
bool SoundRecipeReader::parseNote(const std::string& token, Note& out)
{
    const std::size_t colon = token.find(':');
    const std::string pitchName = token.substr(0, colon);
    out.beats = 1.0f;
    if (colon != std::string::npos) {
        const std::string beats = token.substr(colon + 1);
        std::size_t used = 0;
        try {
            // stof throws on the empty length of "C4:" but merely stops early on "C4:2x";
            // comparing used with the length catches the latter.
            out.beats = std::stof(beats, &used);
        } catch (const std::exception&) {
            return false;
        }
        // A note of zero beats would keep the music loop in SoundSynth from advancing. The negated
        // test also rejects NaN.
        if (used != beats.size() || !(out.beats > 0.0f) || out.beats > 64.0f)
            return false;
    }
    if (pitchName == "-") {
        out.midi = -1;
        return true;
    }
    if (pitchName.size() < 2 || pitchName[0] < 'A' || pitchName[0] > 'G')
        return false;
    int midi = semitone(pitchName[0]);
    std::size_t i = 1;
    if (pitchName[i] == '#' || pitchName[i] == 'b')
        midi += pitchName[i++] == '#' ? 1 : -1;
    // Exactly one octave digit must be left, so C#, C10 and C4x all fail; the size test comes
    // first to keep the index inside the name.
    if (i + 1 != pitchName.size() || pitchName[i] < '0' || pitchName[i] > '8')
        return false;
    // C4 is 0 + 12 * 5 = 60 and Bb4 is 11 - 1 + 60 = 70. The lowest result, Cb0, is 11, so no
    // pitch collides with the rest value -1.
    out.midi = midi + 12 * (pitchName[i] - '0' + 1);
    return true;
}

SoundRecipeFile SoundRecipeReader::read(const json& data, const std::string& file)
{
    const Site top(file, "");
    expectObject(data, top, {"sounds", "music"});
    SoundRecipeFile out;
    std::set<std::string> names;
    // Both lists are optional, so {} reads as an empty result, but a list that is present may not
    // be empty.
    if (data.contains("sounds"))
        for (std::size_t i = 0; i < list(data, "sounds", top).size(); ++i) {
            const Site site = top.at("sounds").at(i);
            out.sounds.push_back(sound(data["sounds"][i], site));
            checkName(out.sounds.back().name, site, names);
        }
    if (data.contains("music"))
        for (std::size_t i = 0; i < list(data, "music", top).size(); ++i) {
            const Site site = top.at("music").at(i);
            out.music.push_back(music(data["music"][i], site));
            checkName(out.music.back().name, site, names);
        }
    return out;
}

SoundRecipeFile SoundRecipeReader::readFile(const std::filesystem::path& path)
{
    const std::string file = path.string();
    std::ifstream in(path);
    if (!in)
        throw SoundRecipeError(file, "", "cannot be opened");
    json data;
    try {
        data = json::parse(in);
    } catch (const json::exception& e) {
        // Rethrown as SoundRecipeError so that a caller has one type to catch for bad syntax and
        // bad fields.
        throw SoundRecipeError(file, "", std::string("is not valid JSON: ") + e.what());
    }
    return read(data, file);
}

} // namespace torvel
