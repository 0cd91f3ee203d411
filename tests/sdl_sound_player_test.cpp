// The platform's player on SDL's disk audio driver, which writes what the
// device plays to a file: the device rests while nothing plays, a sound
// wakes it, and files that cannot serve, or no device at all, leave the game
// silent after one word on standard error.
#include "platform/sdl_sound_player.h"

#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/bitmap_file.h"
#include "tests/support/wav_file.h"

namespace {

// The one audio device the player opened, and how it stands.
SDL_AudioStatus deviceStatus() {
    for (SDL_AudioDeviceID id = 1; id <= 32; ++id) {
        const SDL_AudioStatus status = SDL_GetAudioDeviceStatus(id);
        if (status != SDL_AUDIO_STOPPED) {
            return status;
        }
    }
    return SDL_AUDIO_STOPPED;
}

// A tenth of a second of the device: 4800 frames of two 16-bit channels.
constexpr std::size_t margin = 4800 * 2 * 2;

// Waits up to five seconds for the condition.
template <typename Condition>
bool eventually(Condition condition) {
    for (int tries = 0; tries < 500; ++tries) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether anything but silence was written from the byte offset on.
bool soundAfter(const std::string& file, std::size_t offset) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    for (std::size_t i = offset; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            return true;
        }
    }
    return false;
}

std::size_t sizeOf(const std::string& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// A working directory with sounds/ in it, where the player looks first.
class SdlSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(scratch.file("sounds"));
        std::filesystem::copy_file(std::string(QUINDLE_SOUND_DIRECTORY) + "/strike.wav",
                                   scratch.file("sounds/good.wav"));
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    ScratchDirectory scratch;
    const std::string played = scratch.file("played.raw");
    WorkingDirectory inside{scratch.path()};
};

TEST_F(SdlSoundPlayerTest, TheDeviceRestsUntilASoundPlaysAndAgainAfterIt) {
    SdlSoundPlayer player({"good"});
    player.open();
    ASSERT_TRUE(player.holdsDevice());
    EXPECT_EQ(deviceStatus(), SDL_AUDIO_PAUSED);
    ASSERT_TRUE(eventually([&] { return sizeOf(played) > 0; })) << "the device writes nothing";
    EXPECT_FALSE(soundAfter(played, 0)) << "sound before anything played";

    const std::size_t before = sizeOf(played);
    player.play("good", 1.0);
    EXPECT_TRUE(eventually([&] { return soundAfter(played, before); }));
    // The strike lasts a quarter of a second.
    EXPECT_TRUE(eventually([] { return deviceStatus() == SDL_AUDIO_PAUSED; }));
    // The last buffer the callback filled may still be on its way to the file,
    // which the driver writes through a stdio buffer.
    const std::size_t after = sizeOf(played) + margin;
    EXPECT_TRUE(eventually([&] { return sizeOf(played) > after + margin; }));
    EXPECT_FALSE(soundAfter(played, after)) << "sound after the device rested";

    // Stopped before its end, a sound rests the device too.
    player.play("good", 0.5);
    EXPECT_EQ(deviceStatus(), SDL_AUDIO_PLAYING);
    player.stopAll();
    EXPECT_EQ(deviceStatus(), SDL_AUDIO_PAUSED);
}

TEST_F(SdlSoundPlayerTest, AFileThatCannotServeIsNamedOnceAndStaysSilent) {
    {
        std::ofstream text(scratch.file("sounds/text.wav"));
        text << "not a sound\n";
    }
    std::filesystem::create_directory(scratch.file("sounds/folder.wav"));
    ASSERT_EQ(mkfifo(scratch.file("sounds/pipe.wav").c_str(), 0600), 0);

    testing::internal::CaptureStderr();
    {
        SdlSoundPlayer player({"good", "text", "folder", "pipe", "missing"});
        player.open();
        ASSERT_TRUE(player.holdsDevice());
        const std::size_t before = sizeOf(played);
        for (const char* name : {"text", "folder", "pipe", "missing", "unknown"}) {
            player.play(name, 1.0);
        }
        EXPECT_EQ(deviceStatus(), SDL_AUDIO_PAUSED) << "nothing to play woke the device";
        EXPECT_FALSE(soundAfter(played, before));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* file : {"sounds/text.wav", "sounds/folder.wav", "sounds/pipe.wav",
                             "sounds/missing.wav"}) {
        SCOPED_TRACE(file);
        const std::size_t first = said.find(file);
        ASSERT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(file, first + 1), std::string::npos) << "named more than once";
    }
    EXPECT_EQ(said.find("good.wav"), std::string::npos) << said;
    EXPECT_NE(said.find("is missing"), std::string::npos) << said;
    EXPECT_NE(said.find("is not a regular file"), std::string::npos) << said;
}

