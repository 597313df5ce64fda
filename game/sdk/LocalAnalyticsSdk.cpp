/*
 * Records progression events as lines, first in a memory ring and then, if a data folder is set,
 * in a file. NewProgressionEvent formats the line in a ring slot and hands that same string to
 * Append, which opens, writes and closes the file for each event. The helpers report failure by
 * return value and errno, and Append turns the first failure into one log line. Initialize only
 * settles the file name, so events sent before it go to the default file.
 */
#include "game/sdk/LocalAnalyticsSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "game/sdk/ProgressionLine.h"
#include "game/sdk/SdkConfig.h"
#include "game/sdk/SdkSettings.h"

namespace {

// Opens the events file for appending, making its folders when they are missing; -1 with errno set. It
// opens without blocking and must be a plain file: a FIFO of that name would otherwise hold the game.
int OpenForAppend(const std::string& path) {
    // O_APPEND puts each write at the current end of the file, even when another writer has made
    // it longer since the open.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        fd = ::open(path.c_str(), flags, 0666);
    }
    // A failure to make the folders is not checked by itself: the second open then fails too and
    // leaves its errno for the caller.
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which could overwrite it.
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Loops because write may take only part of the bytes; an empty input succeeds at once.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure, otherwise a write that makes no progress would loop forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The line and its newline in one append, so the lines of two writers do not interleave.
bool WriteLine(int fd, std::string_view line) {
    char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
    ssize_t n;
    do n = ::writev(fd, parts, 2);
    while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    const auto sent = static_cast<size_t>(n);
    // The count covers both parts. For a 60-byte line, 61 means all of it went out; 40 leaves 20
    // bytes and the newline; 60 leaves just the newline.
    if (sent > line.size()) return true;
    // A short write (a full disk): the rest piece by piece, which reports the error if there is one.
    return WriteAll(fd, line.substr(sent)) && WriteAll(fd, std::string_view(&newline, 1));
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a number cast to the enum that matches none of its states.
    return "Undefined";
}

void LocalAnalyticsSdk::Initialize() {
    const auto config = SdkConfig::Load();
    // has_filename refuses a folder such as "logs/". An empty setting keeps the current name
    // silently; any other refused one is logged.
    const std::string& wanted = config->analyticsFile;
    if (engine::Resources::IsSafePath(wanted) && std::filesystem::path(wanted).has_filename())
        fileName_ = wanted;
    else if (!wanted.empty())
        engine::Log::Error("Analytics: the events file \"" + wanted + "\" named in " + SdkSettings::configPath + ".json" +
                           " is not a file name inside the data folder; writing to \"" + fileName_ + "\" instead");
    initialized_ = true;
}

void LocalAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The slot may still hold an older line; WriteProgressionLine replaces it and reuses its room.
    std::string& line = recent_.Push();
    WriteProgressionLine(line, ProgressionStatusName(status), progression,
                         std::chrono::duration_cast<std::chrono::seconds>(now).count());
    if (!SdkSettings::dataFolder.empty()) Append(line);
}

void LocalAnalyticsSdk::EraseRecordedEvents() {
    // Done before the folder check, so that events kept in memory only are erased too.
    recent_.Clear();
    if (SdkSettings::dataFolder.empty()) return;
    const std::string& path = FilePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a missing file is already erased
    if (ec) engine::Log::Error("Analytics: cannot remove \"" + path + "\" (" + ec.message() + ")");
}

void LocalAnalyticsSdk::Append(const std::string& line) {
    const std::string& path = FilePath();
    // Cleared so that a write returning 0 without setting errno is not blamed on an error from
    // before this call.
    errno = 0;
    const int fd = OpenForAppend(path);
    bool written = fd >= 0 && WriteLine(fd, line);
    // Saved before close can change it.
    const int why = errno;
    // Some write errors show up only at close, so a failed close counts as a failed write.
    if (fd >= 0 && ::close(fd) != 0 && written) written = false;
    if (written || reportedWriteError_) return;
    reportedWriteError_ = true;
    const std::string reason = why != 0 ? std::strerror(why) : "the write failed";
    engine::Log::Error("Analytics: cannot append to \"" + path + "\" (" + reason +
                       "); events of this run are kept in memory only");
}

const std::string& LocalAnalyticsSdk::FilePath() {
    // Compares both inputs, since tests may change the folder between events. Folder "/data" and
    // name "a.jsonl" give "/data/a.jsonl".
    if (path_.empty() || pathFolder_ != SdkSettings::dataFolder || pathName_ != fileName_) {
        pathFolder_ = SdkSettings::dataFolder;
        pathName_ = fileName_;
        path_ = (std::filesystem::path(pathFolder_) / pathName_).string();
    }
    return path_;
}

std::vector<std::string> LocalAnalyticsSdk::RecentLines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < recent_.size(); ++i) lines.push_back(recent_[i]);
    return lines;
}
