/*
 * Maps type names to TypeInfo for the whole process, filled by Add and read by Find, and looks up
 * a type's fields and methods by linear scan.
 */
#include "engine/core/TypeRegistry.h"

#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {
// A function-local static, so the map is built before its first use even during static
// initialization.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

void TypeRegistry::Add(const TypeInfo* info) {
    auto [it, inserted] = Types().emplace(info->name, info);
    // emplace keeps the first entry, so a different type under a taken name is only logged.
    if (!inserted && it->second != info) Log::Error("Two types registered under the name " + info->name);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

}  // namespace engine
