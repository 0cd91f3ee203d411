#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A WAV file as a test writes it: a RIFF header, a "fmt " chunk of the
// fields given, and a data chunk, each field written as it is given, true
// or not.
struct WavFile {
    std::uint16_t format = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;  // hertz
    std::uint16_t bits = 16;
    std::vector<unsigned char> samples;
    // The data chunk's size as its header says; the samples' own by default.
    std::int64_t statedDataSize = -1;
    // Chunks put between the RIFF header and the "fmt " chunk, as written.
    std::vector<unsigned char> before;

    // The given frames of a tone at the peak (a share of full scale).
    static WavFile tone(std::uint16_t channels, std::size_t frames, double peak = 0.5);

    std::vector<unsigned char> bytes() const;
    void write(const std::string& path) const;
};
