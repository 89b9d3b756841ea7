#pragma once
// What data/sounds/*.json describe: effects built from a few oscillator layers
// (hits, swings, vowel-like voices, engines, doors, coins) and music tracks
// built from parts that each play a sequence of notes on one instrument layer.
// SoundRecipeReader fills these from JSON; SoundSynth turns them into clips.
#include <string>
#include <vector>

namespace torvel {

enum class Wave { Sine, Square, Saw, Noise };

// Attack, decay and release in seconds; sustain is a level from 0 to 1 held
// until the release begins, release seconds before the sound's end.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// Hz over the layer's length; exponential, as the ear hears pitch. For noise
// it is the rate at which a new random value is drawn (lower sounds duller).
struct PitchSweep {
    float from = 440.0f;
    float to = 440.0f;
};

struct SoundLayer {
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    float delay = 0.0f;    // seconds from the sound's start
    float seconds = 0.0f;  // 0: to the end of the sound
    float duty = 0.5f;     // square waves only
    float lowpass = 0.0f;  // Hz of a one-pole low-pass; 0 is off
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    Envelope envelope;
    PitchSweep pitch;
    // Vowels ("a", "e", "i", "o", "u") the formant filter glides through over
    // the layer; empty leaves the oscillator unfiltered.
    std::vector<char> vowels;
};

struct SoundRecipe {
    std::string name;
    float seconds = 0.5f;
    int sampleRate = 22050;
    float peak = 0.8f;  // the finished clip is scaled so its loudest sample is this
    std::vector<SoundLayer> layers;
};

struct Note {
    int midi = -1;  // -1 is a rest
    float beats = 1.0f;
};

struct MusicPart {
    SoundLayer instrument;  // its pitch comes from each note
    float gain = 1.0f;
    std::vector<Note> notes;
};

// Every part repeats until the longest has played once; the clip's length is
// that many beats. A note's release ends inside its own beats and a note that
// would run past the end is cut there, so the clip loops without a seam.
struct MusicRecipe {
    std::string name;
    float tempo = 120.0f;  // beats per minute
    int sampleRate = 22050;
    float peak = 0.6f;
    std::vector<MusicPart> parts;
};

struct SoundRecipeFile {
    std::vector<SoundRecipe> sounds;
    std::vector<MusicRecipe> music;
};

} // namespace torvel
