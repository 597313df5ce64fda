#pragma once
// Fields: the one description of a type's stored fields, written once per type as
//     static void Describe(engine::Fields& f) { f.Field("speed", &Mover::speed); }
// It serves loading from files, copying templates and debugging. Field() and Method() are defined in
// engine/core/Describe.h, which the .cpp holding a Describe includes.
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods = nullptr)
        : fields_(fields), methods_(methods) {}

    template <class C, class M>
    Fields& Field(const char* name, M C::*member);

    // A method that data may call, such as a button's click listener stored in a template.
    template <class C>
    Fields& Method(const char* name, void (C::*method)());

    // The sensible values of the field just added, both ends included: a data file giving a number
    // outside them (or a list holding one) does not load, and its error names the field.
    //     f.Field("runTime", &GameInfo::runTime).Range(1, 600);
    Fields& Range(double min, double max) {
        if (!fields_.empty()) {
            fields_.back().ranged = true;
            fields_.back().min = min;
            fields_.back().max = max;
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
    std::vector<MethodInfo>* methods_;
};

}  // namespace engine
