// The process-wide store and the default data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

// Checks how the process-wide store is replaced and restored, and how the default data folder is
// derived from the environment. Both are state shared by the whole process, so each test puts back
// what it changed: the store by hand, the variables through ScopedEnv.
TEST(Preferences, CurrentSwitchesStoresWithoutMixingTheirValues) {
    IPreferences& fallback = Preferences::Current();
    fallback.SetInt("seenIntro", 1);

    MemoryPreferences mine;
    Preferences::SetCurrent(&mine);
    EXPECT_EQ(&Preferences::Current(), &mine);
    EXPECT_FALSE(Preferences::Current().HasKey("seenIntro"));
    Preferences::Current().SetInt("coins", 4);

    // Null brings the fallback back. It has to happen before mine goes out of scope, or Current
    // would refer to a destroyed object.
    Preferences::SetCurrent(nullptr);
    EXPECT_EQ(&Preferences::Current(), &fallback);
    EXPECT_EQ(Preferences::Current().GetInt("seenIntro"), 1);
    EXPECT_FALSE(Preferences::Current().HasKey("coins"));
    EXPECT_EQ(mine.GetInt("coins"), 4);
    // The fallback outlives this test, so its key would otherwise be seen by later ones.
    fallback.DeleteAll();
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate the pointer from getenv.
        // The name is kept only as a pointer and must outlive this object.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Preferences, DefaultDataFolderFollowsXdgThenHome) {
    struct Row {
        const char* xdgDataHome;  // nullptr: unset
        const char* expected;
    };
    const Row rows[] = {
        {"/data/xdg", "/data/xdg/Snack Sprint/"},
        {"/data/xdg/", "/data/xdg/Snack Sprint/"},
        {nullptr, "/home/pat/.local/share/Snack Sprint/"},
        {"", "/home/pat/.local/share/Snack Sprint/"},
        {"relative/data", "/home/pat/.local/share/Snack Sprint/"},  // relative values are ignored
    };
    ScopedEnv home("HOME", "/home/pat");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xdgDataHome ? row.xdgDataHome : "(unset)");
        // Made anew for each row and restored at the end of it, while HOME stays fixed for all
        // rows.
        ScopedEnv xdg("XDG_DATA_HOME", row.xdgDataHome);
        EXPECT_EQ(Preferences::DefaultDataFolder("Snack Sprint"), row.expected);
    }
}

TEST(Preferences, DefaultDataFolderWithoutAGameNameIsAnError) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    CaptureLogSink log;
    // The call still returns the base folder, ending in a single slash.
    EXPECT_EQ(Preferences::DefaultDataFolder(""), "/data/xdg/");
    EXPECT_TRUE(log.Has(LogLevel::Error, "game name is empty"));
}

}  // namespace
}  // namespace engine
