#pragma once
// A scoped batch on a preferences store: writes that belong together (a purchase, a payout, a
// reward) reach the store as one unit.
//
//     engine::PreferencesBatch batch;   // on Preferences::Current()
//     store writes ...
//     batch.Commit();
//
// Leaving the scope without Commit (an early return, an exception) rolls the writes back.
#include "engine/prefs/IPreferences.h"

namespace engine {

class PreferencesBatch {
public:
    // Opens a batch on the store (the current one when none is given). The store must outlive it.
    PreferencesBatch();
    explicit PreferencesBatch(IPreferences& store);
    ~PreferencesBatch();
    PreferencesBatch(const PreferencesBatch&) = delete;
    PreferencesBatch& operator=(const PreferencesBatch&) = delete;

    // Commits the batch's writes; later calls do nothing.
    void Commit();
    // Undoes the batch's writes now; later calls do nothing.
    void Rollback();
    bool isOpen() const { return open_; }

private:
    IPreferences& store_;
    int exceptionsAtStart_;  // to tell unwinding from a forgotten Commit
    bool open_ = true;
};

}  // namespace engine
