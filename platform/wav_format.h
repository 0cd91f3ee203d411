#pragma once

#include <cstddef>
#include <string>

// What a sound file of the game is, read from its own bytes before any
// decoder sees them: a RIFF WAVE file of PCM samples, 16 bits, 48,000 Hz,
// one or two channels, its data chunk within the file.
struct WavLayout {
    int channels = 0;
    std::size_t dataOffset = 0;  // bytes from the file's start to the first sample
    std::size_t dataSize = 0;    // bytes of samples, whole frames only
};

// Walks the file's chunks as RIFF lays them out (each padded to an even
// size) to the first "fmt " chunk and the first "data" chunk after it.
// Empty when the file is such a sound, with its layout written; otherwise
// what it is instead ("is not a WAV file", "has 8-bit samples", ...), the
// layout left as it was.
std::string checkWav(const unsigned char* bytes, std::size_t size, WavLayout& layout);
