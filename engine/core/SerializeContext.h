#pragma once
// Contexts handed to field readers, writers and reference redirection.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FrameArena.h"
#include "engine/core/DataError.h"

namespace engine {

class Object;
class GameObject;
class Component;
struct TypeInfo;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Resolves a reference path inside the file being loaded; nullptr when it names nothing.
    std::function<GameObject*(std::string_view path)> resolveObject;

    [[noreturn]] void Fail(std::string_view reason) const;
    std::string location() const;
    const std::string& file() const { return file_; }
    // Location prefix for a later pass over part of the file ("/objects/0/components/1").
    void SetBase(std::string base) { base_ = std::move(base); }

    // Where a part of the data came from when it was put together from several files (a scene built on
    // another): errors met under `prefix` name `file` and the place `location` there instead. The longest
    // matching prefix wins, and of equal ones the last added.
    struct Origin {
        std::string prefix;    // "/objects/4/components/0/runTime"
        std::string file;      // "Scenes/Dunes.json"
        std::string location;  // "/changes/38/fields/runTime"
    };
    std::vector<Origin> origins;

    // Keeps the JSON location for error messages: `auto s = ctx.Enter("speed");`.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string part) : ctx_(ctx) { ctx_.where_.push_back(std::move(part)); }
        ~Scope() { ctx_.where_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };
    Scope Enter(std::string part) { return Scope(*this, std::move(part)); }
    Scope Enter(size_t index) { return Scope(*this, std::to_string(index)); }

private:
    std::string file_;
    std::string base_;
    std::vector<std::string> where_;
};

class SaveContext {};

// Redirects references that point into a copied tree to the copies. A flat list sorted by original
// (Seal) rather than a hash map, in the frame arena: a copy made every frame makes no nodes. Lives on the
// stack of the call that copies.
class RemapContext {
public:
    void Add(const Object* original, Object* copy) { entries_.push_back({original, copy}); }
    // Sorts what was added; Find answers only after this.
    void Seal();
    Object* Find(const Object* original) const;

private:
    struct Entry {
        const Object* original;
        Object* copy;
    };
    FrameList<Entry> entries_;
};

// Finds the first component of a type on an object, for typed references.
Component* FindComponentOfType(GameObject* object, const TypeInfo* type);

}  // namespace engine
