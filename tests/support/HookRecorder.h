#pragma once
// A component that records its hooks into a shared list, for tests that pin hook order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace testing_support {

struct HookLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Clear() { Lines().clear(); }
};

class HookRecorder : public engine::Component {
    ENGINE_COMPONENT(HookRecorder)
public:
    std::string label;  // written in front of every hook name; defaults to the object's name
    static void Describe(engine::Fields& f);

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    bool recordFrames = true;  // FixedUpdate/Update/LateUpdate are recorded only when set

private:
    void Record(const char* hook);
};

}  // namespace testing_support
