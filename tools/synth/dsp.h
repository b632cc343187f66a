// Small building blocks for making sounds offline: oscillators, a seeded
// noise source, envelopes and simple filters, all working on float buffers
// in the range -1..1 at a fixed sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Synth {

using Buffer = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;

// Deterministic white noise so every build writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    float next();            // uniform in -1..1
    float uniform01();       // uniform in 0..1
private:
    uint32_t m_state;
};

// Phase-accumulating sine whose frequency may change every sample.
class SineOsc {
public:
    float next(double freqHz, double sampleRateHz);
private:
    double m_phase = 0.0;
};

// One-pole low-pass and high-pass filters (6 dB per octave).
class OnePoleLowPass {
public:
    OnePoleLowPass(double cutoffHz, double sampleRateHz) { setCutoff(cutoffHz, sampleRateHz); }
    void setCutoff(double cutoffHz, double sampleRateHz);
    float process(float x);
private:
    double m_coeff = 0.0;
    double m_state = 0.0;
};

class OnePoleHighPass {
public:
    OnePoleHighPass(double cutoffHz, double sampleRateHz) : m_lowPass(cutoffHz, sampleRateHz) {}
    float process(float x) { return x - m_lowPass.process(x); }
private:
    OnePoleLowPass m_lowPass;
};

// Two-pole band-pass (constant peak gain), retunable per sample for sweeps.
class BandPass {
public:
    BandPass(double centreHz, double q, double sampleRateHz) { setCentre(centreHz, q, sampleRateHz); }
    void setCentre(double centreHz, double q, double sampleRateHz);
    float process(float x);
private:
    double m_b0 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Exponential decay: amplitude falls to 1/e after `timeConstantSec`.
double expDecay(double tSec, double timeConstantSec);

// Linear attack then exponential decay, the shape of most struck sounds.
double strikeEnvelope(double tSec, double attackSec, double decaySec);

// Adds `src` scaled by `gain` into `dst` starting at sample `offset`,
// growing `dst` if needed.
void mixInto(Buffer& dst, const Buffer& src, size_t offset, float gain);

// Raised-cosine fades so a sound starts and stops without a click.
void fadeEdges(Buffer& buf, double sampleRateHz, double fadeInSec, double fadeOutSec);

// Removes any constant offset, which would otherwise click at the ends.
void removeDc(Buffer& buf);

float peakOf(const Buffer& buf);

// Scales the buffer so its highest absolute sample equals `targetPeak`.
void normalise(Buffer& buf, float targetPeak);

}  // namespace Synth
