#pragma once
// Asset: a data file under assets/ loaded into a described type (view configurations, item lists,
// materials). Declare with ENGINE_COMPONENT(T) and describe fields like a component.
#include <string>

namespace engine {

struct TypeInfo;
class LoadContext;

class Asset {
public:
    virtual ~Asset() = default;
    virtual const TypeInfo& type() const = 0;
    // The resource path it was loaded from ("Data/ItemData"), empty when made in code.
    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string p) { resourcePath_ = std::move(p); }
    // Called once after its fields were loaded.
    virtual void OnLoaded() {}
    // Checks what single fields cannot (values that must differ from each other) once its file is read;
    // a fault is ctx.Fail, so the file does not load.
    virtual void CheckLoaded(LoadContext& /*ctx*/) const {}

private:
    std::string resourcePath_;
};

}  // namespace engine
