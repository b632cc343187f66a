#include "sound_effects.h"

#include <algorithm>
#include <cmath>

namespace Synth {
namespace {

constexpr double kRate = kEffectSampleRateHz;

size_t samplesFor(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

double timeOf(size_t index) {
    return static_cast<double>(index) / kRate;
}

Buffer finish(Buffer buf, double fadeInSec, double fadeOutSec) {
    removeDc(buf);
    fadeEdges(buf, kRate, fadeInSec, fadeOutSec);
    normalise(buf, kEffectPeak);
    return buf;
}

// A struck tone whose pitch glides exponentially from startHz to endHz.
Buffer glideTone(double seconds, double startHz, double endHz, double glideSec,
                 double attackSec, double decaySec) {
    Buffer buf(samplesFor(seconds));
    SineOsc osc;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = timeOf(i);
        const double mix = std::min(1.0, t / glideSec);
        const double freq = startHz * std::pow(endHz / startHz, mix);
        buf[i] = osc.next(freq, kRate) * static_cast<float>(strikeEnvelope(t, attackSec, decaySec));
    }
    return buf;
}

// A short bell-like ping: a sine with a quieter inharmonic overtone.
Buffer ping(double freqHz, double decaySec, double seconds) {
    Buffer buf(samplesFor(seconds));
    SineOsc fundamental;
    SineOsc overtone;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = timeOf(i);
        const float tone = fundamental.next(freqHz, kRate) + 0.3f * overtone.next(freqHz * 2.76, kRate);
        buf[i] = tone * static_cast<float>(strikeEnvelope(t, 0.001, decaySec));
    }
    return buf;
}

// Band-passed noise burst with a strike envelope.
Buffer noiseBurst(double seconds, double centreHz, double q, double decaySec, uint32_t seed) {
    Buffer buf(samplesFor(seconds));
    Noise noise(seed);
    BandPass filter(centreHz, q, kRate);
    for (size_t i = 0; i < buf.size(); ++i) {
        buf[i] = filter.process(noise.next()) * static_cast<float>(strikeEnvelope(timeOf(i), 0.0008, decaySec));
    }
    return buf;
}

void lowPassInPlace(Buffer& buf, double cutoffHz) {
    OnePoleLowPass filter(cutoffHz, kRate);
    for (float& s : buf) s = filter.process(s);
}

// Balls shattering: a bright crack, then a shower of small glassy pings
// that thin out, softened so it stays pleasant when heard often.
Buffer makeGlassBreaks() {
    Buffer out = noiseBurst(0.12, 4200.0, 1.2, 0.018, 7);
    Noise random(1234);
    const int kShards = 18;
    for (int i = 0; i < kShards; ++i) {
        const double when = 0.25 * std::pow(random.uniform01(), 1.6);
        const double freq = 1900.0 + 3600.0 * random.uniform01();
        const double decay = 0.035 + 0.09 * random.uniform01();
        const float gain = 0.25f + 0.35f * random.uniform01();
        mixInto(out, ping(freq, decay, decay * 7.0), samplesFor(when), gain);
    }
    mixInto(out, noiseBurst(0.35, 7000.0, 0.8, 0.09, 99), samplesFor(0.01), 0.25f);
    lowPassInPlace(out, 9000.0);
    return finish(std::move(out), 0.001, 0.04);
}

// A bubble popping: a quick upward chirp.
Buffer makePop() {
    Buffer out = glideTone(0.11, 380.0, 1250.0, 0.035, 0.002, 0.022);
    mixInto(out, noiseBurst(0.03, 2500.0, 1.5, 0.004, 5), 0, 0.15f);
    return finish(std::move(out), 0.0015, 0.02);
}

// A water drop: the classic rising "bloop", with a smaller second drip.
Buffer makeWaterDrop() {
    Buffer out = glideTone(0.22, 650.0, 1700.0, 0.055, 0.002, 0.045);
    mixInto(out, glideTone(0.15, 900.0, 2100.0, 0.04, 0.002, 0.03), samplesFor(0.12), 0.3f);
    return finish(std::move(out), 0.0015, 0.03);
}

// A dull wooden knock for a click that finds nothing to pick up.
Buffer makeBonk() {
    Buffer out = glideTone(0.25, 240.0, 150.0, 0.06, 0.002, 0.055);
    mixInto(out, glideTone(0.12, 560.0, 420.0, 0.04, 0.001, 0.025), 0, 0.35f);
    Buffer thump = noiseBurst(0.05, 900.0, 0.9, 0.008, 11);
    mixInto(out, thump, 0, 0.6f);
    lowPassInPlace(out, 2500.0);
    return finish(std::move(out), 0.0015, 0.04);
}

// A struck singing bowl: inharmonic partials, each with a quieter, slightly
// detuned twin so the ring gently wavers (equal twins would beat to silence),
// for the special balls' effects.
Buffer makeBowl() {
    struct Partial { double ratio; float gain; double decaySec; };
    const Partial partials[] = {{1.0, 1.0f, 0.9}, {2.71, 0.45f, 0.6}, {5.05, 0.2f, 0.35}, {8.1, 0.08f, 0.2}};
    const double baseHz = 392.0;
    Buffer out(samplesFor(2.2));
    for (const Partial& p : partials) {
        SineOsc a;
        SineOsc b;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = timeOf(i);
            const float pair = 0.7f * a.next(baseHz * p.ratio, kRate) + 0.3f * b.next(baseHz * p.ratio + 1.3, kRate);
            out[i] += p.gain * pair * static_cast<float>(strikeEnvelope(t, 0.003, p.decaySec));
        }
    }
    mixInto(out, noiseBurst(0.04, 1800.0, 1.0, 0.006, 21), 0, 0.3f);
    return finish(std::move(out), 0.0015, 0.25);
}

