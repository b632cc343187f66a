/*
 * Generates and shapes float samples one at a time. Oscillators, noise and filters carry state
 * from call to call, so every independent stream needs its own object, fed in order. Envelopes are
 * stateless and map a time to a gain, while mixing, fading and levelling edit the caller's buffer
 * in place. Normalising belongs last, because removing the mean and fading can both change the
 * peak.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace Synth {

float Noise::next() {
    return uniform01() * 2.0f - 1.0f;
}

float Noise::uniform01() {
    // xorshift32: tiny, fast and good enough for audio noise.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result can reach 0 but stays
    // below 1.
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
}

float SineOsc::next(double freqHz, double sampleRateHz) {
    const float value = static_cast<float>(std::sin(2.0 * kPi * m_phase));
    m_phase += freqHz / sampleRateHz;
    // Phase counts cycles, not radians. Wrapping it keeps precision over long sounds: 0.75 + 0.5
    // becomes 0.25.
    m_phase -= std::floor(m_phase);
    return value;
}

void OnePoleLowPass::setCutoff(double cutoffHz, double sampleRateHz) {
    m_coeff = 1.0 - std::exp(-2.0 * kPi * cutoffHz / sampleRateHz);
}

float OnePoleLowPass::process(float x) {
    m_state += m_coeff * (x - m_state);
    return static_cast<float>(m_state);
}

// Only the coefficients change; the sample history stays, so retuning during a sweep does not
// restart the filter. The b1 term is zero for this filter, which is why process() has no m_x1
// product.
void BandPass::setCentre(double centreHz, double q, double sampleRateHz) {
    const double w0 = 2.0 * kPi * centreHz / sampleRateHz;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    m_b0 = alpha / a0;
    m_b2 = -alpha / a0;
    m_a1 = -2.0 * std::cos(w0) / a0;
    m_a2 = (1.0 - alpha) / a0;
}

float BandPass::process(float x) {
    const double y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return static_cast<float>(y);
}

double expDecay(double tSec, double timeConstantSec) {
    return std::exp(-tSec / timeConstantSec);
}

double strikeEnvelope(double tSec, double attackSec, double decaySec) {
    if (tSec < attackSec) return tSec / attackSec;
    return expDecay(tSec - attackSec, decaySec);
}

void mixInto(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

void fadeEdges(Buffer& buf, double sampleRateHz, double fadeInSec, double fadeOutSec) {
    // Each fade is capped at the buffer length separately, so in a short buffer they overlap and
    // their gains multiply.
    const size_t fadeIn = std::min(buf.size(), static_cast<size_t>(fadeInSec * sampleRateHz));
    const size_t fadeOut = std::min(buf.size(), static_cast<size_t>(fadeOutSec * sampleRateHz));
    for (size_t i = 0; i < fadeIn; ++i) {
        buf[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeIn));
    }
    for (size_t i = 0; i < fadeOut; ++i) {
        // The very last sample lands exactly on zero.
        const size_t index = buf.size() - 1 - i;
        buf[index] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeOut));
    }
}

void removeDc(Buffer& buf) {
    if (buf.empty()) return;
    double sum = 0.0;
    for (float s : buf) sum += s;
    const float mean = static_cast<float>(sum / buf.size());
    for (float& s : buf) s -= mean;
}

float peakOf(const Buffer& buf) {
    float peak = 0.0f;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalise(Buffer& buf, float targetPeak) {
    const float peak = peakOf(buf);
    // Silence has no peak to scale, so it stays unchanged instead of dividing by zero.
    if (peak <= 0.0f) return;
    const float gain = targetPeak / peak;
    for (float& s : buf) s *= gain;
}

}  // namespace Synth
