/*
 * Builds WAV files in memory, low byte first, and writes them to disk. bytes lays out the chunks
 * from the fields without checking that they agree, so a test can produce a header that
 * contradicts its samples.
 */
#include "tests/support/wav_file.h"

#include <cmath>
#include <fstream>

namespace {

void put16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

void put32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

void putTag(std::vector<unsigned char>& bytes, const char* tag) {
    // Exactly four characters are copied, without the terminator, hence the trailing space in "fmt
    // ".
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

WavFile WavFile::tone(std::uint16_t channels, std::size_t frames, double peak) {
    WavFile file;
    file.channels = channels;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The sine is 440 Hz sampled at 48000 Hz, whatever rate is set later. A peak of at most 1
        // keeps level within 16 bits.
        const double level = peak * 32767 * std::sin(2 * std::acos(-1.0) * 440 * static_cast<double>(frame) / 48000.0);
        for (std::uint16_t channel = 0; channel < channels; ++channel) {
            put16(file.samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(level)));
        }
    }
    return file;
}

std::vector<unsigned char> WavFile::bytes() const {
    const auto blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // The sum is 4 for the WAVE tag, 24 for the whole fmt chunk and 8 for the data header, so 96
    // sample bytes with before empty give 132. It uses the real sample size even when
    // statedDataSize differs.
    put32(out, static_cast<std::uint32_t>(4 + before.size() + 24 + 8 + samples.size()));
    putTag(out, "WAVE");
    out.insert(out.end(), before.begin(), before.end());
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, format);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    putTag(out, "data");
    // Zero counts as a stated size; only a negative value selects the real one.
    put32(out, statedDataSize >= 0 ? static_cast<std::uint32_t>(statedDataSize)
                               : static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

void WavFile::write(const std::string& path) const {
    const std::vector<unsigned char> data = bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
}