// A soft "pew": falling tone over a short breath of noise.
Buffer makeShot() {
    Buffer out = glideTone(0.32, 1500.0, 180.0, 0.16, 0.002, 0.07);
    Buffer breath = noiseBurst(0.2, 3000.0, 0.7, 0.035, 31);
    mixInto(out, breath, 0, 0.5f);
    lowPassInPlace(out, 6000.0);
    return finish(std::move(out), 0.0015, 0.05);
}

// Two plucked notes, a soft triangle-like timbre.
Buffer twoNotes(double firstHz, double secondHz, double gapSec, double decaySec) {
    auto note = [decaySec](double freq) {
        Buffer buf(samplesFor(decaySec * 6.0));
        SineOsc f1;
        SineOsc f3;
        for (size_t i = 0; i < buf.size(); ++i) {
            const float tone = f1.next(freq, kRate) - 0.11f * f3.next(freq * 3.0, kRate);
            buf[i] = tone * static_cast<float>(strikeEnvelope(timeOf(i), 0.003, decaySec));
        }
        return buf;
    };
    Buffer out = note(firstHz);
    mixInto(out, note(secondHz), samplesFor(gapSec), 1.0f);
    return out;
}

// Picking a ball up or sending it: a bright rising fifth.
Buffer makeSelect() {
    return finish(twoNotes(659.26, 987.77, 0.055, 0.04), 0.0015, 0.03);
}

// A refused move or a ball put back: a falling fifth, a little duller.
Buffer makeUnselect() {
    Buffer out = twoNotes(783.99, 523.25, 0.06, 0.045);
    lowPassInPlace(out, 3000.0);
    return finish(std::move(out), 0.0015, 0.03);
}

// Something lifting off: noise swept upwards through a band-pass, with a
// rising tone underneath, swelling and fading.
Buffer makeTakeoff() {
    const double seconds = 0.95;
    Buffer out(samplesFor(seconds));
    Noise noise(41);
    BandPass filter(300.0, 2.0, kRate);
    SineOsc tone;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double progress = t / seconds;
        const double centre = 300.0 * std::pow(12.0, progress);
        filter.setCentre(centre, 2.0, kRate);
        const double swell = std::sin(kPi * std::pow(progress, 0.7));
        const float whoosh = filter.process(noise.next());
        const float lift = 0.25f * tone.next(220.0 * std::pow(4.0, progress), kRate);
        out[i] = static_cast<float>(swell) * (whoosh + lift);
    }
    return finish(std::move(out), 0.005, 0.05);
}

// An interface button: a tiny dry tick.
Buffer makeButtonClick() {
    Buffer out = glideTone(0.05, 2200.0, 1500.0, 0.01, 0.0008, 0.006);
    mixInto(out, noiseBurst(0.03, 3500.0, 1.4, 0.003, 51), 0, 0.5f);
    return finish(std::move(out), 0.001, 0.01);
}

}  // namespace

const std::vector<SoundEffect>& soundEffects() {
    static const std::vector<SoundEffect> effects = {
        {"glassbreaks.wav", makeGlassBreaks}, {"pop.wav", makePop},
        {"waterdrop2.wav", makeWaterDrop},    {"bonk.wav", makeBonk},
        {"bowl.wav", makeBowl},               {"shot.wav", makeShot},
        {"select.wav", makeSelect},           {"unselect.wav", makeUnselect},
        {"takeoff.wav", makeTakeoff},         {"btn_click.wav", makeButtonClick},
    };
    return effects;
}

}  // namespace Synth
