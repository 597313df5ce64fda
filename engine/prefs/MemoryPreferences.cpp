/*
 * Keeps the values in a sorted map and makes batches undoable with a log of old values per open
 * batch. Writers record what a key held before they touch it; a rollback replays the innermost log
 * backwards, and a commit passes it to the enclosing batch or, at the outermost level, drops it.
 * Changes apply to the map at once, so reads need no knowledge of batches.
 */
#include "engine/prefs/MemoryPreferences.h"

#include <iterator>

#include "engine/base/Log.h"

namespace engine {

// Must run before the map changes, since it copies the value still stored. Each change adds an
// entry, even for a key already logged: with 5 stored, setting 7 and then 9 logs 5 and 7, and a
// rollback restores 7, then 5.
void MemoryPreferences::Remember(std::string_view key) {
    if (depth_ == 0) return;
    auto it = values_.find(key);
    std::vector<Undo>& list = undo_[depth_ - 1];
    list.emplace_back();
    list.back().key.assign(key);
    if (it != values_.end()) list.back().before = it->second;
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    Remember(key);
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(Key(key), value);
    else
        it->second = value;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    Remember(key);
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(Key(key), std::string(value));
    else if (auto* text = std::get_if<std::string>(&it->second))
        text->assign(value);  // into the stored text's buffer: a rewrite allocates nothing
    else
        it->second = std::string(value);
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // An absent key leaves no undo entry, as there is nothing to restore.
    if (it == values_.end()) return;
    Remember(key);
    values_.erase(it);
}

void MemoryPreferences::DeleteAll() {
    // The values can be moved into the log because the map is cleared right after.
    if (depth_ > 0)
        for (auto& [key, value] : values_) undo_[depth_ - 1].push_back({key, std::move(value)});
    values_.clear();
}

void MemoryPreferences::BeginBatch() {
    // Grows only when nesting goes deeper than ever before; otherwise the list left by an earlier
    // batch is reused.
    if (depth_ == undo_.size()) undo_.emplace_back();
    undo_[depth_++].clear();
}

void MemoryPreferences::CommitBatch() {
    if (depth_ == 0) {
        Log::Error("Preferences: CommitBatch without an open batch; nothing to commit");
        return;
    }
    // At depth 2 this takes undo_[1] and leaves depth_ at 1, so the entries go to the end of
    // undo_[0]. That keeps them newer than the outer batch's earlier ones, the order a later
    // rollback relies on.
    std::vector<Undo>& inner = undo_[--depth_];
    // The outer batch can still undo what the inner one did.
    if (depth_ > 0)
        undo_[depth_ - 1].insert(undo_[depth_ - 1].end(), std::make_move_iterator(inner.begin()),
                                 std::make_move_iterator(inner.end()));
    inner.clear();
}

void MemoryPreferences::RollbackBatch() {
    if (depth_ == 0) {
        Log::Error("Preferences: RollbackBatch without an open batch; nothing to roll back");
        return;
    }
    std::vector<Undo>& inner = undo_[--depth_];
    // Newest first, so a key changed twice ends at its value from before the first change.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
        // An empty before means the batch created the key, so undoing it removes the key.
        if (it->before)
            values_.insert_or_assign(std::move(it->key), std::move(*it->before));
        else
            values_.erase(it->key);
    }
    inner.clear();
}

std::vector<IPreferences::Entry> MemoryPreferences::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry e;
        e.key.assign(key.data(), key.size());
        if (const int* i = std::get_if<int>(&value)) {
            e.isInt = true;
            e.intValue = *i;
        } else {
            e.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
