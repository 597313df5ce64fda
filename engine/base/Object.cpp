/*
 * Ties an object's life to its handle slot: once the destructor frees it, Refs to it read as
 * empty.
 */
#include "engine/base/Object.h"

#include "engine/base/detail/Handles.h"

namespace engine {
namespace {
int gNextInstanceId = 1;
}

Object::Object() : instanceId_(gNextInstanceId++) {
    auto a = detail::Handles::Allocate(this);
    handleIndex_ = a.index;
    handleGeneration_ = a.generation;
}

Object::~Object() { detail::Handles::Free(handleIndex_); }

}  // namespace engine