// Files that SDL's own readers took to their decoders and conversions: an
// 8-bit file whose header says 4 Hz overflowed a size inside SDL's rate
// conversion and crashed the game while it loaded its sounds; an Ogg file
// named .wav was decoded and played.
TEST_F(SdlSoundPlayerTest, ACraftedFileIsRefusedBeforeSdlReadsIt) {
    WavFile slow;
    slow.bits = 8;
    slow.rate = 4;
    slow.samples.assign(4194000, 0x80);
    slow.write(scratch.file("sounds/slow.wav"));
    std::filesystem::copy_file(std::string(QUINDLE_SOUND_DIRECTORY) + "/strike.wav",
                               scratch.file("sounds/ogg.wav"));
    {
        std::fstream ogg(scratch.file("sounds/ogg.wav"), std::ios::in | std::ios::out | std::ios::binary);
        ogg.write("OggS", 4);
    }
    WavFile::tone(2, 4800).write(scratch.file("sounds/stereo.wav"));

    testing::internal::CaptureStderr();
    {
        SdlSoundPlayer player({"slow", "ogg", "stereo"});
        player.open();
        ASSERT_TRUE(player.holdsDevice());
        std::size_t before = sizeOf(played);
        player.play("slow", 1.0);
        player.play("ogg", 1.0);
        EXPECT_EQ(deviceStatus(), SDL_AUDIO_PAUSED) << "a refused sound woke the device";
        EXPECT_FALSE(soundAfter(played, before));
        before = sizeOf(played);
        player.play("stereo", 1.0);
        EXPECT_TRUE(eventually([&] { return soundAfter(played, before); }));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* refusal : {"sounds/slow.wav has 8-bit samples", "sounds/ogg.wav is not a WAV file"}) {
        SCOPED_TRACE(refusal);
        const std::size_t first = said.find(refusal);
        ASSERT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(refusal, first + 1), std::string::npos) << "named more than once";
    }
    EXPECT_EQ(said.find("stereo.wav"), std::string::npos) << said;
}

TEST_F(SdlSoundPlayerTest, ARestClosesTheSilentDeviceAndAWakeOrASoundOpensItAgain) {
    SdlSoundPlayer player({"good"});
    player.open();
    ASSERT_TRUE(player.holdsDevice());
    // Not while a sound plays: it would be cut short.
    player.play("good", 1.0);
    player.rest();
    EXPECT_TRUE(player.holdsDevice());
    ASSERT_TRUE(eventually([] { return deviceStatus() == SDL_AUDIO_PAUSED; }));
    player.rest();
    EXPECT_FALSE(player.holdsDevice());
    EXPECT_EQ(deviceStatus(), SDL_AUDIO_STOPPED);

    player.wake();
    EXPECT_TRUE(player.holdsDevice());
    EXPECT_EQ(deviceStatus(), SDL_AUDIO_PAUSED);
    player.rest();
    // A sound that comes without a wake opens the device itself.
    std::size_t before = sizeOf(played);
    player.play("good", 1.0);
    EXPECT_TRUE(player.holdsDevice());
    EXPECT_TRUE(eventually([&] { return soundAfter(played, before); }));
}

TEST_F(SdlSoundPlayerTest, ADeviceThatDoesNotOpenAgainIsSaidOnceAndTheGameStaysSilent) {
    testing::internal::CaptureStderr();
    {
        SdlSoundPlayer player({"good"});
        player.open();
        ASSERT_TRUE(player.holdsDevice());
        player.rest();
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        player.wake();
        EXPECT_FALSE(player.holdsDevice());
        player.play("good", 1.0);
        player.wake();
        player.rest();
        EXPECT_FALSE(player.holdsDevice());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // The game's own line, past what SDL's disk driver says of itself.
    const std::size_t first = said.find("no sound");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("no sound", first + 1), std::string::npos) << said;
    EXPECT_EQ(said.find('\n', first), said.size() - 1) << said;
}

TEST_F(SdlSoundPlayerTest, WithoutADeviceTheGamePlaysOnSilently) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        testing::internal::CaptureStderr();
        {
            SdlSoundPlayer player({"good"});
            player.open();
            EXPECT_FALSE(player.holdsDevice());
            player.play("good", 1.0);
            player.stopAll();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const std::size_t first = said.find("no sound");
        ASSERT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find("no sound", first + 1), std::string::npos) << said;
        EXPECT_EQ(said.find("good.wav"), std::string::npos) << "no device, so no file is read";
    }
}

}  // namespace
