// Synthesises the game's sounds and writes each as a 16-bit mono WAV file at
// 48 kHz into the folder: the putter's knock, a wall's knock and the
// ground's softer tap, the splash, the fall off the course, the cup's rattle
// and drop, and the two win phrases. Each is set to a loudness of its own,
// so that the mix sits together as the game plays it, and never peaks above
// 1 dB below full scale.
//
//     make_sounds FOLDER

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int sampleRate = 48000;
const double pi = std::acos(-1.0);
// No sound peaks above this share of full scale (-1 dB).
constexpr double highestPeak = 0.89;

// How loud each sound is: the RMS level of its loudest 50 ms, dB of full
// scale. The game plays the cup and the splash at 1 and 0.8 and the phrase
// at 0.8 (2 dB less), a strike and a bounce by their speed. The strike of a
// full swing step is the loudest thing the player hears; the cup with the
// phrase over it comes no louder, nor the splash or the fall; a hard bounce
// off a wall stays 4 dB under the strike and the ground's tap 8 dB.
constexpr double loudnessWindow = 0.05;  // seconds
constexpr double strikeLoudness = -12;
constexpr double wallLoudness = -16;
constexpr double groundLoudness = -20;
constexpr double splashLoudness = -13;
constexpr double fallLoudness = -14;
constexpr double cupLoudness = -15;
constexpr double phraseLoudness = -13;

using Samples = std::vector<double>;

// The same noise at every build: a fixed linear congruential sequence.
class Noise {
public:
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state = 0x5157494E444C45ULL;
};

// The samples of a sound this many seconds long, each given by f(t).
Samples shape(double seconds, const std::function<double(double)>& f) {
    Samples samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = f(static_cast<double>(i) / sampleRate);
    }
    return samples;
}

// A decaying partial: frequency in hertz, decay time in seconds, from t0 on.
double partial(double t, double t0, double hertz, double decay, double amplitude = 1.0) {
    if (t < t0) {
        return 0.0;
    }
    const double since = t - t0;
    return amplitude * std::exp(-since / decay) * std::sin(2 * pi * hertz * since);
}

// Noise through a low-pass filter with the cut-off in hertz: one pole, or
// two of them for a steeper fall above it (12 dB an octave).
class SoftNoise {
public:
    explicit SoftNoise(double hertz, int poleCount = 1)
        : keep(std::exp(-2 * pi * hertz / sampleRate)), poles(poleCount) {}
    double next() {
        first = keep * first + (1 - keep) * noise.next();
        second = keep * second + (1 - keep) * first;
        return poles == 1 ? first : second;
    }

private:
    Noise noise;
    double keep;
    int poles;
    double first = 0;
    double second = 0;
};

// The RMS level of the loudest stretch of the window's length, as a share
// of full scale.
double loudest(const Samples& samples) {
    const auto window = static_cast<std::size_t>(loudnessWindow * sampleRate);
    double sum = 0;
    double highest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        if (i >= window) {
            sum -= samples[i - window] * samples[i - window];
        }
        highest = std::max(highest, sum);
    }
    return std::sqrt(highest / static_cast<double>(std::min(window, samples.size())));
}

// Set to the loudness (dB of full scale), with a short fade at each end so
// that no sound starts or stops with a click. A sound whose peak would pass
// the highest stays under it, quieter than asked; the tool says so.
Samples finish(Samples samples, double loudness) {
    const std::size_t fadeIn = sampleRate / 1000;
    const std::size_t fadeOut = sampleRate / 200;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double gain = 1.0;
        if (i < fadeIn) {
            gain = static_cast<double>(i) / fadeIn;
        }
        const std::size_t left = samples.size() - 1 - i;
        if (left < fadeOut) {
            gain = std::min(gain, static_cast<double>(left) / fadeOut);
        }
        samples[i] *= gain;
    }
    double peak = 0;
    for (double sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak == 0) {
        return samples;
    }
    double gain = std::pow(10.0, loudness / 20) / loudest(samples);
    if (gain * peak > highestPeak) {
        gain = highestPeak / peak;
        std::fprintf(stderr, "make_sounds: a sound peaks before it reaches %.0f dB\n", loudness);
    }
    for (double& sample : samples) {
        sample *= gain;
    }
    return samples;
}

