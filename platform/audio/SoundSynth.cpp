#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Random.h"

namespace quarry {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSynthRate;

using Samples = std::vector<float>;

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0f); }

std::size_t Index(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

/// One-pole low-pass; `x - LowPass(x)` is the matching high-pass.
struct LowPass {
    explicit LowPass(double hz) : a(static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate))) {}
    float operator()(float x) { return y += a * (x - y); }
    float a, y = 0;
};

/// Noise between `lowHz` and `highHz`, rising over `attack` seconds and dying away with
/// time constant `tau`: the body of every crack, thud and scrape below.
void AddNoise(Samples& out, RandomSource& rng, double start, double tau, float amp, double lowHz, double highHz,
              double attack = 0.0005) {
    LowPass top(highHz), bottom(lowHz);
    std::size_t from = Index(start), to = std::min(out.size(), Index(start + attack + 7 * tau));
    for (std::size_t i = from; i < to; ++i) {
        double t = static_cast<double>(i - from) / kRate;
        float band = top(rng.value() * 2.0f - 1.0f);
        band -= bottom(band);
        double env = (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / tau);
        out[i] += amp * static_cast<float>(env) * band;
    }
}

/// A ringing partial: a sine at `hz` dying away with time constant `tau` (metal, clicks).
void AddMode(Samples& out, double start, double hz, double tau, float amp) {
    std::size_t from = Index(start), to = std::min(out.size(), Index(start + 7 * tau));
    for (std::size_t i = from; i < to; ++i) {
        double t = static_cast<double>(i - from) / kRate;
        double attack = std::min(1.0, t / 0.0003);  // no click at the onset
        out[i] += amp * static_cast<float>(attack * std::exp(-t / tau) * std::sin(kTwoPi * hz * t));
    }
}

/// A sine gliding from `fromHz` to `toHz` (time constant `glide`) while dying away: thumps.
void AddSweep(Samples& out, double start, double fromHz, double toHz, double glide, double tau, float amp) {
    std::size_t from = Index(start), to = std::min(out.size(), Index(start + 7 * tau));
    double phase = 0;
    for (std::size_t i = from; i < to; ++i) {
        double t = static_cast<double>(i - from) / kRate;
        double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        phase += kTwoPi * hz / kRate;
        double attack = std::min(1.0, t / 0.001);
        out[i] += amp * static_cast<float>(attack * std::exp(-t / tau) * std::sin(phase));
    }
}

void Normalise(Samples& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : s) v *= peak / top;
}

/// A short mechanical click: a tick of noise and three partials around `hz`.
void AddClick(Samples& out, RandomSource& rng, double at, double hz, float amp) {
    AddNoise(out, rng, at, 0.003, 0.8f * amp, 2000, 12000);
    AddMode(out, at, hz, 0.012, 0.5f * amp);
    AddMode(out, at, hz * 1.63, 0.007, 0.35f * amp);
    AddMode(out, at, hz * 0.52, 0.02, 0.3f * amp);
}

// ---------------------------------------------------------------- the sounds

Samples Shot() {
    RandomSource rng(101);
    Samples s = Silence(1.3);
    AddNoise(s, rng, 0, 0.010, 1.0f, 1500, 14000);          // supersonic crack
    AddNoise(s, rng, 0, 0.060, 0.7f, 100, 1500);            // muzzle blast
    AddSweep(s, 0, 110, 45, 0.05, 0.15, 0.9f);              // low thump
    AddNoise(s, rng, 0.01, 0.45, 0.25f, 40, 350, 0.02);     // rumble rolling away
    Normalise(s, 0.95f);
    return s;
}

Samples Bolt() {
    RandomSource rng(102);
    Samples s = Silence(0.5);
    AddClick(s, rng, 0.0, 2300, 1.0f);                    // bolt up and back
    AddNoise(s, rng, 0.03, 0.05, 0.08f, 800, 4000, 0.04);  // slide
    AddClick(s, rng, 0.24, 1900, 0.9f);                   // forward and locked
    Normalise(s, 0.8f);
    return s;
}

Samples ReloadStart() {
    RandomSource rng(103);
    Samples s = Silence(0.4);
    AddNoise(s, rng, 0, 0.006, 0.7f, 600, 6000);
    AddMode(s, 0, 850, 0.03, 0.5f);
    AddMode(s, 0, 1520, 0.02, 0.3f);
    AddNoise(s, rng, 0.05, 0.06, 0.12f, 1500, 6000, 0.05);  // magazine sliding out
    Normalise(s, 0.75f);
    return s;
}

