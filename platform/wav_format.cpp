/*
 * Decides from the raw bytes whether a file is a sound the game can use, and where its samples
 * lie. checkWav checks the RIFF header, then steps from chunk to chunk; checkFormat judges the
 * format chunk and hands back the channel count, which stays 0 until then and so also tells
 * whether a format was seen. Lengths are compared with the bytes that remain before anything is
 * read from a chunk.
 */
#include "platform/wav_format.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t pcmFormat = 1;
constexpr std::uint32_t soundRate = 48000;  // hertz
constexpr std::uint16_t soundBits = 16;
constexpr std::size_t riffHeaderSize = 12;   // "RIFF", its size, "WAVE"
constexpr std::size_t chunkHeaderSize = 8;   // the tag and the size
constexpr std::size_t formatFieldsSize = 16; // the PCM fields of "fmt "
// Far more chunks than a sound file has; a file of a great many tiny ones
// is no sound of the game.
constexpr int mostChunks = 64;

// Puts the low byte first whatever the machine's own byte order: 0x80, 0xBB gives 0xBB80, which is
// 48000.
std::uint16_t u16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t u32(const unsigned char* at) {
    return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
}

bool tagged(const unsigned char* at, const char* tag) {
    return std::memcmp(at, tag, 4) == 0;
}

// The "fmt " chunk's fields against the game's own sounds.
std::string checkFormat(const unsigned char* fields, int& channels) {
    const std::uint16_t format = u16(fields);
    const std::uint16_t count = u16(fields + 2);
    const std::uint32_t rate = u32(fields + 4);
    const std::uint32_t bytesPerSecond = u32(fields + 8);
    const std::uint16_t blockAlign = u16(fields + 12);
    const std::uint16_t bits = u16(fields + 14);
    if (format != pcmFormat) {
        return "is not plain PCM (format " + std::to_string(format) + ")";
    }
    if (bits != soundBits) {
        return "has " + std::to_string(bits) + "-bit samples, not 16-bit";
    }
    if (rate != soundRate) {
        return "is at " + std::to_string(rate) + " Hz, not 48000 Hz";
    }
    if (count != 1 && count != 2) {
        return "has " + std::to_string(count) + " channels, not one or two";
    }
    // For stereo the block is 2 * 2 = 4 bytes and a second takes 48000 * 4 = 192000; for mono, 2
    // and 96000.
    if (blockAlign != count * 2 || bytesPerSecond != soundRate * blockAlign) {
        return "has a format chunk whose sizes do not agree";
    }
    channels = count;
    return "";
}

}  // namespace

std::string checkWav(const unsigned char* bytes, std::size_t size, WavLayout& layout) {
    if (size < riffHeaderSize || !tagged(bytes, "RIFF") || !tagged(bytes + 8, "WAVE")) {
        return "is not a WAV file";
    }
    int channels = 0;
    std::size_t at = riffHeaderSize;
    for (int chunk = 0; chunk < mostChunks; ++chunk) {
        // at never exceeds size here, by the header check at first and the test at the loop's end
        // later, so the unsigned subtraction cannot wrap.
        if (size - at < chunkHeaderSize) {
            break;
        }
        const unsigned char* header = bytes + at;
        const std::size_t length = u32(header + 4);
        const std::size_t body = at + chunkHeaderSize;
        // Compared with what is left rather than added to body, so that a huge length cannot
        // overflow the sum.
        if (length > size - body) {
            return tagged(header, "data") ? "has a data chunk longer than the file"
                                          : "has a chunk longer than the file";
        }
        // Once the channels are known, a further format chunk is stepped over like an unknown one.
        if (channels == 0 && tagged(header, "fmt ")) {
            if (length < formatFieldsSize) {
                return "has a format chunk too short for its fields";
            }
            const std::string why = checkFormat(bytes + body, channels);
            if (!why.empty()) {
                return why;
            }
        } else if (tagged(header, "data")) {
            if (channels == 0) {
                return "has its data before its format chunk";
            }
            const std::size_t frame = static_cast<std::size_t>(channels) * 2;
            // A trailing part of a frame is cut off: 10 bytes of stereo, at 4 a frame, become 8. A
            // data chunk of length 0 is accepted, with dataSize 0.
            layout = WavLayout{channels, body, length - length % frame};
            return "";
        }
        // Past the body and its pad byte, where the next chunk starts.
        at = body + length + (length & 1);
        // An odd last chunk without its pad byte puts at one past size; the walk ends here, before
        // size - at could wrap.
        if (at > size) {
            break;
        }
    }
    return channels == 0 ? "has no format chunk" : "has no data chunk";
}
