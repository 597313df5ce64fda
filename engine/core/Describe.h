/*
 * Gives each supported field type its load, save and remap functions through a FieldTraits
 * specialisation, chosen at compile time. Fields::Field records a member's name, its member
 * pointer, a function that finds its address in an owner, and the OpsFor table of its type. Code
 * that knows only a FieldInfo and a void* can then work on the field: the address function
 * restores the real type of the owner, and the table restores that of the value. Lists and records
 * call the traits of what they contain, so nesting needs no extra code. A loader returns with the
 * value read or throws through LoadContext::Fail.
 */
#pragma once
// How each field type is read from a data file, written for debugging, copied and redirected, and the
// definitions of Fields::Field and Fields::Method. Include this in the .cpp that holds a Describe.
//
// File forms: numbers, bools, strings; enums by name (or number); vectors as arrays [x, y, z]; colours as
// arrays or "#RRGGBB[AA]"; quaternions as Euler degrees; lists as arrays; records as objects;
// references to objects or components of the same file as {"ref": "path/from/root"} or null; templates
// and data assets by resource path ("Prefabs/Props/Crate1").
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/TypeRegistry.h"

// Names an enum's values for data files; values must run 0, 1, 2... in the listed order.
//     enum class Tint { Red, Blue };  ENGINE_ENUM(Tint, Red, Blue)
#define ENGINE_ENUM(E, ...) \
    [[maybe_unused]] inline const char* EngineEnumNames(E) { return #__VA_ARGS__; }

namespace engine {

namespace detail {
using json = nlohmann::json;

std::vector<std::string> SplitEnumNames(const char* names);
glm::vec4 ParseColor(const json& in, LoadContext& ctx);
std::string DescribeJsonType(const json& v);
Prefab LoadPrefabField(const std::string& path, LoadContext& ctx);
std::shared_ptr<Asset> LoadAssetField(const std::string& path, const TypeInfo& type, LoadContext& ctx);
GameObject* ResolveRefPath(const json& in, LoadContext& ctx);

// Components and assets also have a Describe, but are kept out here so that they are not read in
// place as nested values; fields hold them through Ref and shared_ptr.
template <class T>
concept IsRecord = Describable<T> && !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>;
// EngineEnumNames is found by argument-dependent lookup, so ENGINE_ENUM belongs in the same
// namespace as its enum.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EngineEnumNames(e); };

// Left undefined on purpose: describing a field of an unsupported type stops the build instead of
// failing at load time.
template <class T>
struct FieldTraits;

// One table per type, living as long as the program, so a FieldInfo can keep the bare pointer. The
// void pointers must point to exactly a T, as the casts are not checked.
template <class T>
inline const FieldOps* OpsFor() {
    static const FieldOps ops{
        [](void* v, const json& in, LoadContext& ctx) { FieldTraits<T>::Load(*static_cast<T*>(v), in, ctx); },
        [](const void* v, json& out, SaveContext& ctx) { FieldTraits<T>::Save(*static_cast<const T*>(v), out, ctx); },
        [](const void* src, void* dst) { *static_cast<T*>(dst) = *static_cast<const T*>(src); },
        [](void* v, const RemapContext& ctx) { FieldTraits<T>::Remap(*static_cast<T*>(v), ctx); },
    };
    return &ops;
}

// Base for values that hold no reference to a scene object and so have nothing to redirect when
// objects are copied. A type that can contain a Ref needs its own Remap.
template <class T>
struct NoRemap {
    static void Remap(T&, const RemapContext&) {}
};

// A JSON number as T. Fails when it does not fit: a fraction for an integer, an integer beyond T's
// range (instead of wrapping round), a magnitude beyond a float's.
template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
T NumberAs(const json& in, LoadContext& ctx) {
    if (!in.is_number()) ctx.Fail("expected a number, found " + DescribeJsonType(in));
    if constexpr (std::is_integral_v<T>) {
        // The JSON type decides, not the value: 2.0 is stored as a floating number and is refused
        // for an integer field.
        if (!in.is_number_integer()) ctx.Fail("expected an integer, found " + in.dump());
        using Limits = std::numeric_limits<T>;
        // Unsigned and signed JSON numbers are compared in their own 64-bit type. For an 8-bit
        // unsigned T, 300 fails against 255 and -1 fails against 0. The digits test skips the
        // upper bound for 64-bit types: every int64 value is within it, and the maximum of an
        // unsigned 64-bit T would turn into -1 when cast to int64.
        const bool fits = in.is_number_unsigned()
                              ? in.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                              : in.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                                    (Limits::digits >= 63 ||
                                     in.get<std::int64_t>() <= static_cast<std::int64_t>(Limits::max()));
        if (!fits)
            ctx.Fail(in.dump() + " does not fit in " + (Limits::is_signed ? "a " : "an unsigned ") +
                     std::to_string(Limits::digits + (Limits::is_signed ? 1 : 0)) + "-bit integer (" +
                     std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) + ")");
        return in.get<T>();
    } else {
        const double d = in.get<double>();
        // Casting a double beyond the float's range is undefined behaviour, so the magnitude is
        // tested first. Precision lost in the cast is accepted. A double needs no test.
        if constexpr (sizeof(T) < sizeof(double)) {
            if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
                d < -static_cast<double>(std::numeric_limits<T>::max()))
                ctx.Fail(in.dump() + " does not fit in a " + std::to_string(sizeof(T) * 8) + "-bit float");
        }
        return static_cast<T>(d);
    }
}

template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
struct FieldTraits<T> : NoRemap<T> {
    // NumberAs throws before the assignment, so a refused number leaves v unchanged.
    static void Load(T& v, const json& in, LoadContext& ctx) { v = NumberAs<T>(in, ctx); }
    static void Save(const T& v, json& out, SaveContext&) { out = v; }
};

template <>
struct FieldTraits<bool> : NoRemap<bool> {
    static void Load(bool& v, const json& in, LoadContext& ctx) {
        // Numbers are not taken as bools: 0 and 1 are errors.
        if (!in.is_boolean()) ctx.Fail("expected true or false, found " + DescribeJsonType(in));
        v = in.get<bool>();
    }
    static void Save(const bool& v, json& out, SaveContext&) { out = v; }
};

template <>
struct FieldTraits<std::string> : NoRemap<std::string> {
    static void Load(std::string& v, const json& in, LoadContext& ctx) {
        if (!in.is_string()) ctx.Fail("expected a string, found " + DescribeJsonType(in));
        v = in.get<std::string>();
    }
    static void Save(const std::string& v, json& out, SaveContext&) { out = v; }
};

template <NamedEnum E>
struct FieldTraits<E> : NoRemap<E> {
    // Split once per enum type and then shared. E{} only selects the overload; its value is not
    // used.
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> names = SplitEnumNames(EngineEnumNames(E{}));
        return names;
    }
    static void Load(E& v, const json& in, LoadContext& ctx) {
        const auto& known = names();
        if (in.is_number_integer()) {
            // Compared as 64-bit, so a huge number cannot wrap round onto a valid value.
            const bool inRange = in.is_number_unsigned() ? in.get<std::uint64_t>() < known.size()
                                                         : in.get<std::int64_t>() >= 0 &&
                                                               in.get<std::int64_t>() < static_cast<std::int64_t>(known.size());
            if (!inRange) ctx.Fail("enum value out of range: " + in.dump());
            v = static_cast<E>(in.get<std::int64_t>());
            return;
        }
        if (!in.is_string()) ctx.Fail("expected an enum name, found " + DescribeJsonType(in));
        const auto s = in.get<std::string>();
        // The index becomes the value, which is why ENGINE_ENUM wants values from 0 without gaps:
        // with Tint, "Blue" is found at index 1 and gives Tint::Blue. Case must match.
        for (size_t i = 0; i < known.size(); ++i)
            if (known[i] == s) {
                v = static_cast<E>(i);
                return;
            }
        ctx.Fail("unknown enum value \"" + s + "\"");
    }
    static void Save(const E& v, json& out, SaveContext&) {
        const auto& known = names();
        // A negative value turns into a huge index here, so it takes the number branch just like
        // one past the last name.
        const auto i = static_cast<size_t>(v);
        out = i < known.size() ? json(known[i]) : json(static_cast<int>(i));
    }
};

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> : NoRemap<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(V& v, const json& in, LoadContext& ctx) {
        // Only four-component vectors can be colours; a string given for a shorter vector falls
        // through to the array error.
        if constexpr (N == 4) {
            if (in.is_string()) {
                v = ParseColor(in, ctx);
                return;
            }
        }
        if (!in.is_array()) ctx.Fail("expected an array of " + std::to_string(N) + " numbers, found " + DescribeJsonType(in));
        // Colours may leave out alpha: [r, g, b] reads as opaque.
        const bool colorWithoutAlpha = (N == 4 && in.size() == 3);
        // This must come before the loop, which writes one component for each array element and
        // would otherwise run past the vector's end.
        if (in.size() != static_cast<size_t>(N) && !colorWithoutAlpha)
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers, found " + std::to_string(in.size()));
        for (size_t i = 0; i < in.size(); ++i) {
            // No scope is entered for the element, so the message gives the index itself.
            if (!in[i].is_number()) ctx.Fail("expected a number at index " + std::to_string(i));
            v[static_cast<glm::length_t>(i)] = NumberAs<float>(in[i], ctx);
        }
        if (colorWithoutAlpha) v[N - 1] = 1.0f;
    }
    static void Save(const V& v, json& out, SaveContext&) {
        out = json::array();
        for (glm::length_t i = 0; i < N; ++i) out.push_back(v[i]);
    }
};

