#pragma once
// ContentSizeFitter: sizes its object to the preferred size of the layout group on the same object (a
// scroll view's content that grows with its items), along the axes set to PreferredSize. The layout group
// applies it before placing the children.
#include "engine/core/Component.h"

namespace engine {

class Fields;

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    static void Describe(Fields& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Start() override;
};

}  // namespace engine