// The putter's face on the ball: a click and a short, bright ring.
Samples strike() {
    Noise click;
    return finish(shape(0.25,
                        [&](double t) {
                            const double burst = t < 0.003 ? click.next() * (1 - t / 0.003) : 0;
                            return 0.6 * burst + partial(t, 0, 1250, 0.025) +
                                   partial(t, 0, 2900, 0.010, 0.5) + partial(t, 0, 420, 0.040, 0.6);
                        }),
                  strikeLoudness);
}

// The ball on a wall or a plate: a hollow wooden knock.
Samples wall() {
    SoftNoise thud(2500);
    return finish(shape(0.2,
                        [&](double t) {
                            const double burst = t < 0.006 ? thud.next() * 3 * (1 - t / 0.006) : 0;
                            return burst + partial(t, 0, 620, 0.030) +
                                   partial(t, 0, 1480, 0.015, 0.6) + partial(t, 0, 2650, 0.008, 0.4);
                        }),
                  wallLoudness);
}

// The ball landing on the ground: a dull, soft tap.
Samples ground() {
    SoftNoise dull(1500);
    return finish(shape(0.12,
                        [&](double t) {
                            return 2.5 * dull.next() * std::exp(-t / 0.012) +
                                   partial(t, 0, 180, 0.020, 0.8);
                        }),
                  groundLoudness);
}

// Into the water: the plop of the ball going in, the water closing over it
// (noise with nothing bright left in it), and bubbles rising after it.
Samples splash() {
    SoftNoise water(700, 2);
    struct Bubble {
        double start;  // seconds
        double hertz;  // as it forms; it rises as the bubble nears the top
        double level;
    };
    const Bubble bubbles[] = {{0.05, 520, 1.0},  {0.09, 760, 0.8},  {0.14, 430, 0.9},
                              {0.19, 980, 0.6},  {0.25, 610, 0.7},  {0.32, 840, 0.5},
                              {0.40, 500, 0.45}, {0.49, 700, 0.35}, {0.58, 900, 0.25}};
    double plopPhase = 0;
    return finish(
        shape(0.75,
              [&](double t) {
                  // The plop's pitch falls as the hole in the water closes.
                  plopPhase += 2 * pi * (140 + 160 * std::exp(-t / 0.02)) / sampleRate;
                  double sum = 0.9 * std::exp(-t / 0.035) * std::sin(plopPhase);
                  const double rise = std::min(1.0, t / 0.01);
                  sum += 3.5 * rise * std::exp(-t / 0.11) * water.next();
                  for (const Bubble& bubble : bubbles) {
                      const double since = t - bubble.start;
                      if (since >= 0 && since < 0.08) {
                          // Shaped at both ends, so that no bubble clicks.
                          const double hertz = bubble.hertz * (1 + 4 * since);
                          const double shaped = std::min(1.0, since / 0.003) *
                                                std::exp(-since / 0.018) * (1 - since / 0.08);
                          sum += 0.35 * bubble.level * shaped * std::sin(2 * pi * hertz * since);
                      }
                  }
                  return sum;
              }),
        splashLoudness);
}

// Off the course: a whistle that falls away.
Samples fall() {
    double phase = 0;
    return finish(shape(0.45,
                        [&](double t) {
                            const double hertz = 1100 * std::pow(280.0 / 1100.0, t / 0.45);
                            phase += 2 * pi * hertz / sampleRate;
                            const double level = std::min(1.0, t / 0.02) * std::exp(-t / 0.3);
                            return level * (std::sin(phase) + 0.2 * std::sin(2 * phase));
                        }),
                  fallLoudness);
}

