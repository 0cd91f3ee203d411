#include "platform/device_watch.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What changes in the folder: a device node made or removed, and its owner or
// permissions set once the system has made it (only then can it be opened).
constexpr std::uint32_t folderEvents =
    IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR;
// What brings the folder into its parent.
constexpr std::uint32_t parentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string nameIn(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

bool addToEpoll(int epollFd, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

DeviceWatch::~DeviceWatch() {
    stop();
}

bool DeviceWatch::start(const std::string& watched, Notify notified) {
    stop();
    folder = watched;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    notify = std::move(notified);
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    bool watching = epollFd >= 0 && inotifyFd >= 0 && stopFd >= 0 &&
                    addToEpoll(epollFd, inotifyFd) && addToEpoll(epollFd, stopFd);
    if (watching) {
        watchFolder();
        watching = folderWatch >= 0 || parentWatch >= 0;
    }
    if (watching) {
        for (std::atomic<bool>& each : told) {
            each = false;
        }
        // The thread takes no signal: a termination signal must reach the
        // thread that waits for the window's events, which turns it into a
        // close request, and not end this one's sleep unseen.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            thread = std::thread(&DeviceWatch::run, this);
        } catch (const std::system_error&) {
            watching = false;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    if (!watching) {
        stop();
    }
    return watching;
}

bool DeviceWatch::watchFolder() {
    folderWatch = inotify_add_watch(inotifyFd, folder.c_str(), folderEvents);
    if (folderWatch < 0 && parentWatch < 0) {
        parentWatch = inotify_add_watch(inotifyFd, parentOf(folder).c_str(), parentEvents);
        // The folder may have come between the two.
        folderWatch = inotify_add_watch(inotifyFd, folder.c_str(), folderEvents);
    }
    if (folderWatch >= 0 && parentWatch >= 0) {
        inotify_rm_watch(inotifyFd, parentWatch);
        parentWatch = -1;
    }
    return folderWatch >= 0;
}

void DeviceWatch::run() {
    for (;;) {
        epoll_event events[8];
        const int ready = epoll_wait(epollFd, events, 8, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return;
        }
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            if (fd == stopFd) {
                return;
            }
            if (fd == inotifyFd) {
                readFolderNotices();
            } else {
                drainInput(fd, events[i].events);
            }
        }
    }
}

void DeviceWatch::readFolderNotices() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t length = read(inotifyFd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            if (notice->wd == folderWatch && folderWatch >= 0) {
                changed = true;
                // The folder went (the system removes it with its last
                // device): its parent is watched for its return.
                if ((notice->mask & IN_IGNORED) != 0) {
                    folderWatch = -1;
                    watchFolder();
                }
            } else if (notice->wd == parentWatch && parentWatch >= 0 && notice->len > 0 &&
                       nameIn(folder) == notice->name) {
                changed = watchFolder() || changed;
            } else if (notice->wd == -1) {
                // The kernel's queue overflowed: anything may have changed.
                changed = true;
            }
        }
    }
    if (changed) {
        tell(DeviceNews::FolderChanged);
    }
}

void DeviceWatch::drainInput(int fd, unsigned int events) {
    {
        std::lock_guard<std::mutex> lock(inputsLock);
        bool known = false;
        for (const auto& [path, input] : inputs) {
            known = known || input == fd;
        }
        // Forgotten (and closed) since the wait ended.
        if (!known) {
            return;
        }
        char buffer[4096];
        ssize_t length = 0;
        do {
            length = read(fd, buffer, sizeof buffer);
        } while (length > 0 || (length < 0 && errno == EINTR));
        // A device pulled out (or a pipe whose writer left) stays readable
        // for ever: it wakes no more, and is closed when it is forgotten.
        if ((events & (EPOLLERR | EPOLLHUP)) != 0 || length == 0 ||
            (length < 0 && errno != EAGAIN)) {
            epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        }
    }
    tell(DeviceNews::InputWaiting);
}

void DeviceWatch::tell(DeviceNews news) {
    std::atomic<bool>& kind = told[static_cast<std::size_t>(news)];
    if (!kind.exchange(true) && !notify(news)) {
        kind = false;
    }
}

void DeviceWatch::taken(DeviceNews news) {
    told[static_cast<std::size_t>(news)] = false;
}

bool DeviceWatch::watchInput(const std::string& path) {
    if (!running()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(inputsLock);
    if (inputs.count(path) != 0) {
        return true;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (!addToEpoll(epollFd, fd)) {
        close(fd);
        return false;
    }
    inputs[path] = fd;
    return true;
}

void DeviceWatch::forgetInput(const std::string& path) {
    std::lock_guard<std::mutex> lock(inputsLock);
    const auto input = inputs.find(path);
    if (input == inputs.end()) {
        return;
    }
    // Closing the last descriptor of the file also takes it out of the wait.
    close(input->second);
    inputs.erase(input);
}

void DeviceWatch::stop() {
    if (thread.joinable()) {
        const std::uint64_t one = 1;
        while (write(stopFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(inputsLock);
        for (auto& [path, fd] : inputs) {
            close(fd);
        }
        inputs.clear();
    }
    closeIfOpen(epollFd);
    closeIfOpen(inotifyFd);
    closeIfOpen(stopFd);
    folderWatch = -1;
    parentWatch = -1;
}