Samples ReloadEnd() {
    RandomSource rng(104);
    Samples s = Silence(0.35);
    AddSweep(s, 0, 220, 120, 0.02, 0.05, 0.6f);
    AddNoise(s, rng, 0.005, 0.004, 0.8f, 2500, 12000);
    AddMode(s, 0.005, 2050, 0.015, 0.45f);
    AddMode(s, 0.005, 3150, 0.010, 0.3f);
    Normalise(s, 0.8f);
    return s;
}

Samples DryClick() {
    RandomSource rng(105);
    Samples s = Silence(0.12);
    AddNoise(s, rng, 0, 0.002, 0.6f, 3000, 12000);
    AddMode(s, 0, 3100, 0.006, 0.5f);
    AddMode(s, 0, 4600, 0.004, 0.3f);
    Normalise(s, 0.5f);
    return s;
}

Samples CaseDrop() {
    RandomSource rng(106);
    Samples s = Silence(0.9);
    const double bounces[] = {0.0, 0.15, 0.26, 0.33};
    const float loudness[] = {1.0f, 0.55f, 0.3f, 0.15f};
    const double partials[] = {3150, 4720, 6930, 8410};
    const double decays[] = {0.12, 0.08, 0.05, 0.03};
    const float levels[] = {0.5f, 0.35f, 0.25f, 0.15f};
    for (int b = 0; b < 4; ++b) {
        AddNoise(s, rng, bounces[b], 0.002, 0.3f * loudness[b], 3000, 12000);
        double detune = 1.0 + rng.Range(-0.01f, 0.01f);  // the case lands a little differently each time
        for (int p = 0; p < 4; ++p) AddMode(s, bounces[b], partials[p] * detune, decays[p], levels[p] * loudness[b]);
    }
    Normalise(s, 0.6f);
    return s;
}

Samples HitFlesh() {
    RandomSource rng(107);
    Samples s = Silence(0.3);
    AddSweep(s, 0, 160, 90, 0.02, 0.05, 0.8f);
    AddNoise(s, rng, 0, 0.035, 0.6f, 80, 700);
    AddNoise(s, rng, 0, 0.006, 0.25f, 1500, 6000);
    Normalise(s, 0.8f);
    return s;
}

Samples HitGround() {
    RandomSource rng(108);
    Samples s = Silence(0.45);
    AddNoise(s, rng, 0, 0.05, 0.8f, 60, 1400);
    AddSweep(s, 0, 120, 60, 0.02, 0.06, 0.4f);
    for (int i = 0; i < 25; ++i) {  // dirt and grit falling back
        double t = rng.Range(0.02f, 0.3f);
        AddNoise(s, rng, t, 0.002, 0.15f * static_cast<float>(std::exp(-t / 0.1)), 800, 5000);
    }
    Normalise(s, 0.8f);
    return s;
}

Samples Footstep() {
    RandomSource rng(109);
    Samples s = Silence(0.25);
    AddNoise(s, rng, 0.005, 0.035, 0.6f, 100, 900, 0.008);
    for (int i = 0; i < 10; ++i) AddNoise(s, rng, rng.Range(0.01f, 0.12f), 0.002, 0.12f, 1000, 5000);
    Normalise(s, 0.5f);
    return s;
}

Samples Explosion() {
    RandomSource rng(110);
    Samples s = Silence(3.0);
    AddNoise(s, rng, 0, 0.02, 1.0f, 800, 10000);
    AddNoise(s, rng, 0, 0.5, 0.8f, 30, 500, 0.005);
    AddSweep(s, 0, 70, 28, 0.15, 0.5, 0.9f);
    AddNoise(s, rng, 0.05, 1.1, 0.35f, 20, 160, 0.05);
    Normalise(s, 0.95f);
    return s;
}

Samples MenuClick() {
    Samples s = Silence(0.08);
    AddMode(s, 0, 1800, 0.008, 0.6f);
    AddMode(s, 0, 900, 0.012, 0.4f);
    Normalise(s, 0.5f);
    return s;
}

