#pragma once
// LayoutElement: what a layout group should know about one child: leave it alone, or the size it prefers
// along an axis the group controls (negative: no preference, read as 0).
#include "engine/core/Component.h"

namespace engine {

class Fields;

class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    static void Describe(Fields& f);

    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine
