// The check of a sound file's own bytes: only what the game's sounds are
// passes, with the place of its samples; every other file is refused with
// what it is instead.
#include "platform/wav_format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/wav_file.h"

namespace {

// Builds a RIFF chunk: four tag bytes, the length with its low byte first, then a filler body. The
// stated length leaves out the pad byte, so chunk("LIST", 3) states 3 but takes 8 + 3 + 1 = 12
// bytes. The tag must have at least four characters.
std::vector<unsigned char> chunk(const char* tag, std::size_t length) {
    std::vector<unsigned char> bytes(tag, tag + 4);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(length >> shift & 0xFF));
    }
    bytes.resize(8 + length + (length & 1), 'x');
    return bytes;
}

TEST(WavFormatTest, TheGamesOwnSoundsPassWithThePlaceOfTheirSamples) {
    struct Case {
        const char* name;
        WavFile file;
        int channels;
        std::size_t dataOffset;
        std::size_t dataSize;
    };
    WavFile afterChunks = WavFile::tone(2, 10);
    // An odd chunk is padded to an even size; the walk steps over the pad.
    afterChunks.before = chunk("LIST", 3);
    const std::vector<unsigned char> odd = chunk("fact", 5);
    afterChunks.before.insert(afterChunks.before.end(), odd.begin(), odd.end());
    // Three stray bytes follow 10 stereo frames of 4 bytes. The size expected below is 40, not 43,
    // as only whole frames count.
    WavFile partFrame = WavFile::tone(2, 10);
    partFrame.samples.resize(partFrame.samples.size() + 3);
    // A plain file's samples start at 44: 12 bytes of RIFF header, 24 of format chunk and 8 of
    // data chunk header. The two extra chunks, 12 and 14 bytes with their pads, move that to 70.
    const Case cases[] = {
        {"mono", WavFile::tone(1, 100), 1, 44, 200},
        {"stereo", WavFile::tone(2, 100), 2, 44, 400},
        {"no samples", WavFile::tone(1, 0), 1, 44, 0},
        {"chunks before the format", afterChunks, 2, 44 + 12 + 14, 40},
        {"a part of a frame at the end", partFrame, 2, 44, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = c.file.bytes();
        WavLayout layout;
        EXPECT_EQ(checkWav(bytes.data(), bytes.size(), layout), "");
        EXPECT_EQ(layout.channels, c.channels);
        EXPECT_EQ(layout.dataOffset, c.dataOffset);
        EXPECT_EQ(layout.dataSize, c.dataSize);
    }
}

TEST(WavFormatTest, EveryOtherFileIsRefusedWithWhatItIs) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string why;
    };
    // Starts each time from a fresh, valid mono file, so a case is refused only for what its own
    // change does.
    const auto with = [](auto change) {
        WavFile file = WavFile::tone(1, 100);
        change(file);
        return file.bytes();
    };
    const std::string ogg = "OggS\x00\x02 and a Vorbis stream";
    // The first chunk starts at byte 12, after the RIFF header, and the data chunk at 36.
    std::vector<unsigned char> dataFirst = with([](WavFile&) {});
    // The data chunk's header written where the format's should be.
    std::copy(dataFirst.begin() + 36, dataFirst.begin() + 44, dataFirst.begin() + 12);
    // 36 bytes keep the RIFF header and the format chunk, and end just where the data chunk would
    // start.
    std::vector<unsigned char> noData = with([](WavFile&) {});
    noData.resize(36);
    // Byte 16 is the low byte of the format chunk's length; 14 is less than the 16 bytes that PCM
    // fields take.
    std::vector<unsigned char> shortFormat = with([](WavFile&) {});
    shortFormat[16] = 14;
    const Case cases[] = {
        {"empty", {}, "is not a WAV file"},
        {"an Ogg file", std::vector<unsigned char>(ogg.begin(), ogg.end()), "is not a WAV file"},
        {"8-bit at 4 Hz", with([](WavFile& f) { f.bits = 8; f.rate = 4; }), "8-bit"},
        {"16-bit at 4 Hz", with([](WavFile& f) { f.rate = 4; }), "is at 4 Hz"},
        {"44100 Hz", with([](WavFile& f) { f.rate = 44100; }), "is at 44100 Hz"},
        {"ADPCM", with([](WavFile& f) { f.format = 2; }), "not plain PCM (format 2)"},
        {"floating point", with([](WavFile& f) { f.format = 3; f.bits = 32; }), "not plain PCM"},
        {"three channels", with([](WavFile& f) { f.channels = 3; }), "3 channels"},
        {"no channels", with([](WavFile& f) { f.channels = 0; }), "0 channels"},
        {"data longer than the file", with([](WavFile& f) { f.statedDataSize = 0x7FFFFFF0; }),
         "data chunk longer than the file"},
        {"data before the format", dataFirst, "data before its format chunk"},
        {"no data chunk", noData, "has no data chunk"},
        {"a format chunk too short", shortFormat, "format chunk too short"},
        {"a chunk past the end", chunk("RIFF", 4), "is not a WAV file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sevens are marks: a refusal must leave the caller's layout as it was.
        WavLayout layout{7, 7, 7};
        const std::string why = checkWav(c.bytes.data(), c.bytes.size(), layout);
        // The expected text may stand anywhere in the message. An empty answer, which means the
        // file passed, holds none of these fragments and so fails here too.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(layout.channels, 7) << "a refused file's layout was written";
    }
}

}  // namespace
