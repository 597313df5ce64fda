/*
 * Serves preferences from a MemoryPreferences and mirrors them to one localStorage item holding a
 * JSON object. The constructor fills memory from that item; each setter or delete then changes
 * memory first and calls SaveUnlessBatched, which rewrites the whole item when no batch is open. A
 * refused write is logged, and the change stays in memory.
 */
#include "engine/platform/web/WebPreferences.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The item's text, or null when the page has none (or storage is refused, as in some private modes).
EM_JS(char*, snack_storage_read, (const char* key), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, snack_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The read hands back a malloc'd copy, so it is freed here; free accepts the null of a missing
// item. Empty text still counts as present.
bool StorageHas(const std::string& key) {
    char* text = snack_storage_read(key.c_str());
    const bool found = text != nullptr;
    std::free(text);
    return found;
}

}  // namespace

void WebPreferences::KeepDamaged(const char* text) {
    std::string aside;
    // With ".corrupt-1" taken and ".corrupt-2" free, the loop ends with the latter; if all 999
    // names are taken, aside stays empty and no copy is made.
    for (int n = 1; n < 1000 && aside.empty(); ++n)
        if (std::string key = storageKey_ + ".corrupt-" + std::to_string(n); !StorageHas(key)) aside = std::move(key);
    if (!aside.empty() && snack_storage_write(aside.c_str(), text))
        Log::Error("Saved progress in the browser is unreadable; kept it as '" + aside + "' and started afresh");
    else
        Log::Error("Saved progress in the browser is unreadable and could not be kept (storage full or disabled); "
                   "started afresh");
    SaveUnlessBatched();  // the fresh store replaces the damaged text at once, so it is moved aside only once
}

WebPreferences::WebPreferences(std::string storageKey) : storageKey_(std::move(storageKey)) {
    char* text = snack_storage_read(storageKey_.c_str());
    if (!text) return;
    // With exceptions off, malformed text gives a discarded value, for which is_object() is false,
    // so it is handled like valid JSON of the wrong shape, such as an array.
    const nlohmann::json saved = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!saved.is_object()) {
        KeepDamaged(text);
        std::free(text);
        return;
    }
    std::free(text);
    // Goes to values_ directly, since this class's own setters would rewrite the item for each key
    // loaded. Values that are neither integers nor strings are skipped and so vanish from the item
    // at the next save.
    for (const auto& [key, value] : saved.items()) {
        if (value.is_number_integer())
            values_.SetInt(key, value.get<int>());
        else if (value.is_string())
            values_.SetString(key, value.get<std::string>());
    }
}

void WebPreferences::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    SaveUnlessBatched();
}

void WebPreferences::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    SaveUnlessBatched();
}

void WebPreferences::DeleteKey(std::string_view key) {
    values_.DeleteKey(key);
    SaveUnlessBatched();
}

void WebPreferences::DeleteAll() {
    values_.DeleteAll();
    SaveUnlessBatched();
}

// The depth is read after the inner store has committed: closing the inner of two batches leaves 1
// and writes nothing, closing the outer leaves 0 and saves. A rollback needs no save, as the
// batch's writes never reached localStorage.
void WebPreferences::CommitBatch() {
    values_.CommitBatch();
    SaveUnlessBatched();
}

void WebPreferences::SaveUnlessBatched() {
    if (values_.batchDepth() > 0) return;
    nlohmann::json all = nlohmann::json::object();
    for (const Entry& e : values_.entries()) {
        if (e.isInt)
            all[e.key] = e.intValue;
        else
            all[e.key] = e.stringValue;
    }
    if (!snack_storage_write(storageKey_.c_str(), all.dump().c_str()))
        Log::Error("The browser refused to save progress (storage full or disabled)");
}

}  // namespace engine
