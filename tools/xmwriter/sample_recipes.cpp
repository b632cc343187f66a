/*
 * Synthesises the instruments' samples and fits them to XM's volume, envelope and tuning fields. A
 * recipe function renders a float buffer through one of three builders, for looped, struck or drum
 * sounds, and each builder converts it to 16-bit data, tunes it and attaches a default envelope.
 * makeInstrument looks up the recipe by name, runs it and applies the settings from the music
 * text. Tuning is stored with the sample, so recipes can use different rates and base pitches
 * while a written note keeps its meaning.
 */
#include "sample_recipes.h"

#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Music {
namespace {

using Synth::Buffer;
using Synth::kPi;

constexpr double kLoopRateHz = 22050.0;
constexpr double kOneShotRateHz = 22050.0;
constexpr double kDrumRateHz = 44100.0;
constexpr double kXmBaseRateHz = 8363.0;  // the rate at which C-4 plays an untuned sample
constexpr float kSamplePeak = 0.9f;

double midiOf(double freqHz) {
    // MIDI note 69 is 440 Hz, and a doubling of the frequency adds 12.
    return 69.0 + 12.0 * std::log2(freqHz / 440.0);
}

std::vector<int16_t> toPcm(const Buffer& buf) {
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
        // Clamping before scaling keeps the result within -32767..32767, so the cast to 16 bits
        // cannot overflow.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

struct Harmonic {
    int number;
    float gain;
};

// A seamlessly looping tone: the loop holds `cycles` periods of `periodSamples`
// each, and every partial (including the detuned copies, which are offset by
// whole cycles per loop) completes an integral number of cycles, so the end
// joins the start exactly.
struct LoopedTone {
    int periodSamples;
    int cycles;
    std::vector<Harmonic> harmonics;
    std::vector<int> detuneCycles;  // one voice per entry, 0 = in tune
};

// The recipes here leave fadeout at 0, so after a key-off it is the envelope's final point at
// level 0 that silences the note.
struct Recipe {
    Xm::Sample sample;
    EnvelopeShape envelope;
    uint16_t fadeout = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
};

Recipe loopedRecipe(const LoopedTone& tone, const EnvelopeShape& envelope, uint32_t seed) {
    const int length = tone.periodSamples * tone.cycles;
    Buffer buf(static_cast<size_t>(length), 0.0f);
    Synth::Noise phases(seed);
    for (int detune : tone.detuneCycles) {
        for (const Harmonic& h : tone.harmonics) {
            // Detuning is multiplied by the harmonic number so that a voice shifts as a whole.
            // With 200 cycles and detune 1, harmonic 1 makes 201 cycles and harmonic 3 makes 603 =
            // 3 * 201, both whole numbers, so the loop still joins.
            const double cyclesPerLoop = static_cast<double>(h.number) * tone.cycles + detune * h.number;
            // A different start phase for each partial keeps them from lining up at the start of
            // the loop and making one tall peak, which would leave the rest quiet after
            // normalising.
            const double phase = 2.0 * kPi * phases.uniform01();
            for (int i = 0; i < length; ++i) {
                buf[static_cast<size_t>(i)] +=
                    h.gain * static_cast<float>(std::sin(2.0 * kPi * cyclesPerLoop * i / length + phase));
            }
        }
    }
    Synth::normalise(buf, kSamplePeak);
    Recipe r;
    r.sample.data = toPcm(buf);
    r.sample.loop = true;
    r.sample.loopStart = 0;
    r.sample.loopLength = static_cast<uint32_t>(length);
    // The pitch follows from the period: 22050 / 84 = 262.5 Hz, a little above middle C, and
    // tuneSample corrects the difference.
    tuneSample(r.sample, kLoopRateHz, midiOf(kLoopRateHz / tone.periodSamples));
    r.envelope = envelope;
    return r;
}

struct Partial {
    double ratio;
    float gain;
    double decaySec;
};

// A struck tone: partials each decaying at their own rate.
Recipe struckRecipe(double freqHz, const std::vector<Partial>& partials, double seconds, double attackSec) {
    Buffer buf(static_cast<size_t>(seconds * kOneShotRateHz), 0.0f);
    for (const Partial& p : partials) {
        const double f = freqHz * p.ratio;
        // Drops partials from 2756.25 Hz up, since 22050 / 2 / 4 is that limit. For the pluck,
        // partial 10 at about 2616 Hz stays, while 11 and 12 are left out.
        if (f * 4.0 >= kOneShotRateHz / 2.0) continue;  // keep two octaves of headroom from aliasing
        for (size_t i = 0; i < buf.size(); ++i) {
            const double t = static_cast<double>(i) / kOneShotRateHz;
            buf[i] += p.gain * static_cast<float>(std::sin(2.0 * kPi * f * t) * Synth::strikeEnvelope(t, attackSec, p.decaySec));
        }
    }
    Synth::fadeEdges(buf, kOneShotRateHz, 0.0, 0.05);
    Synth::normalise(buf, kSamplePeak);
    Recipe r;
    r.sample.data = toPcm(buf);
    tuneSample(r.sample, kOneShotRateHz, midiOf(freqHz));
    // Struck sounds ring out on their own; a key-off damps them quickly.
    r.envelope = EnvelopeShape{1, 0, 64, 6};
    return r;
}

Recipe drumRecipe(Buffer buf) {
    Synth::removeDc(buf);
    Synth::fadeEdges(buf, kDrumRateHz, 0.0005, 0.01);
    // Comes after the DC removal and the fades because both can change the peak.
    Synth::normalise(buf, kSamplePeak);
    Recipe r;
    r.sample.data = toPcm(buf);
    tuneSample(r.sample, kDrumRateHz, 60.0);  // C-4 plays it as recorded
    // Two release ticks let a key-off cut a drum almost at once; without one the recorded decay is
    // heard in full.
    r.envelope = EnvelopeShape{1, 0, 64, 2};
    return r;
}

size_t drumSamples(double seconds) {
    return static_cast<size_t>(seconds * kDrumRateHz);
}

Recipe pad() {
    // Soft saw-like spectrum from three slightly detuned voices: a warm chorus.
    std::vector<Harmonic> h;
    // The gain falls both as 1 / k and exponentially, so the upper harmonics fade faster than in a
    // plain saw wave.
    for (int k = 1; k <= 18; ++k) h.push_back({k, static_cast<float>(std::exp(-k / 5.0) / k)});
    // The loop is 84 * 200 = 16800 samples, about 0.76 seconds. The voices make 200, 201 and 199
    // cycles in it, about 0.09 semitones apart, and the slow beating between them repeats with the
    // loop.
    return loopedRecipe({84, 200, h, {0, 1, -1}}, {14, 10, 52, 24}, 101);
}

Recipe lead() {
    // A round, flute-like voice with gentle auto-vibrato.
    Recipe r = loopedRecipe({84, 100, {{1, 1.0f}, {2, 0.28f}, {3, 0.12f}, {4, 0.05f}, {5, 0.03f}}, {0}},
                            {3, 12, 50, 10}, 102);
    r.vibratoSweep = 60;
    r.vibratoDepth = 4;
    r.vibratoRate = 28;
    return r;
}

Recipe bass() {
    // A period of 336 samples is four times the pad's, two octaves lower at 65.625 Hz. The tuning
    // makes up for it, so C4 in a bass track still sounds as C4.
    return loopedRecipe({336, 50, {{1, 1.0f}, {2, 0.45f}, {3, 0.22f}, {4, 0.1f}, {5, 0.05f}, {6, 0.02f}}, {0}},
                        {1, 18, 44, 3}, 103);
}

Recipe piano() {
    return struckRecipe(261.63,
                        {{1, 1.0f, 1.1}, {2, 0.45f, 0.6}, {3, 0.18f, 0.35}, {4, 0.08f, 0.2}, {7.1, 0.1f, 0.05}},
                        2.2, 0.002);
}

Recipe bell() {
    return struckRecipe(523.25,
                        {{1, 1.0f, 1.6}, {2.0, 0.4f, 0.9}, {2.76, 0.3f, 0.5}, {4.07, 0.12f, 0.25}, {5.4, 0.06f, 0.15}},
                        2.6, 0.001);
}

Recipe pluck() {
    std::vector<Partial> partials;
    // Higher partials start weaker and die sooner: the first has a decay value of 0.45 seconds,
    // the eighth about 0.085.
    for (int k = 1; k <= 12; ++k) partials.push_back({static_cast<double>(k), 1.0f / k, 0.45 / std::pow(k, 0.8)});
    return struckRecipe(261.63, partials, 1.2, 0.001);
}

Recipe marimba() {
    return struckRecipe(261.63, {{1, 1.0f, 0.35}, {3.93, 0.3f, 0.07}, {9.2, 0.06f, 0.02}}, 1.0, 0.001);
}

Recipe kick() {
    Buffer buf(drumSamples(0.4));
    Synth::SineOsc body;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kDrumRateHz;
        // The pitch drops from 130 Hz at the start towards 45 Hz; after 30 ms it is about 45 + 85
        // * 0.37 = 76 Hz.
        const double freq = 45.0 + 85.0 * std::exp(-t / 0.03);
        buf[i] = body.next(freq, kDrumRateHz) * static_cast<float>(Synth::strikeEnvelope(t, 0.001, 0.13));
    }
    Synth::Noise noise(7);
    Synth::OnePoleLowPass soften(2500.0, kDrumRateHz);
    for (size_t i = 0; i < drumSamples(0.01); ++i) {
        // A short noise click on top of the body. Its gain runs in a straight line to zero over 10
        // ms, so it ends without a step.
        buf[i] += 0.3f * soften.process(noise.next()) * static_cast<float>(1.0 - i / (0.01 * kDrumRateHz));
    }
    return drumRecipe(std::move(buf));
}

Recipe snare() {
    Buffer buf(drumSamples(0.3));
    Synth::Noise noise(9);
    Synth::BandPass band(2200.0, 0.6, kDrumRateHz);
    Synth::SineOsc tone;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kDrumRateHz;
        // The noise is given a longer decay than the 185 Hz tone below, 0.07 against 0.04 seconds,
        // so the rattle outlasts the drum body.
        const float snares = band.process(noise.next()) * static_cast<float>(Synth::strikeEnvelope(t, 0.001, 0.07));
        const float drum = tone.next(185.0, kDrumRateHz) * static_cast<float>(Synth::strikeEnvelope(t, 0.001, 0.04));
        buf[i] = 1.4f * snares + 0.6f * drum;
    }
    return drumRecipe(std::move(buf));
}