template <>
struct FieldTraits<glm::quat> : NoRemap<glm::quat> {
    static void Load(glm::quat& q, const json& in, LoadContext& ctx);
    static void Save(const glm::quat& q, json& out, SaveContext& ctx);
};

// Any allocator: a pooled list reads and writes as a plain one.
template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
    static void Load(std::vector<T, A>& v, const json& in, LoadContext& ctx) {
        if (!in.is_array()) ctx.Fail("expected a list, found " + DescribeJsonType(in));
        // Clearing first makes resize build every element afresh. Without it, a record in the list
        // that leaves out a field would keep the value of the element that stood there before.
        v.clear();
        v.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            // Puts the index into the error location for as long as this element is being read.
            auto scope = ctx.Enter(i);
            FieldTraits<T>::Load(v[i], in[i], ctx);
        }
    }
    static void Save(const std::vector<T, A>& v, json& out, SaveContext& ctx) {
        out = json::array();
        for (const auto& e : v) {
            json j;
            FieldTraits<T>::Save(e, j, ctx);
            out.push_back(std::move(j));
        }
    }
    // Passes the remap on to each element, so references inside lists, and inside records in
    // lists, are redirected too.
    static void Remap(std::vector<T, A>& v, const RemapContext& ctx) {
        for (auto& e : v) FieldTraits<T>::Remap(e, ctx);
    }
};

