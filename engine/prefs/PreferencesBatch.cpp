#include "engine/prefs/PreferencesBatch.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/prefs/Preferences.h"

namespace engine {

PreferencesBatch::PreferencesBatch() : PreferencesBatch(Preferences::Current()) {}

PreferencesBatch::PreferencesBatch(IPreferences& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
    store_.BeginBatch();
}

PreferencesBatch::~PreferencesBatch() {
    if (!open_) return;
    // Unwinding from an exception is the expected way here; a plain scope exit forgot to commit.
    if (std::uncaught_exceptions() <= exceptionsAtStart_)
        Log::Error("A preferences batch ended without Commit; its writes were rolled back");
    Rollback();
}

void PreferencesBatch::Commit() {
    if (!open_) return;
    open_ = false;
    store_.CommitBatch();
}

void PreferencesBatch::Rollback() {
    if (!open_) return;
    open_ = false;
    store_.RollbackBatch();
}

}  // namespace engine
