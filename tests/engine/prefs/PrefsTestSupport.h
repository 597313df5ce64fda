#pragma once
// Helpers shared by the preferences tests: a scratch folder and whole-file reads and writes.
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