// Nested records: plain structs with their own Describe.
// Reads one described field from its data, after checking the field's range (Fields::Range).
void LoadField(const FieldInfo& field, void* owner, const json& in, LoadContext& ctx);
void LoadRecordFields(void* owner, const std::vector<FieldInfo>& fields, const json& in, LoadContext& ctx);
void SaveRecordFields(const void* owner, const std::vector<FieldInfo>& fields, json& out, SaveContext& ctx);
void RemapRecordFields(void* owner, const std::vector<FieldInfo>& fields, const RemapContext& ctx);

template <IsRecord T>
struct FieldTraits<T> {
    // Describe runs once per record type, at first use, and every instance shares the result. It
    // must therefore depend only on the type, not on a particular object.
    static const std::vector<FieldInfo>& Fields_() {
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> f;
            Fields desc(f);
            T::Describe(desc);
            return f;
        }();
        return fields;
    }
    // The record's own address goes in as the owner; FieldAddress casts it straight back, without
    // the step through a base class that components and assets need.
    static void Load(T& v, const json& in, LoadContext& ctx) { LoadRecordFields(&v, Fields_(), in, ctx); }
    static void Save(const T& v, json& out, SaveContext& ctx) { SaveRecordFields(&v, Fields_(), out, ctx); }
    static void Remap(T& v, const RemapContext& ctx) { RemapRecordFields(&v, Fields_(), ctx); }
};

