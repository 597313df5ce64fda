/*
 * Turns each message into a LogLine and hands it, under one lock, first to stderr and then to the
 * registered sinks in the order they were added. The Info, Warning and Error calls all funnel into
 * Log::Write, and the lock, sink list and console switch sit in one shared state. A file sink
 * closes itself at its first failure, while a capture sink registers when built and leaves when
 * destroyed.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Object.h"

namespace engine {
namespace {

// Lines may come from helper threads (a picture written while the game shuts down); one lock keeps
// lines whole and the sink list steady. Recursive: a sink may remove itself while it writes.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<ILogSink*> sinks;
    ConsoleLogSink console;
    bool consoleOn = true;
};

// Built on the first call, so logging from another static's constructor already finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // The context's name is copied before the lock is taken, so sinks receive plain text and need
    // no access to the object.
    LogLine line{level, std::string(message), context ? context->name() : std::string()};
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleOn) s.console.Write(line);
    // A sink may remove itself while writing; iterate over a snapshot of the count.
    for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i]->Write(line);
}

void Log::AddSink(ILogSink* sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // A sink added twice is kept once, so a line is not written to it twice.
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().consoleOn = on;
}

void ConsoleLogSink::Write(const LogLine& line) {
    if (line.context.empty())
        std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", ToString(line.level), line.message.c_str(), line.context.c_str());
}

FileLogSink::FileLogSink(const std::string& path) : path_(path) {
    // Opened without blocking and checked to be a plain file: a FIFO of that name would otherwise hold
    // the game at start until something reads it, and a device is no log.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        // ENXIO is what a FIFO without a reader gives here; its own error text would mislead, so
        // the reason is spelled out instead.
        Fail("cannot open", errno == ENXIO ? 0 : errno, errno == ENXIO ? "it is not a regular file" : nullptr);
        return;
    }
    struct stat st {};
    // A FIFO that has a reader, or a device, does open, so the type is checked too, on the
    // descriptor rather than the path, which could change in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail("cannot open", 0, "it is not a regular file");
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        Fail("cannot open", err);
    }
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(static_cast<FILE*>(file_));
}

void FileLogSink::Fail(const char* what, int err, const char* why) {
    error_ = std::string(what) + " the log file '" + path_ + "': " + (why ? why : err ? std::strerror(err) : "write failed");
    std::fprintf(stderr, "[Error] %s; this run logs to the console only\n", error_.c_str());
    if (file_) std::fclose(static_cast<FILE*>(file_));
    // Null makes later writes return early and keeps the destructor from closing the file twice.
    file_ = nullptr;
}

void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    auto* f = static_cast<FILE*>(file_);
    // Cleared so that a failure without an error number reads as "write failed", not as some older
    // error.
    errno = 0;
    int written;
    if (line.context.empty())
        written = std::fprintf(f, "[%s] %s\n", ToString(line.level), line.message.c_str());
    else
        written = std::fprintf(f, "[%s] %s (%s)\n", ToString(line.level), line.message.c_str(), line.context.c_str());
    if (written < 0 || std::fflush(f) != 0) Fail("cannot write to", errno);
}

CaptureLogSink::CaptureLogSink(bool silenceConsole) {
    // Only the capture that turned the console off turns it back on: one nested inside it finds it
    // off already and leaves it so.
    if (silenceConsole && State().consoleOn) {
        restoreConsole_ = true;
        Log::SetConsoleEnabled(false);
    }
    Log::AddSink(this);
}

CaptureLogSink::~CaptureLogSink() {
    Log::RemoveSink(this);
    if (restoreConsole_) Log::SetConsoleEnabled(true);
}

int CaptureLogSink::Count(LogLevel level, std::string_view containing) const {
    // With Error lines "bad file" and "bad name", "bad" counts 2 and "file" 1; empty text counts
    // every line of the level.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && (containing.empty() || l.message.find(containing) != std::string::npos);
    }));
}

}  // namespace engine
