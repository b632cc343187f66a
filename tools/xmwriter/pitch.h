// Note names ("C4", "F#3", "Bb2") and chord symbols ("Am", "Fmaj7", "G/B")
// as used in the music text, and the voicings that turn a chord into notes.
// Pitches are MIDI note numbers: middle C ("C4") is 60.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Music {

std::optional<int> parseNoteName(const std::string& text);

struct Chord {
    int rootPitchClass = 0;        // 0 = C .. 11 = B
    std::vector<int> intervals;    // semitones above the root, root first
    int bassPitchClass = 0;        // the slash note, or the root
};

std::optional<Chord> parseChord(const std::string& text);

// The chord's tones placed inside [lowest, lowest + 12) so that successive
// chords move by small steps, spread over `voices` notes: with more tones
// than voices the root goes first, then the fifth; with fewer, the lowest
// tones are doubled an octave up. Result is sorted low to high.
std::vector<int> voiceChord(const Chord& chord, int lowest, int voices);

// One note of a figure: '1' root, '3' the chord's second tone, '5' its third,
// '7' its fourth (or the octave when it has none), '8' the octave, '9' the
// second tone an octave up, 'b' the slash bass. The root sits at the first
// pitch at or above `lowest`. Returns nullopt for any other character.
std::optional<int> figureNote(const Chord& chord, char degree, int lowest);

}  // namespace Music