Recipe hat() {
    Buffer buf(drumSamples(0.12));
    Synth::Noise noise(13);
    Synth::OnePoleHighPass bright(6500.0, kDrumRateHz);
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kDrumRateHz;
        buf[i] = bright.process(noise.next()) * static_cast<float>(Synth::strikeEnvelope(t, 0.0005, 0.022));
    }
    return drumRecipe(std::move(buf));
}

Recipe shaker() {
    Buffer buf(drumSamples(0.14));
    Synth::Noise noise(17);
    Synth::BandPass band(5500.0, 1.2, kDrumRateHz);
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kDrumRateHz;
        // The level rises in a straight line for 20 ms, which sets it apart from the sharp hat.
        // The decay is timed from the end of that rise.
        const double swell = t < 0.02 ? t / 0.02 : Synth::expDecay(t - 0.02, 0.03);
        buf[i] = band.process(noise.next()) * static_cast<float>(swell);
    }
    return drumRecipe(std::move(buf));
}

const std::map<std::string, std::function<Recipe()>>& recipes() {
    // The table holds functions, not finished recipes, so listing the names renders no sound and a
    // lookup renders only the one asked for.
    static const std::map<std::string, std::function<Recipe()>> table = {
        {"pad", pad},     {"lead", lead},       {"bass", bass},   {"piano", piano},
        {"bell", bell},   {"pluck", pluck},     {"marimba", marimba},
        {"kick", kick},   {"snare", snare},     {"hat", hat},     {"shaker", shaker},
    };
    return table;
}

}  // namespace

