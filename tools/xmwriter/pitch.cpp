/*
 * Reads note names and chord symbols and places chord tones as MIDI pitches. Both parsers start
 * with the same pitch class reader and then interpret what it left over: an octave for a note, a
 * quality and an optional slash bass for a chord. Bad text gives nullopt, which leaves the error
 * message to the caller. Block voicing and figures place pitch classes with one shared helper, so
 * both follow the same lower limit.
 */
#include "pitch.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Music {
namespace {

// Reads "C", "C#", "Db" ... from the front of `text`; returns the pitch class
// and how many characters it used.
std::optional<std::pair<int, size_t>> parsePitchClass(const std::string& text) {
    static const std::map<char, int> naturals = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty()) return std::nullopt;
    const auto found = naturals.find(text[0]);
    if (found == naturals.end()) return std::nullopt;
    int pc = found->second;
    size_t used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 first keeps the remainder from going negative: Cb is (-1 + 12) % 12 = 11, and B#
    // is (12 + 12) % 12 = 0.
    return std::make_pair((pc + 12) % 12, used);
}

int placeAtOrAbove(int pitchClass, int lowest) {
    // Starts from the C at or below the limit, so the result lies in lowest..lowest + 11. For C
    // above G3, 55 - 7 + 0 = 48 is too low and becomes 60. The double remainder keeps this right
    // for negative pitches.
    int pitch = lowest - ((lowest % 12 + 12) % 12) + pitchClass;
    if (pitch < lowest) pitch += 12;
    return pitch;
}

}  // namespace

std::optional<int> parseNoteName(const std::string& text) {
    const auto pc = parsePitchClass(text);
    if (!pc) return std::nullopt;
    const std::string octaveText = text.substr(pc->second);
    if (octaveText.empty() || octaveText.size() > 2) return std::nullopt;
    const bool negative = octaveText[0] == '-';
    const std::string digits = negative ? octaveText.substr(1) : octaveText;
    // One digit is allowed, with an optional minus: "C-1" is pitch 0, while "C10" and "C-" are
    // rejected.
    if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    // A name like "B#4" or "Cb4" crosses into the next octave.
    const char letter = text[0];
    // For Cb4 the class is 11, which gives 60 + 11 = 71; taking off 12 gives 59, just below C4.
    // B#4 gives 60 and is raised to 72.
    int pitch = (octave + 1) * 12 + pc->first;
    if (letter == 'B' && pc->first == 0) pitch += 12;
    if (letter == 'C' && pc->first == 11) pitch -= 12;
    return pitch;
}

std::optional<Chord> parseChord(const std::string& text) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},     {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},      {"add9", {0, 4, 7, 14}},   {"madd9", {0, 3, 7, 14}},
        {"dim", {0, 3, 6}},       {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
    };
    const auto root = parsePitchClass(text);
    if (!root) return std::nullopt;
    std::string rest = text.substr(root->second);
    Chord chord;
    chord.rootPitchClass = root->first;
    chord.bassPitchClass = root->first;
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        const std::string bassText = rest.substr(slash + 1);
        const auto bass = parsePitchClass(bassText);
        // The bass must use up all the text after the slash, so "G/B" is accepted and "G/B2" is
        // not.
        if (!bass || bass->second != bassText.size()) return std::nullopt;
        chord.bassPitchClass = bass->first;
        rest = rest.substr(0, slash);
    }
    // The remaining text must match a quality exactly. "Am7/G" ends with root 9, intervals {0, 3,
    // 7, 10} and bass 7.
    const auto quality = qualities.find(rest);
    if (quality == qualities.end()) return std::nullopt;
    chord.intervals = quality->second;
    return chord;
}

std::vector<int> voiceChord(const Chord& chord, int lowest, int voices) {
    std::vector<int> intervals = chord.intervals;
    // Too many tones: the bass line carries the root, and the fifth adds least colour.
    const auto drop = [&intervals](int interval) {
        const auto it = std::find(intervals.begin(), intervals.end(), interval);
        if (it != intervals.end()) intervals.erase(it);
    };
    // For Fmaj7 on three voices the root goes and {4, 7, 11} stays; on two voices the fifth goes
    // as well, leaving {4, 11}. A chord without a plain fifth, such as dim, is cut from the end
    // instead.
    if (static_cast<int>(intervals.size()) > voices) drop(0);
    if (static_cast<int>(intervals.size()) > voices) drop(7);
    if (static_cast<int>(intervals.size()) > voices) intervals.resize(static_cast<size_t>(voices));

    std::vector<int> tones;
    for (int interval : intervals) tones.push_back(placeAtOrAbove((chord.rootPitchClass + interval) % 12, lowest));
    // Sorting makes neighbouring chords share lanes. Above G3, Am gives 57, 60, 64 and F gives 57,
    // 60, 65, so legato has to strike only the last tone.
    std::sort(tones.begin(), tones.end());
    const size_t distinct = tones.size();
    for (size_t i = distinct; i < static_cast<size_t>(voices) && distinct > 0; ++i) {
        // Copies stay in order because the tones span less than an octave: Am on five voices is
        // 57, 60, 64, 69, 72.
        tones.push_back(tones[i % distinct] + 12 * static_cast<int>(i / distinct));
    }
    return tones;
}

std::optional<int> figureNote(const Chord& chord, char degree, int lowest) {
    const int root = placeAtOrAbove(chord.rootPitchClass, lowest);
    const auto tone = [&](size_t index, int fallback) {
        // Only the root is placed by the lower limit; other tones are stacked on it and can lie
        // more than an octave above the limit.
        return index < chord.intervals.size() ? root + chord.intervals[index] : root + fallback;
    };
    switch (degree) {
        case '1': return root;
        // Degrees count chord tones, not scale steps, so '3' in a sus4 chord gives the fourth.
        case '3': return tone(1, 0);
        case '5': return tone(2, 7);
        case '7': return tone(3, 12);
        case '8': return root + 12;
        case '9': return tone(1, 0) + 12;
        // Placed on its own, so the bass can end up above the root: for G/B above G3 the root is
        // 55 and the bass 59.
        case 'b': return placeAtOrAbove(chord.bassPitchClass, lowest);
        default: return std::nullopt;
    }
}

}  // namespace Music