/// A deer's bleat: a nasal voice whose pitch jumps up and sinks, with a quick waver.
Samples AnimalCall() {
    RandomSource rng(111);
    const double length = 0.75;
    Samples s = Silence(length);
    auto formants = [](double hz) {
        auto bump = [hz](double centre, double width) { return std::exp(-std::pow((hz - centre) / width, 2)); };
        return bump(800, 250) + 0.7 * bump(1900, 400) + 0.3 * bump(3000, 500);
    };
    constexpr int kHarmonics = 10;
    double gains[kHarmonics + 1] = {};
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f0 = t < 0.08 ? 430 + 110 * std::sin(t / 0.08 * kTwoPi / 4) : 540 - 180 * (t - 0.08) / (length - 0.08);
        f0 *= 1 + 0.025 * std::sin(kTwoPi * 6.5 * t);
        phase += kTwoPi * f0 / kRate;
        if (i % 32 == 0)  // the voice's colour changes slowly
            for (int k = 1; k <= kHarmonics; ++k) gains[k] = formants(k * f0) / std::sqrt(k);
        // sin(k x) for every k by the Chebyshev recurrence: two sines per sample, not ten.
        double s1 = std::sin(phase), twoCos = 2 * std::cos(phase), prev = 0, cur = s1, voice = 0;
        for (int k = 1; k <= kHarmonics; ++k) {
            voice += gains[k] * cur;
            double next = twoCos * cur - prev;
            prev = cur;
            cur = next;
        }
        double attack = t < 0.04 ? 0.5 - 0.5 * std::cos(kTwoPi * t / 0.08) : 1.0;
        double release = t > length - 0.18 ? std::max(0.0, (length - t) / 0.18) : 1.0;
        double waver = 1 - 0.35 * (0.5 + 0.5 * std::sin(kTwoPi * 17 * t));
        s[i] = static_cast<float>(voice * attack * release * waver);
    }
    Samples breath = Silence(length);
    AddNoise(breath, rng, 0, 0.3, 0.04f, 2000, 5000, 0.04);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += breath[i];
    Normalise(s, 0.7f);
    return s;
}

/// Adds sine partials into a looping stereo buffer over absolute sample ranges, wrapping
/// around the end so the loop joins without a seam.
struct LoopWriter {
    Samples& out;  // interleaved stereo
    std::int64_t frames;
    /// A partial at `hz` from absolute frame `from`, shaped by `envelope` (one value per frame).
    void Add(std::int64_t from, double hz, float left, float right, const std::vector<float>& envelope) {
        // A rotating phasor: one complex multiply per sample instead of a sine.
        double w = kTwoPi * hz / kRate;
        double c = std::cos(w * static_cast<double>(from)), s = std::sin(w * static_cast<double>(from));
        const double cw = std::cos(w), sw = std::sin(w);
        std::int64_t at = ((from % frames) + frames) % frames;
        for (float e : envelope) {
            auto v = static_cast<float>(s) * e;
            out[static_cast<std::size_t>(2 * at)] += v * left;
            out[static_cast<std::size_t>(2 * at + 1)] += v * right;
            double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
            if (++at == frames) at = 0;
        }
    }
};

/// A calm loop of four seventh chords, two seconds each, with a soft arpeggio above.
Samples Music() {
    const double chordSeconds = 2.0, fade = 0.6;
    const int chords[4][4] = {{48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 52}};
    const auto frames = static_cast<std::int64_t>(4 * chordSeconds * kRate);
    const auto chordFrames = static_cast<std::int64_t>(chordSeconds * kRate);
    const auto fadeFrames = static_cast<std::int64_t>(fade * kRate);
    Samples out(static_cast<std::size_t>(frames * 2), 0.0f);
    LoopWriter w{out, frames};
    auto hzOf = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };

    // Each pad swells in over `fade` around its chord change while the previous one fades:
    // raised-cosine ramps of equal length, which sum to one where they cross.
    std::vector<float> pad(static_cast<std::size_t>(chordFrames + fadeFrames));
    for (std::size_t j = 0; j < pad.size(); ++j) {
        double edge = static_cast<double>(std::min<std::int64_t>(static_cast<std::int64_t>(j),
                                                                 static_cast<std::int64_t>(pad.size() - j)));
        double x = std::min(1.0, edge / static_cast<double>(fadeFrames));
        pad[j] = static_cast<float>(0.5 - 0.5 * std::cos(x * kTwoPi / 2));
    }
    std::vector<float> pluck(static_cast<std::size_t>(1.2 * kRate));
    for (std::size_t j = 0; j < pluck.size(); ++j) {
        double t = static_cast<double>(j) / kRate;
        pluck[j] = static_cast<float>(std::min(1.0, t / 0.005) * std::exp(-t / 0.35));
    }

    for (int c = 0; c < 4; ++c) {
        std::int64_t start = c * chordFrames - fadeFrames / 2;
        for (int note : chords[c]) {
            double hz = hzOf(note);
            w.Add(start, hz * 0.999, 0.11f, 0.0f, pad);  // a slight detune between the sides
            w.Add(start, hz * 1.001, 0.0f, 0.11f, pad);
            w.Add(start, hz * 2, 0.025f, 0.025f, pad);
        }
        // The arpeggio: eight plucks per chord, an octave up, alternating sides.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int k = 0; k < 8; ++k) {
            std::int64_t at = c * chordFrames + k * chordFrames / 8;
            double hz = hzOf(chords[c][pattern[k]] + 12);
            float left = k % 2 ? 0.035f : 0.065f, right = k % 2 ? 0.065f : 0.035f;
            w.Add(at, hz, left, right, pluck);
            w.Add(at, hz * 2, left * 0.3f, right * 0.3f, pluck);
        }
    }
    Normalise(out, 0.45f);
    return out;
}

