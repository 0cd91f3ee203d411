#include "platform/device_watch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/bitmap_file.h"  // ScratchDirectory

namespace {

// Long enough that only a watch that never tells fails it.
constexpr auto longWait = std::chrono::seconds(10);

// What the watch told, counted by kind, from its thread.
class Told {
public:
    DeviceWatch::Notify notify() {
        return [this](DeviceNews news) {
            std::lock_guard<std::mutex> lock(mutex);
            ++counts[static_cast<int>(news)];
            changed.notify_all();
            return true;
        };
    }
    int count(DeviceNews news) {
        std::lock_guard<std::mutex> lock(mutex);
        return counts[static_cast<int>(news)];
    }
    // Waits until the news has been told more than `before` times.
    bool waitBeyond(DeviceNews news, int before) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, longWait,
                                [&] { return counts[static_cast<int>(news)] > before; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int counts[2] = {0, 0};
};

int threadsOfThisProcess() {
    int threads = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++threads;
    }
    return threads;
}

// A scratch folder stands for /dev/input: each change the system makes there
// when a pad comes or goes wakes the watch, once until it is taken.
TEST(DeviceWatchTest, EachChangeOfTheFolderIsTold) {
    ScratchDirectory scratch;
    const std::string node = scratch.file("event7");
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a device made", [&] { std::ofstream{node}; }},
        {"its permissions set", [&] { chmod(node.c_str(), 0660); }},
        {"a device moved in",
         [&] {
             std::ofstream{scratch.file("made-elsewhere")};
             std::rename(scratch.file("made-elsewhere").c_str(), scratch.file("event8").c_str());
         }},
        {"a device removed", [&] { std::remove(node.c_str()); }},
    };
    Told told;
    DeviceWatch watch;
    ASSERT_TRUE(watch.start(scratch.path(), told.notify()));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const int before = told.count(DeviceNews::FolderChanged);
        watch.taken(DeviceNews::FolderChanged);
        each.change();
        EXPECT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, before));
    }
    EXPECT_EQ(told.count(DeviceNews::InputWaiting), 0);
}

// The system makes /dev/input with its first input device, and removes it
// with its last.
TEST(DeviceWatchTest, AFolderThatComesLaterOrComesBackIsWatched) {
    ScratchDirectory scratch;
    const std::string folder = scratch.file("input");
    Told told;
    DeviceWatch watch;
    ASSERT_TRUE(watch.start(folder, told.notify()));
    for (const char* turn : {"made after the start", "made again after its removal"}) {
        SCOPED_TRACE(turn);
        int before = told.count(DeviceNews::FolderChanged);
        watch.taken(DeviceNews::FolderChanged);
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, before));
        before = told.count(DeviceNews::FolderChanged);
        watch.taken(DeviceNews::FolderChanged);
        std::ofstream{folder + "/event0"};
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, before));
        before = told.count(DeviceNews::FolderChanged);
        watch.taken(DeviceNews::FolderChanged);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, before));
    }
}

// SDL's queue can refuse the wake (full): the next change is told, untaken.
TEST(DeviceWatchTest, ANewsThatCouldNotBePassedOnIsToldAgain) {
    ScratchDirectory scratch;
    Told told;
    const DeviceWatch::Notify counted = told.notify();
    bool refuse = true;
    DeviceWatch watch;
    ASSERT_TRUE(watch.start(scratch.path(), [&](DeviceNews news) {
        counted(news);
        return !std::exchange(refuse, false);
    }));
    std::ofstream{scratch.file("event0")};
    ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, 0));
    std::ofstream{scratch.file("event1")};
    EXPECT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, 1));
}

TEST(DeviceWatchTest, NothingToWatchStartsNoThread) {
    ScratchDirectory scratch;
    const int threads = threadsOfThisProcess();
    DeviceWatch watch;
    Told told;
    EXPECT_FALSE(watch.start(scratch.file("no/such/input"), told.notify()));
    EXPECT_FALSE(watch.running());
    EXPECT_FALSE(watch.watchInput(scratch.file("event0")));
    EXPECT_EQ(threadsOfThisProcess(), threads);
}

// A named pipe stands for a pad's device: whatever it sends wakes the watch
// once until taken, and a device that goes (its writer leaves) wakes it no
// more, while the folder still does.
TEST(DeviceWatchTest, InputWakesOnceUntilTakenAndAGoneDeviceIsDropped) {
    ScratchDirectory scratch;
    const std::string pad = scratch.file("pad");
    ASSERT_EQ(mkfifo(pad.c_str(), 0600), 0);
    const int threads = threadsOfThisProcess();
    Told told;
    {
        DeviceWatch watch;
        ASSERT_TRUE(watch.start(scratch.path(), told.notify()));
        EXPECT_EQ(threadsOfThisProcess(), threads + 1);
        ASSERT_TRUE(watch.watchInput(pad));
        EXPECT_FALSE(watch.watchInput(scratch.file("no-such-pad")));
        // The watch holds the pipe open for reading: this does not block.
        const int writer = open(pad.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        const char button[24] = {1};
        ASSERT_EQ(write(writer, button, sizeof button), static_cast<ssize_t>(sizeof button));
        ASSERT_TRUE(told.waitBeyond(DeviceNews::InputWaiting, 0));
        // Not taken: more input is no second wake.
        ASSERT_EQ(write(writer, button, sizeof button), static_cast<ssize_t>(sizeof button));
        // A change of the folder made after that input is told after the
        // input has been read.
        std::ofstream{scratch.file("event1")};
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, 0));
        watch.taken(DeviceNews::FolderChanged);
        std::ofstream{scratch.file("event2")};
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, 1));
        EXPECT_EQ(told.count(DeviceNews::InputWaiting), 1);
        watch.taken(DeviceNews::InputWaiting);
        ASSERT_EQ(write(writer, button, sizeof button), static_cast<ssize_t>(sizeof button));
        ASSERT_TRUE(told.waitBeyond(DeviceNews::InputWaiting, 1));
        // Pulled out.
        watch.taken(DeviceNews::InputWaiting);
        close(writer);
        ASSERT_TRUE(told.waitBeyond(DeviceNews::InputWaiting, 2));
        watch.taken(DeviceNews::InputWaiting);
        watch.taken(DeviceNews::FolderChanged);
        std::ofstream{scratch.file("event3")};
        ASSERT_TRUE(told.waitBeyond(DeviceNews::FolderChanged, 2));
        EXPECT_EQ(told.count(DeviceNews::InputWaiting), 3);
        watch.forgetInput(pad);
    }
    EXPECT_EQ(threadsOfThisProcess(), threads);
}

}  // namespace
