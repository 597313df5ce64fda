#pragma once
// CreatMoney: one money pop-up of the run display, a UI object on the canvas. RunInfo moves it; this
// only finds the label that shows the amount.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class CreatMoney : public engine::Component {
    ENGINE_COMPONENT(CreatMoney)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::Text> Num;  // the first Text among the pop-up's own children

    void Awake() override;
};