template <class T>
struct FieldTraits<Ref<T>> {
    // An explicit null clears the reference, while a path that finds nothing is an error, so a
    // misspelt path cannot pass for an empty reference.
    static void Load(Ref<T>& v, const json& in, LoadContext& ctx) {
        if (in.is_null()) {
            v = nullptr;
            return;
        }
        GameObject* target = ResolveRefPath(in, ctx);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = target;
        } else {
            // {"ref": path, "component": "Type"} picks a component by type name; else the first of type T.
            T* c = nullptr;
            if (in.contains("component")) {
                const auto& name = in["component"];
                if (!name.is_string()) ctx.Fail("\"component\" must be a type name");
                // The named component may exist yet not be a T; dynamic_cast then gives null, and
                // the check below reports it like a missing one.
                c = dynamic_cast<T*>(target->GetComponentByTypeName(name.get<std::string>()));
            } else {
                c = target->GetComponent<T>();
            }
            if (!c) ctx.Fail("object \"" + target->name() + "\" has no component of the referenced type");
            v = c;
        }
    }
    // Writes the target's name where a data file holds a path, so the output is for reading while
    // debugging, not for loading back.
    static void Save(const Ref<T>& v, json& out, SaveContext&) {
        if (T* t = v.Get()) out = json{{"ref", t->name()}};
        else out = nullptr;
    }
    // A target for which the context finds no copy is left alone, so the copied object goes on
    // pointing at the same one as its source. The static_cast relies on a copy having the same
    // type as its original.
    static void Remap(Ref<T>& v, const RemapContext& ctx) {
        if (T* t = v.Get())
            if (Object* copy = ctx.Find(t)) v = static_cast<T*>(copy);
    }
};

template <>
struct FieldTraits<Prefab> : NoRemap<Prefab> {
    // Null gives an empty Prefab; a path that does not load throws instead of leaving one.
    static void Load(Prefab& v, const json& in, LoadContext& ctx) {
        if (in.is_null()) {
            v = Prefab();
            return;
        }
        if (!in.is_string()) ctx.Fail("expected a template path, found " + DescribeJsonType(in));
        v = LoadPrefabField(in.get<std::string>(), ctx);
    }
    static void Save(const Prefab& v, json& out, SaveContext&) { out = v ? json(v.path()) : json(nullptr); }
};

template <class T>
    requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<T>> : NoRemap<std::shared_ptr<T>> {
    static void Load(std::shared_ptr<T>& v, const json& in, LoadContext& ctx) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        if (!in.is_string()) ctx.Fail("expected an asset path, found " + DescribeJsonType(in));
        // The cast is unchecked and relies on the TypeInfo given to LoadAssetField being that of
        // T.
        v = std::static_pointer_cast<T>(LoadAssetField(in.get<std::string>(), TypeRegistry::Get<T>(), ctx));
    }
    static void Save(const std::shared_ptr<T>& v, json& out, SaveContext&) {
        out = v ? json(v->resourcePath()) : json(nullptr);
    }
};

// Finds one member inside a type-erased owner. The member argument points to a stored pointer to
// member, and C and M must be the types it was stored with.
template <class C, class M>
void* FieldAddress(void* owner, const void* member) {
    auto pm = *static_cast<M C::* const*>(member);
    // A component's owner pointer is taken to come from a Component*, an asset's from an Asset*.
    // Casting back to that base first lets the compiler adjust the address if the base does not
    // lie at the start of C; going from void* directly to C* would skip this.
    if constexpr (std::is_base_of_v<Component, C>)
        return &(static_cast<C*>(static_cast<Component*>(owner))->*pm);
    else if constexpr (std::is_base_of_v<Asset, C>)
        return &(static_cast<C*>(static_cast<Asset*>(owner))->*pm);
    else
        return &(static_cast<C*>(owner)->*pm);
}

}  // namespace detail

// C and M are deduced from the member pointer, so the stored pointer, the address function and the
// table agree on types. Returns *this so that calls can be chained.
template <class C, class M>
Fields& Fields::Field(const char* name, M C::*member) {
    FieldInfo info;
    info.name = name;
    // Pointers to members of different classes have unrelated types, so each is kept on the heap;
    // copies of the FieldInfo share it.
    info.member = std::make_shared<M C::*>(member);
    info.address = &detail::FieldAddress<C, M>;
    info.ops = detail::OpsFor<M>();
    fields_.push_back(std::move(info));
    return *this;
}

template <class C>
Fields& Fields::Method(const char* name, void (C::*method)()) {
    // Without a method list the call has no effect, so a Describe may name methods even where only
    // fields are collected. The stored call casts without a check and must be given a component
    // that really is a C.
    if (methods_) methods_->push_back({name, [method](Component* c) { (static_cast<C*>(c)->*method)(); }});
    return *this;
}

}  // namespace engine
