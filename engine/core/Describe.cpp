/*
 * Holds the parts of field loading that need no template: error reports with their JSON location,
 * enum name splitting, reference and asset lookups, and the walk over a record's fields.
 * LoadRecordFields matches each key in the file to a FieldInfo and calls its load function, which
 * comes back to the same walk for a nested record. Failures end in LoadContext::Fail, which
 * throws, so a load stops at the first bad value and the fields read before it stay written.
 */
#include "engine/core/Describe.h"

#include <cctype>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace engine {

[[noreturn]] void LoadContext::Fail(std::string_view reason) const {
    throw DataError(file_ + ": at " + location() + ": " + std::string(reason));
}

// Joins the base and the entered keys: base "/a" with "items" and "2" entered gives "/a/items/2".
std::string LoadContext::location() const {
    std::string loc = base_;
    for (const auto& w : where_) loc += "/" + w;
    return loc.empty() ? "/" : loc;
}

// Compares TypeInfo addresses, so only the exact type matches and a component of a derived class
// is passed over.
Component* FindComponentOfType(GameObject* object, const TypeInfo* type) {
    if (!object || !type) return nullptr;
    for (const auto& c : object->components())
        if (&c->type() == type) return c.get();
    return nullptr;
}

namespace detail {

std::vector<std::string> SplitEnumNames(const char* names) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = names;; ++p) {
        if (*p == ',' || *p == '\0') {
            out.push_back(cur);
            cur.clear();
            // Checked after the push, so the last name, which has no comma behind it, is kept:
            // "Orange, Meat" gives "Orange" and "Meat".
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
        default: return "a number";
    }
}

glm::vec4 ParseColor(const json& in, LoadContext& ctx) {
    const std::string s = in.get<std::string>();
    glm::vec4 c{1.0f};
    if (!TryParseHexColor(s, c)) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    return c;
}

GameObject* ResolveRefPath(const json& in, LoadContext& ctx) {
    // The order matters: reading a missing key from a const json is undefined, so contains comes
    // before the lookup.
    if (!in.is_object() || !in.contains("ref") || !in["ref"].is_string())
        ctx.Fail("expected a reference {\"ref\": \"path\"}, found " + DescribeJsonType(in));
    const std::string path = in["ref"].get<std::string>();
    // An unset resolver ends in the same error as a path that finds nothing.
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
        // Wraps the inner message, so the error names both the file holding the path and the
        // reason the template failed.
        ctx.Fail("template \"" + path + "\" could not be loaded: " + e.what());
    }
    if (!p) ctx.Fail("template \"" + path + "\" could not be loaded");
    return p;
}

std::shared_ptr<Asset> LoadAssetField(const std::string& path, const TypeInfo& type, LoadContext& ctx) {
    if (!Resources::IsSafePath(path)) ctx.Fail("resource path \"" + path + "\" leaves the assets folder");
    std::shared_ptr<Asset> a;
    try {
        a = Engine::Get().assets().LoadAssetFile(path, &type, true);
    } catch (const DataError& e) {
        ctx.Fail("asset \"" + path + "\" could not be loaded as " + type.name + ": " + e.what());
    }
    if (!a) ctx.Fail("asset \"" + path + "\" could not be loaded as " + type.name);
    return a;
}

// Goes by the keys in the file, so a field the file leaves out keeps the value it had. If two
// fields share a name, the one described last is loaded.
void LoadRecordFields(void* owner, const std::vector<FieldInfo>& fields, const json& in, LoadContext& ctx) {
    if (!in.is_object()) ctx.Fail("expected an object, found " + DescribeJsonType(in));
    for (auto it = in.begin(); it != in.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\"");
        f->ops->load(f->In(owner), it.value(), ctx);
    }
}

void SaveRecordFields(const void* owner, const std::vector<FieldInfo>& fields, json& out, SaveContext& ctx) {
    // Makes a record without fields save as {} and not as null.
    out = json::object();
    for (const auto& f : fields) f.ops->save(f.In(owner), out[f.name], ctx);
}

void RemapRecordFields(void* owner, const std::vector<FieldInfo>& fields, const RemapContext& ctx) {
    for (const auto& f : fields) f.ops->remap(f.In(owner), ctx);
}

}  // namespace detail

void detail::FieldTraits<glm::quat>::Load(glm::quat& q, const json& in, LoadContext& ctx) {
    glm::vec3 euler{0.0f};
    FieldTraits<glm::vec3>::Load(euler, in, ctx);
    q = QuatFromEuler(euler);
}

// The angles may differ from those in the file, since one rotation has several Euler forms.
void detail::FieldTraits<glm::quat>::Save(const glm::quat& q, json& out, SaveContext& ctx) {
    FieldTraits<glm::vec3>::Save(EulerFromQuat(q), out, ctx);
}

}  // namespace engine
