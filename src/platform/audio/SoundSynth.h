#pragma once
// Turns recipes into clips: oscillators (sine, square, saw, sample-and-hold
// noise) with an envelope, an exponential pitch sweep, vibrato, an optional
// low-pass and a vowel formant filter for voices; music as parts of notes.
// Deterministic: the noise is seeded from the sound's name, so a run repeats.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace torvel {

class SoundSynth {
public:
    static AudioClipRef render(const SoundRecipe& recipe);
    static AudioClipRef render(const MusicRecipe& recipe);

    // Level of the envelope at t seconds into a sound of `seconds`; the release
    // ends exactly at `seconds`, whatever stage it begins in.
    static float envelopeLevel(const Envelope& envelope, float t, float seconds);
    static float noteHz(int midi);
};

} // namespace torvel
