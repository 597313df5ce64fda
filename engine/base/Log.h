#pragma once
// The engine's log: information, warning and error lines with an optional context object,
// fanned out to any number of sinks (console, file, capture list for tests). Any thread may log; a
// context object must then be one that thread may read.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty when none
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Sinks are not owned; a sink must be removed before it is destroyed.
    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // The console sink is on by default; tests and headless runs may silence it.
    static void SetConsoleEnabled(bool on);
};

// Writes each line to stderr, "[Info] message (context)".
class ConsoleLogSink : public ILogSink {
public:
    void Write(const LogLine& line) override;
};

// Appends each line to a file, flushing per line so a crash keeps what was logged. A file that cannot
// be opened or written is reported once on stderr (the log cannot report its own failure), and the
// sink then drops lines; error() says why.
class FileLogSink : public ILogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void Write(const LogLine& line) override;
    bool isOpen() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    // Stops writing the file and says why once on the console: `why`, else the error number (0: a failed write).
    void Fail(const char* what, int err, const char* why = nullptr);

    void* file_ = nullptr;  // FILE*
    std::string path_;
    std::string error_;
};

// Keeps every line, registered for its lifetime; for tests that assert on expected logs.
class CaptureLogSink : public ILogSink {
public:
    explicit CaptureLogSink(bool silenceConsole = true);
    ~CaptureLogSink() override;
    void Write(const LogLine& line) override { lines.push_back(line); }

    // Lines of the given level whose message contains the text.
    int Count(LogLevel level, std::string_view containing = {}) const;
    bool Has(LogLevel level, std::string_view containing) const { return Count(level, containing) > 0; }
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    bool restoreConsole_ = false;
};

const char* ToString(LogLevel level);

}  // namespace engine
