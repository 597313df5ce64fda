/*
 * Reads JSON into described fields, writes fields back and redirects their references, for the
 * parts that need no templates. LoadRecordFields takes an object key by key and hands each value
 * to LoadField, which checks the range and then calls the loader of the field's type; a nested
 * record comes back to LoadRecordFields that way. The LoadContext carries the place reached in the
 * file, so scopes from Enter must stay alive while a value is read. Bad data ends in
 * LoadContext::Fail, which throws, and fields read before the throw keep their new values.
 */
#include "engine/core/Describe.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace engine {

// The longest origin prefix that covers the location wins, and among equals the later one. With
// prefix "/a/b" and origin location "/x", a failure at "/a/b/c" is reported in the origin's file
// at "/x/c".
[[noreturn]] void LoadContext::Fail(std::string_view reason) const {
    const std::string at = location();
    const Origin* from = nullptr;
    for (const Origin& o : origins) {
        // The next character must be '/', or prefix "/a/b" would also claim "/a/bc".
        const bool under = at.compare(0, o.prefix.size(), o.prefix) == 0 &&
                           (at.size() == o.prefix.size() || at[o.prefix.size()] == '/');
        if (under && (!from || o.prefix.size() >= from->prefix.size())) from = &o;
    }
    if (from) {
        const std::string there = from->location + at.substr(from->prefix.size());
        throw DataError(from->file + ": at " + (there.empty() ? "/" : there) + ": " + std::string(reason));
    }
    throw DataError(file_ + ": at " + at + ": " + std::string(reason));
}

std::string LoadContext::location() const {
    std::string loc = base_;
    for (const auto& w : where_) loc += "/" + w;
    return loc.empty() ? "/" : loc;
}

// Compares TypeInfo addresses, so a derived component that returns its own TypeInfo is not found
// under its base type.
Component* FindComponentOfType(GameObject* object, const TypeInfo* type) {
    if (!object || !type) return nullptr;
    for (const auto& c : object->components())
        if (&c->type() == type) return c.get();
    return nullptr;
}

namespace detail {

// Drops all whitespace, so "Red, Blue" gives {"Red", "Blue"}. The order is kept because a name's
// index serves as the enum value.
std::vector<std::string> SplitEnumNames(const char* names) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = names;; ++p) {
        if (*p == ',' || *p == '\0') {
            out.push_back(cur);
            cur.clear();
            if (*p == '\0') break;
        } else if (!std::isspace(static_cast<unsigned char>(*p))) {
            cur += *p;
        }
    }
    return out;
}

std::string DescribeJsonType(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a bool";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::binary: return "binary data";
        case json::value_t::discarded: return "nothing";
        // Signed, unsigned and floating numbers are separate JSON types and share this answer.
        default: return "a number";
    }
}

glm::vec4 ParseColor(const json& in, LoadContext& ctx) {
    const std::string s = in.get<std::string>();
    glm::vec4 c{1.0f};
    if (!TryParseHexColor(s, c)) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    return c;
}

// Does not return null: a malformed reference, a context without a resolver and an unknown path
// all fail here, so callers use the result unchecked.
GameObject* ResolveRefPath(const json& in, LoadContext& ctx) {
    if (!in.is_object() || !in.contains("ref") || !in["ref"].is_string())
        ctx.Fail("expected a reference {\"ref\": \"path\"}, found " + DescribeJsonType(in));
    const std::string path = in["ref"].get<std::string>();
    GameObject* target = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!target) ctx.Fail("reference \"" + path + "\" resolves to nothing");
    return target;
}

Prefab LoadPrefabField(const std::string& path, LoadContext& ctx) {
    if (!Resources::IsSafePath(path)) ctx.Fail("resource path \"" + path + "\" leaves the assets folder");
    Prefab p;
    try {
        p = Engine::Get().assets().LoadPrefab(path, true);
    } catch (const DataError& e) {
        // Failing again through ctx puts the place that asked for the template in front of the
        // inner file's own message.
        ctx.Fail("template \"" + path + "\" could not be loaded: " + e.what());
    }
    if (!p) ctx.Fail("template \"" + path + "\" could not be loaded");
    return p;
}

std::shared_ptr<Asset> LoadAssetField(const std::string& path, const TypeInfo& type, LoadContext& ctx) {
    if (!Resources::IsSafePath(path)) ctx.Fail("resource path \"" + path + "\" leaves the assets folder");
    std::shared_ptr<Asset> a;
    try {
        // Passing the type matters: the caller casts the result to the matching class without a
        // runtime check.
        a = Engine::Get().assets().LoadAssetFile(path, &type, true);
    } catch (const DataError& e) {
        ctx.Fail("asset \"" + path + "\" could not be loaded as " + type.name + ": " + e.what());
    }
    if (!a) ctx.Fail("asset \"" + path + "\" could not be loaded as " + type.name);
    return a;
}

namespace {

std::string RangeText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Goes into arrays, so each number of a vector or list must lie within the bounds, which are
// themselves allowed. Strings, such as hex colours, pass unchecked.
void CheckRange(const FieldInfo& field, const json& in, LoadContext& ctx) {
    if (in.is_array()) {
        for (size_t i = 0; i < in.size(); ++i) {
            auto s = ctx.Enter(i);
            CheckRange(field, in[i], ctx);
        }
        return;
    }
    if (!in.is_number()) return;  // the field's own reader says what is wrong with it
    const double v = in.get<double>();
    if (v < field.min || v > field.max)
        ctx.Fail(in.dump() + " is outside the sensible values of \"" + field.name + "\", " + RangeText(field.min) +
                 " to " + RangeText(field.max));
}

}  // namespace

void LoadField(const FieldInfo& field, void* owner, const json& in, LoadContext& ctx) {
    // Checked before loading, so a value out of range leaves the field as it was.
    if (field.ranged) CheckRange(field, in, ctx);
    field.ops->load(field.In(owner), in, ctx);
}

// Driven by the keys in the data, not by the field list: a field the data leaves out keeps its
// current value, while a key without a field is an error.
void LoadRecordFields(void* owner, const std::vector<FieldInfo>& fields, const json& in, LoadContext& ctx) {
    if (!in.is_object()) ctx.Fail("expected an object, found " + DescribeJsonType(in));
    for (auto it = in.begin(); it != in.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\"");
        LoadField(*f, owner, it.value(), ctx);
    }
}

void SaveRecordFields(const void* owner, const std::vector<FieldInfo>& fields, json& out, SaveContext& ctx) {
    out = json::object();
    // out[f.name] creates the entry, and the field's saver then fills it in place.
    for (const auto& f : fields) f.ops->save(f.In(owner), out[f.name], ctx);
}

void RemapRecordFields(void* owner, const std::vector<FieldInfo>& fields, const RemapContext& ctx) {
    for (const auto& f : fields) f.ops->remap(f.In(owner), ctx);
}

}  // namespace detail

// Goes through the vec3 reader, so exactly three numbers are accepted.
void detail::FieldTraits<glm::quat>::Load(glm::quat& q, const json& in, LoadContext& ctx) {
    glm::vec3 euler{0.0f};
    FieldTraits<glm::vec3>::Load(euler, in, ctx);
    q = QuatFromEuler(euler);
}

void detail::FieldTraits<glm::quat>::Save(const glm::quat& q, json& out, SaveContext& ctx) {
    FieldTraits<glm::vec3>::Save(EulerFromQuat(q), out, ctx);
}

}  // namespace engine