/// A second footfall, heavier on the heel, so steps can alternate.
Samples FootstepHeel() {
    RandomSource rng(116);
    Samples s = Silence(0.25);
    AddNoise(s, rng, 0.003, 0.045, 0.7f, 70, 700, 0.006);
    for (int i = 0; i < 8; ++i) AddNoise(s, rng, rng.Range(0.01f, 0.1f), 0.002, 0.1f, 1200, 6000);
    Normalise(s, 0.5f);
    return s;
}

/// A blade through the air and into something: a rising swish, then a dull thunk.
Samples Stab() {
    RandomSource rng(117);
    Samples s = Silence(0.4);
    AddNoise(s, rng, 0, 0.05, 0.5f, 1500, 7000, 0.06);
    AddSweep(s, 0.14, 180, 90, 0.02, 0.04, 0.7f);
    AddNoise(s, rng, 0.14, 0.02, 0.5f, 150, 1500);
    Normalise(s, 0.75f);
    return s;
}

/// An arm's swing: a soft whoosh of air.
Samples Swish() {
    RandomSource rng(118);
    Samples s = Silence(0.45);
    AddNoise(s, rng, 0, 0.08, 0.6f, 300, 2500, 0.12);
    Normalise(s, 0.55f);
    return s;
}

/// A short pained grunt: a voiced buzz falling in pitch through a throat-like band.
Samples Grunt(std::uint64_t seed, double fromHz, double toHz) {
    RandomSource rng(seed);
    Samples s = Silence(0.4);
    LowPass formant(900), floor(180);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = toHz + (fromHz - toHz) * std::exp(-t / 0.12);
        phase += hz / kRate;
        float buzz = static_cast<float>(2 * (phase - std::floor(phase)) - 1) + 0.15f * (rng.value() * 2 - 1);
        float band = formant(buzz);
        band -= floor(band);
        double env = std::min(1.0, t / 0.015) * std::exp(-t / 0.11);
        s[i] = static_cast<float>(env) * band;
    }
    Normalise(s, 0.7f);
    return s;
}
Samples Pain1() { return Grunt(119, 210, 140); }
Samples Pain2() { return Grunt(120, 260, 170); }

struct Recipe {
    const char* name;
    int channels;
    Samples (*make)();
};
const Recipe kRecipes[] = {
    {"shot", 1, Shot},
    {"bolt", 1, Bolt},
    {"reload_start", 1, ReloadStart},
    {"reload_end", 1, ReloadEnd},
    {"dry_click", 1, DryClick},
    {"case_drop", 1, CaseDrop},
    {"hit_flesh", 1, HitFlesh},
    {"hit_ground", 1, HitGround},
    {"footstep", 1, Footstep},
    {"footstep_heel", 1, FootstepHeel},
    {"stab", 1, Stab},
    {"swish", 1, Swish},
    {"pain_1", 1, Pain1},
    {"pain_2", 1, Pain2},
    {"explosion", 1, Explosion},
    {"menu_click", 1, MenuClick},
    {"animal_call", 1, AnimalCall},
    {"music", 2, Music},
};
}  // namespace

const std::vector<std::string>& SynthesisedSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : kRecipes) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

std::shared_ptr<AudioClip> SynthesiseSound(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return AudioClip::Create(r.name, r.channels, kSynthRate, r.make());
    return nullptr;
}

}  // namespace quarry
