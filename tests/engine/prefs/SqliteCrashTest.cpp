// A writer process killed with SIGKILL at random moments never loses a commit it reported, and
// never leaves a damaged or half-written file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/PreferencesBatch.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

// Text whose length follows the value, long enough at times to spill over several pages, so a
// torn write would show as a wrong length or wrong letters.
std::string TextFor(int value) {
    return std::to_string(value) + ":" + std::string(200 + (value * 37) % 9000, static_cast<char>('a' + value % 26));
}

// The child: counts up from the stored value, reporting each committed count through the pipe.
// The count goes in one batch with two keys that follow it, which must never disagree with it.
// The text key is written after the count is reported, so it lags the count by at most one.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
    SqlitePreferences store(path);
    if (!store.isOpen()) _exit(2);
    for (int value = store.GetInt("counter") + 1;; ++value) {
        PreferencesBatch batch(store);
        store.SetInt("counter", value);
        store.SetString("batchText", TextFor(value));
        store.SetInt("mirror", -value);
        batch.Commit();
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(3);
        store.SetString("text", TextFor(value));
    }
}

bool ReadReport(int fd, int* value) {
    char* out = reinterpret_cast<char*>(value);
    size_t got = 0;
    while (got < sizeof *value) {
        ssize_t n = read(fd, out + got, sizeof *value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
                return 0;
            },
            &result, nullptr);
    }
    if (result.empty()) result = std::string("cannot check: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
}

TEST(SqlitePreferencesCrash, EveryReportedCommitSurvivesSigkillAndNoBatchIsCut) {
    test::TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.File("prefs.db");
    std::mt19937 random(20240611);
    // The kill comes after a random number of reports plus a random spin, so it lands anywhere
    // inside a transaction; every fifth round it comes while the child is still opening (or
    // creating, or recovering) the file.
    std::uniform_int_distribution<int> reportsBeforeKill(1, 400);
    std::uniform_int_distribution<int> spinBeforeKill(0, 300000);
    std::uniform_int_distribution<int> spinWhileOpening(0, 3000000);
    CaptureLogSink log;

    int stored = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        close(fds[1]);

        int lastReported = stored;
        int value = 0;
        const bool whileOpening = round % 5 == 0;
        for (int wanted = whileOpening ? 0 : reportsBeforeKill(random); wanted > 0 && ReadReport(fds[0], &value);
             --wanted)
            lastReported = value;
        for (volatile int spin = whileOpening ? spinWhileOpening(random) : spinBeforeKill(random); spin > 0;)
            spin = spin - 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (ReadReport(fds[0], &value)) lastReported = value;  // sent before the kill landed
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        SqlitePreferences store(path);
        ASSERT_TRUE(store.isOpen());
        ASSERT_EQ(IntegrityCheck(path), "ok");
        const int previous = stored;
        stored = store.GetInt("counter");
        // At most the one commit whose report the kill cut off is beyond the last report.
        ASSERT_GE(stored, lastReported);
        ASSERT_LE(stored, lastReported + 1);
        ASSERT_GE(stored, previous);
        EXPECT_EQ(store.GetInt("mirror"), -stored) << "a batch was cut in two";
        EXPECT_EQ(store.GetString("batchText"), stored == 0 ? "" : TextFor(stored)) << "a batch was cut in two";
        if (stored > 1 || store.HasKey("text")) {
            const std::string text = store.GetString("text");
            EXPECT_TRUE(text == TextFor(stored) || text == TextFor(stored - 1))
                << "counter " << stored << ", text starts " << text.substr(0, 12) << " with length " << text.size();
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
