#pragma once
// Base of everything a Ref can point at: scene objects and components.
#include <cstdint>
#include <string>

#include "engine/base/PooledNew.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Scene objects and components come and go by the thousand: their memory is pooled.
    ENGINE_POOLED_NEW

    // A scene object's own name; a component answers with its object's name.
    virtual const std::string& name() const = 0;
    // Unique among all objects ever made in this process.
    int instanceId() const { return instanceId_; }

    // Slot in the handle table; Ref<T> stores this with the slot's generation.
    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }

private:
    int instanceId_;
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
};

}  // namespace engine
