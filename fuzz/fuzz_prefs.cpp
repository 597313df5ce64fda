// The preferences file: any bytes open as a store (moved aside and started afresh when unreadable), and
// every value reads back as a number and as text.
#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePreferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    const std::string& file = snack::fuzz::WriteScratchFile(data, size, ".db");
    {
        engine::SqlitePreferences prefs(file);
        for (const auto& entry : prefs.entries()) {
            (void)prefs.GetInt(entry.key, -1);
            (void)prefs.GetString(entry.key, "none");
            (void)prefs.HasKey(entry.key);
        }
        prefs.SetInt("Money", 1);
        prefs.SetString("CurFoods", "1.2.");
    }
    // The store may leave a lock, a journal and files moved aside next to it.
    const std::filesystem::path dir = std::filesystem::path(file).parent_path();
    for (const auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().filename().string().rfind("input.db", 0) == 0) std::filesystem::remove(f.path());
    return 0;
}
