/*
 * Keeps a set of named, typed parameters whose current values game code sets and reads.
 * Declarations sit in parameters and current values in values_, paired by index, and SyncValues
 * brings the two to the same length before values are used. The typed setters and getters go
 * through Find, which checks name and type and yields the value's slot or null. A misused name is
 * therefore harmless: setters do nothing, getters return false or zero, and a warning is logged
 * once for that name.
 */
#include "engine/scene3d/Animator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/math/MathUtil.h"

namespace engine {

ENGINE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

namespace detail {
// "default" accepts true/false as well as numbers, so a bool reads naturally in data.
template <>
struct FieldTraits<AnimatorDefault> : NoRemap<AnimatorDefault> {
    // Any other JSON type reports a failure and leaves v as it was.
    static void Load(AnimatorDefault& v, const json& in, LoadContext& ctx) {
        if (in.is_boolean()) v.value = in.get<bool>() ? 1.0f : 0.0f;
        else if (in.is_number()) v.value = NumberAs<float>(in, ctx);
        else ctx.Fail("expected a number or true/false, found " + DescribeJsonType(in));
    }
    // Written as a number whatever was read, so a default loaded as true is saved as 1.0.
    static void Save(const AnimatorDefault& v, json& out, SaveContext&) { out = v.value; }
};
}  // namespace detail

ENGINE_DEFINE_TYPE(Animator)

namespace {
const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}
}  // namespace

void AnimatorParameter::Describe(Fields& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("type", &AnimatorParameter::type);
    f.Field("default", &AnimatorParameter::defaultValue);
}

void Animator::Describe(Fields& f) {
    f.Field("parameters", &Animator::parameters);
    f.Field("speed", &Animator::speed);
    f.Method("ResetParameters", &Animator::ResetParameters);
}

// Values set before Awake are lost here, as every parameter goes back to its default.
void Animator::Awake() { ResetParameters(); }

void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    if (HasParameter(name)) {
        Log::Warning("Animator: parameter \"" + name + "\" is already declared", this);
        return;
    }
    // Trims values left over from declarations removed directly from parameters. With 3 values but
    // 2 declarations, pushing first would make both counts 3, and the new parameter would inherit
    // the old third value instead of its default.
    SyncValues();
    parameters.push_back({std::move(name), type, {defaultValue}});
    SyncValues();
}

bool Animator::HasParameter(std::string_view name) const { return GetParameter(name) != nullptr; }

// The first match wins if a name is declared twice. The pointer leads into parameters, so do not
// hold it while that list changes.
const AnimatorParameter* Animator::GetParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Emptying values_ makes SyncValues rebuild each one from its declaration. Names already warned
// about stay silent.
void Animator::ResetParameters() {
    values_.clear();
    SyncValues();
}

// Pairs by position, not by name: adding or removing declarations at the end keeps the other
// values in place, while a change in the middle shifts which value belongs to which name.
void Animator::SyncValues() {
    // Declarations added straight to `parameters` get their default on first use.
    if (values_.size() > parameters.size()) values_.resize(parameters.size());
    values_.reserve(parameters.size());
    while (values_.size() < parameters.size()) {
        const AnimatorParameter& p = parameters[values_.size()];
        Value v;
        v.f = p.defaultValue.value;
        v.i = RoundToInt(p.defaultValue.value);
        // A trigger starts unset whatever its default: a default of 1 gives b = true for a Bool
        // and false for a Trigger.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultValue.value != 0.0f;
        values_.push_back(v);
    }
}

// One record per name covers both kinds of misuse and all the accessors, so after a GetBool
// warning about a name, a wrong SetFloat on it logs nothing.
bool Animator::FirstWarning(std::string_view name) {
    // Checked before any message is built: a misused name read every frame costs no allocation.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return false;
    warned_.emplace_back(name);
    return true;
}

// The first declaration with this name decides: if its type does not fit, the search ends there
// with null. The result points into values_ and is good only until the next resize, so callers use
// it at once.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType want, bool acceptTrigger,
                                const char* action) {
    SyncValues();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        if (p.name != name) continue;
        if (p.type == want || (acceptTrigger && p.type == AnimatorParameterType::Trigger)) return &values_[i];
        if (FirstWarning(name))
            Log::Warning(std::string("Animator: ") + action + " \"" + std::string(name) + "\", which is a " +
                             ParameterTypeName(p.type) + " parameter, not a " + ParameterTypeName(want),
                         this);
        return nullptr;
    }
    if (FirstWarning(name))
        Log::Warning(std::string("Animator: ") + action + " \"" + std::string(name) +
                         "\": no parameter of that name is declared",
                     this);
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, false, "SetBool")) v->b = value;
}

// Also reads a trigger, without clearing it as ConsumeTrigger does. Not const, because Find may
// add missing values and record a warning.
bool Animator::GetBool(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Bool, true, "GetBool");
    return v && v->b;
}

// Writes f alone; i and b keep their old contents, which the type check in Find stops the other
// accessors from reading.
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, false, "SetFloat")) v->f = value;
}

float Animator::GetFloat(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Float, false, "GetFloat");
    return v ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, false, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Int, false, "GetInteger");
    return v ? v->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, false, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, false, "ResetTrigger")) v->b = false;
}

// Reading and clearing in one step lets a single SetTrigger be acted on once: the first call
// returns true, the next false until it is set again. Setting a trigger twice before that still
// counts as one.
bool Animator::ConsumeTrigger(std::string_view name) {
    Value* v = Find(name, AnimatorParameterType::Trigger, false, "ConsumeTrigger");
    if (!v || !v->b) return false;
    v->b = false;
    return true;
}

}  // namespace engine
