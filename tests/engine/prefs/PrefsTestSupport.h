#pragma once
// Helpers shared by the preferences tests: a scratch folder and whole-file reads and writes.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

namespace engine::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snack-prefs-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For a forked child only: makes folder read-only for this process alone (a private mount namespace,
// with a user namespace when not root), so that even root cannot write there. False when the system
// allows no such namespace.
inline bool MountReadOnly(const std::string& folder) {
    const auto writeFile = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    };
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        writeFile("/proc/self/setgroups", "deny");
        if (!writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Changes to mounts stay inside this process's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
    return ::access(folder.c_str(), W_OK) != 0;
}

// One stored entry, for tables of expected contents.
struct Entry {
    std::string key;
    std::variant<int, std::string> value;
};

// Values that tend to break stores: range ends, quotes, bytes past ASCII, NUL inside text, long
// text, keys that differ only in case, the empty key and value.
inline std::vector<Entry> AwkwardEntries() {
    using namespace std::string_literals;
    return {
        {"best", 2147483647},
        {"worst", -2147483647 - 1},
        {"zero", 0},
        {"minusOne", -1},
        {"Level", 3},
        {"level", 4},
        {"", "empty key"},
        {"emptyValue", ""s},
        {"name", "Snäck Spr\xC3\xAFnt \xF0\x9F\x8D\xA9"s},
        {"quote", "it's \"x\"; DROP TABLE prefs; --"s},
        {"nul", "a\0b\0"s},
        {"key\0with nul"s, 7},
        {"long", std::string(100000, 'z')},
        {std::string(500, 'k'), "long key"},
    };
}

}  // namespace engine::test
