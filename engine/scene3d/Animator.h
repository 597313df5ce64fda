#pragma once
// Animator: named parameters that drive a character's animation, declared in data:
//     {"type": "Animator", "speed": 1, "parameters": [
//         {"name": "Walk", "type": "Bool"}, {"name": "Blend", "type": "Float", "default": 0.5},
//         {"name": "Complete", "type": "Trigger"}]}
// Values start at their defaults on Awake. Reading or writing a name that is not declared, or with the
// wrong type, writes one warning per name per animator and otherwise does nothing (a read gives 0/false).
// GetBool also reads a trigger. A trigger stays set until something consumes it (ConsumeTrigger, as the
// procedural rig does) or ResetTrigger clears it.
// Nothing here moves limbs: ProceduralRig reads the parameters and `speed`.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/List.h"
#include "engine/core/Component.h"

namespace engine {

class Fields;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A default as data writes it: a number, or true/false for bools and triggers.
struct AnimatorDefault {
    float value = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorDefault defaultValue;  // "default" in data
    static void Describe(Fields& f);
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // Declarations; change through AddParameter at run time.
    List<AnimatorParameter> parameters;
    float speed = 1.0f;                         // playback speed: 2 plays twice as fast, 0 holds the pose

    static void Describe(Fields& f);

    // Declares a parameter in code (ignored, with a warning, if the name is taken).
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    bool HasParameter(std::string_view name) const;
    // The declaration of a name, or null (no warning: for readers of optional parameters).
    const AnimatorParameter* GetParameter(std::string_view name) const;
    // Back to every declared default, triggers cleared.
    void ResetParameters();

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True once per SetTrigger: reads the trigger and clears it.
    bool ConsumeTrigger(std::string_view name);

    void Awake() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // The value slot for a name of one of the accepted types, or null after warning (once per name).
    Value* Find(std::string_view name, AnimatorParameterType want, bool acceptTrigger, const char* action);
    void SyncValues();
    // True the first time a name is misused on this animator.
    bool FirstWarning(std::string_view name);

    List<Value> values_;  // parallel to parameters
    std::vector<std::string> warned_;
};

}  // namespace engine
