#pragma once
// What the engine knows about a component or data-asset type: its name, how to make one, its stored
// fields and the methods data may call (button listeners wired in a template).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Asset;
class LoadContext;
class SaveContext;
class RemapContext;

// How a value of one field type is read from a file, written for debugging, copied and redirected.
struct FieldOps {
    void (*load)(void* value, const nlohmann::json& in, LoadContext& ctx);
    void (*save)(const void* value, nlohmann::json& out, SaveContext& ctx);
    void (*copy)(const void* src, void* dst);
    void (*remap)(void* value, const RemapContext& ctx);
};

struct FieldInfo {
    std::string name;
    void* (*address)(void* owner, const void* member);  // owner is the described type, erased
    std::shared_ptr<const void> member;                 // the member pointer, type-erased
    const FieldOps* ops;
    // The values data may give a number (or each number of a list); outside them a file does not load.
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;

    void* In(void* owner) const { return address(owner, member.get()); }
    const void* In(const void* owner) const { return address(const_cast<void*>(owner), member.get()); }
};

struct MethodInfo {
    std::string name;
    std::function<void(Component*)> call;
};

// The per-frame hooks a component type overrides; the engine visits a component only for those.
enum HookMask : uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllHooks = 7 };

struct TypeInfo {
    std::string name;
    int executionOrder = 0;
    uint8_t hooks = kAllHooks;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> createComponent;  // set for components
    std::function<std::unique_ptr<Asset>()> createAsset;          // set for data assets

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

}  // namespace engine
