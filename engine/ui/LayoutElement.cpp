/*
 * Registers the fields that LayoutGroup reads when it collects children and looks up their
 * preferred sizes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Describe.h"

namespace engine {

ENGINE_DEFINE_TYPE(LayoutElement)

void LayoutElement::Describe(Fields& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace engine