// Into the cup: the ball rattles on the rim and drops to the bottom.
Samples cup() {
    const double rattles[][2] = {{0.0, 1.0}, {0.045, 0.7}, {0.08, 0.5}, {0.105, 0.35}};
    double dropPhase = 0;
    return finish(shape(0.42,
                        [&](double t) {
                            double sum = 0;
                            for (const auto& [start, level] : rattles) {
                                sum += partial(t, start, 3200, 0.004, level) +
                                       partial(t, start, 5100, 0.003, 0.6 * level);
                            }
                            constexpr double drop = 0.16;
                            if (t >= drop) {
                                // The drop's pitch sinks a little as it rings out.
                                const double since = t - drop;
                                dropPhase += 2 * pi * (110 + 50 * std::exp(-since / 0.05)) / sampleRate;
                                sum += 1.4 * std::exp(-since / 0.06) * std::sin(dropPhase) +
                                       partial(t, drop, 480, 0.020, 0.5);
                            }
                            return sum;
                        }),
                  cupLoudness);
}

struct Note {
    double start;  // seconds
    double hertz;
    double decay;  // seconds
};

// Bell-like notes with the given strengths of their second, third and fourth
// harmonics. The phrase waits until the cup's drop has sounded.
Samples phrase(const std::vector<Note>& notes, const double (&harmonics)[3], double seconds) {
    return finish(shape(seconds,
                        [&](double t) {
                            double sum = 0;
                            for (const Note& note : notes) {
                                if (t < note.start) {
                                    continue;
                                }
                                const double attack = std::min(1.0, (t - note.start) / 0.005);
                                double tone = partial(t, note.start, note.hertz, note.decay);
                                for (int h = 0; h < 3; ++h) {
                                    tone += partial(t, note.start, note.hertz * (h + 2),
                                                    note.decay / (h + 2), harmonics[h]);
                                }
                                sum += attack * tone;
                            }
                            return sum;
                        }),
                  phraseLoudness);
}

// A win: C, E and G rising.
Samples win() {
    return phrase({{0.30, 523.25, 0.18}, {0.48, 659.26, 0.18}, {0.66, 783.99, 0.35}},
                  {0.4, 0.15, 0.0}, 1.25);
}

// A new best round: G, C and E an octave up, quicker and brighter, with the
// top G to crown it.
Samples best() {
    return phrase({{0.30, 783.99, 0.16},
                   {0.44, 1046.50, 0.16},
                   {0.58, 1318.51, 0.35},
                   {0.58, 1567.98, 0.30}},
                  {0.5, 0.3, 0.15}, 1.25);
}

void putU16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void putU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    putU16(bytes, value & 0xFFFF);
    putU16(bytes, value >> 16);
}

void putTag(std::vector<unsigned char>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

std::vector<unsigned char> encode(const Samples& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes;
    putTag(bytes, "RIFF");
    putU32(bytes, 36 + dataSize);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    putU32(bytes, 16);  // the format chunk's size
    putU16(bytes, 1);  // PCM
    putU16(bytes, 1);  // one channel
    putU32(bytes, sampleRate);
    putU32(bytes, sampleRate * 2);  // bytes a second
    putU16(bytes, 2);  // bytes a frame
    putU16(bytes, 16);  // bits a sample
    putTag(bytes, "data");
    putU32(bytes, dataSize);
    for (double sample : samples) {
        const long level = std::clamp(std::lround(sample * 32767.0), -32767L, 32767L);
        putU16(bytes, static_cast<std::uint32_t>(level) & 0xFFFF);
    }
    return bytes;
}

bool write(const std::string& file, const Samples& samples) {
    const std::vector<unsigned char> bytes = encode(samples);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        std::perror(file.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, Samples (*)()> sounds[] = {
        {"strike", strike}, {"wall", wall}, {"ground", ground}, {"splash", splash},
        {"fall", fall},     {"cup", cup},   {"win", win},       {"best", best},
    };
    for (const auto& [name, make] : sounds) {
        if (!write(folder + "/" + name + ".wav", make())) {
            return 1;
        }
    }
    return 0;
}
