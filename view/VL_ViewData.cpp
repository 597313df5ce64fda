/*
 * Range-checks the index before reading a value, naming the parameter's code in the exception.
 */
#include "view/VL_ViewData.h"

#include <stdexcept>

const std::any& VL_ViewData::GetValue(int index) const {
    if (index < 0 || index >= static_cast<int>(values.size()))
        throw std::out_of_range("VL_ViewData \"" + code + "\" has no value at index " + std::to_string(index));
    return values[static_cast<size_t>(index)];
}
