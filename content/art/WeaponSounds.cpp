#include "content/art/WeaponSounds.h"

#include <cmath>
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"

namespace quarry {
namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

/// What a voice is made of: a noise burst (its body) low-passed at `noiseHz` and dying with
/// `noiseTau`, a falling tone from `toneHz` to `toneEndHz` dying with `toneTau`, and for loops
/// a steady tone with a buzz, `loopHz` and its odd harmonics.
struct Voice {
    double seconds = 0.4;
    double noiseHz = 3000, noiseTau = 0.05, noiseAmp = 0.8;
    double toneHz = 0, toneEndHz = 0, toneTau = 0.1, toneAmp = 0;
    double loopHz = 0, loopAmp = 0, wobbleHz = 0;
    bool loop = false;
};

const std::map<std::string_view, Voice>& Voices() {
    static const std::map<std::string_view, Voice> voices{
        {"pistol_shot", {0.3, 5000, 0.025, 0.8, 900, 300, 0.03, 0.3}},
        {"rifle_shot", {0.45, 4000, 0.04, 0.9, 500, 120, 0.06, 0.4}},
        {"shotgun_shot", {0.6, 1800, 0.09, 1.0, 160, 50, 0.12, 0.6}},
        {"lmg_shot", {0.2, 3500, 0.03, 0.9, 400, 150, 0.04, 0.4}},
        {"sniper_shot", {0.9, 6000, 0.06, 1.0, 300, 60, 0.2, 0.5}},
        {"launcher_thump", {0.5, 600, 0.08, 0.9, 110, 40, 0.15, 0.7}},
        {"rocket_whoosh", {1.2, 1200, 0.5, 0.6, 200, 500, 0.6, 0.2}},
        {"coil_hum", {1.0, 8000, 1e9, 0.08, 0, 0, 0, 0, 110, 0.5, 7, true}},
        {"flame_roar", {1.0, 700, 1e9, 0.7, 0, 0, 0, 0, 55, 0.15, 3, true}},
        {"disc_whine", {1.0, 9000, 1e9, 0.1, 0, 0, 0, 0, 880, 0.35, 11, true}},
    };
    return voices;
}

std::vector<float> Synthesise(const Voice& v, std::uint64_t seed) {
    const auto n = static_cast<std::size_t>(v.seconds * kRate);
    std::vector<float> out(n, 0.0f);
    RandomSource rng(seed);
    const double a = 1.0 - std::exp(-kTwoPi * v.noiseHz / kRate);
    double low = 0, phase = 0, loopPhase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += a * (rng.Range(-1.0f, 1.0f) - low);
        double s = v.noiseAmp * low * std::exp(-t / v.noiseTau);
        if (v.toneAmp > 0) {
            const double hz = v.toneEndHz + (v.toneHz - v.toneEndHz) * std::exp(-t / v.toneTau);
            phase += kTwoPi * hz / kRate;
            s += v.toneAmp * std::sin(phase) * std::exp(-t / v.toneTau);
        }
        if (v.loopAmp > 0) {
            // A whole number of wobbles and cycles per clip, so the loop joins without a click.
            const double wobble = 1.0 + 0.1 * std::sin(kTwoPi * v.wobbleHz * t);
            loopPhase += kTwoPi * v.loopHz / kRate;
            s += v.loopAmp * wobble * (std::sin(loopPhase) + std::sin(3 * loopPhase) / 3 + std::sin(5 * loopPhase) / 5);
        }
        // Shots fade out over their last tenth; loops keep their level to the end.
        const double tail = v.loop ? 1.0 : std::min(1.0, (v.seconds - t) / (0.1 * v.seconds));
        out[i] = static_cast<float>(std::tanh(s * tail));
    }
    return out;
}

}  // namespace

const std::vector<std::string_view>& WeaponSounds::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& [name, voice] : Voices()) n.push_back(name);
        return n;
    }();
    return names;
}

std::shared_ptr<const AudioClip> WeaponSounds::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto voice = Voices().find(name);
    if (voice == Voices().end()) return nullptr;
    std::uint64_t seed = 1469598103934665603ull;  // the name's hash: one fixed sound per name
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::shared_ptr<const AudioClip> clip =
        AudioClip::Create("weapon." + std::string(name), 1, kRate, Synthesise(voice->second, seed));
    made.emplace(std::string(name), clip);
    return clip;
}

}  // namespace quarry