std::vector<std::string> recipeNames() {
    std::vector<std::string> names;
    for (const auto& entry : recipes()) names.push_back(entry.first);
    return names;
}

Xm::Envelope buildEnvelope(const EnvelopeShape& shape) {
    const auto tick = [](int t) { return static_cast<uint16_t>(std::max(t, 0)); };
    const auto level = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 64)); };
    Xm::Envelope env;
    int t = 0;
    env.points.push_back({0, 0});
    // At least one tick for attack and release keeps the points' ticks strictly rising.
    t += std::max(shape.attackTicks, 1);
    env.points.push_back({tick(t), 64});
    // Without a decay there is no point for the sustain level, so the note holds at 64 whatever
    // that level is.
    if (shape.decayTicks > 0) {
        t += shape.decayTicks;
        env.points.push_back({tick(t), level(shape.sustainLevel)});
    }
    // The last point so far is where a held note waits. Attack 14, decay 10, sustain 52 and
    // release 24 give (0, 0), (14, 64), (24, 52), (48, 0) with sustain point 2.
    env.sustainPoint = static_cast<int>(env.points.size()) - 1;
    t += std::max(shape.releaseTicks, 1);
    env.points.push_back({tick(t), 0});
    return env;
}

void tuneSample(Xm::Sample& sample, double sampleRateHz, double sampleMidiNote) {
    // Linear frequency table: C-4 plays at 8363 Hz * 2^((relative + finetune/128) / 12).
    const double semitones = 12.0 * std::log2(sampleRateHz / kXmBaseRateHz) + 60.0 - sampleMidiNote;
    const double whole = std::round(semitones);
    sample.relativeNote = static_cast<int8_t>(whole);
    // Rounding to the nearest semitone leaves at most half of one, so finetune stays within
    // -64..64 and fits its signed byte.
    sample.finetune = static_cast<int8_t>(std::lround((semitones - whole) * 128.0));
}

std::optional<Xm::Instrument> makeInstrument(const std::string& recipe, const std::string& name,
                                             const InstrumentSettings& settings) {
    const auto found = recipes().find(recipe);
    if (found == recipes().end()) return std::nullopt;
    // The sound is rendered anew for each instrument, so two instruments made from one recipe own
    // separate samples.
    Recipe r = found->second();
    Xm::Instrument ins;
    ins.name = name;
    ins.sample = std::move(r.sample);
    ins.sample.volume = static_cast<uint8_t>(std::clamp(settings.volume, 0, 64));
    ins.sample.panning = static_cast<uint8_t>(std::clamp(settings.panning, 0, 255));
    // An envelope from the settings replaces the recipe's completely; the two are not merged.
    ins.volumeEnvelope = buildEnvelope(settings.envelope.value_or(r.envelope));
    ins.fadeout = r.fadeout;
    ins.vibratoSweep = r.vibratoSweep;
    ins.vibratoDepth = r.vibratoDepth;
    ins.vibratoRate = r.vibratoRate;
    return ins;
}

}  // namespace Music
