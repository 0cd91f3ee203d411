#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// What a DeviceWatch has seen.
enum class DeviceNews {
    // An entry of the folder came, went or changed its owner or permissions
    // (or the folder itself came).
    FolderChanged = 0,
    // A device watched for input has something to read.
    InputWaiting = 1,
};

// Watches the folder where the system makes its input devices, and the
// devices opened for input, on a thread of its own that sleeps until one of
// them has news, with no timeout: a game that waits for its next event wakes
// for a pad plugged in or pressed, and for nothing else. A folder that is not
// there yet (the system makes it with its first device) is waited for in its
// parent. Each news is a call of notify from the watch's thread; after one,
// no other of its kind comes until the receiver says it took it (taken), so
// that a flood of input is one wake. Notify answers false where it could not
// pass the news on: the next one of its kind is told again.
class DeviceWatch {
public:
    using Notify = std::function<bool(DeviceNews)>;

    DeviceWatch() = default;
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;
    ~DeviceWatch();

    // Starts the thread, watching the folder or, where it is missing, its
    // parent for it. False, with no thread, where neither can be watched.
    bool start(const std::string& folder, Notify notify);
    bool running() const { return thread.joinable(); }
    // Wakes for something to read on the device at the path too, until it is
    // forgotten or reports an error (pulled out). What is read is dropped:
    // the device's own reader has its own copy. False where it cannot be
    // opened or the watch is not running.
    bool watchInput(const std::string& path);
    void forgetInput(const std::string& path);
    // The news of that kind was taken: the next one is told again.
    void taken(DeviceNews news);
    // Ends the thread; no call of notify comes after it returns.
    void stop();

private:
    void run();
    // Watches the folder, or its parent until the folder is there. True when
    // the folder itself is watched.
    bool watchFolder();
    void readFolderNotices();
    void drainInput(int fd, unsigned int events);
    void tell(DeviceNews news);

    std::string folder;
    Notify notify;
    int epollFd = -1;
    int inotifyFd = -1;
    int stopFd = -1;
    // inotify's watch descriptors, -1 where there is none (the thread's own
    // once it runs).
    int folderWatch = -1;
    int parentWatch = -1;
    // The devices watched for input, by path; the thread reads them under
    // the lock, so that none is closed while it is read.
    std::mutex inputsLock;
    std::map<std::string, int> inputs;
    // Whether a news of each kind was told and not yet taken.
    std::array<std::atomic<bool>, 2> told{};
    std::thread thread;
};
