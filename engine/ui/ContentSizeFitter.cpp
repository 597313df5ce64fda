/*
 * Registers the two fit settings and warns at start when no layout group shares the object, since
 * this component only holds settings and resizes nothing itself.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(ContentSizeFitter)

void ContentSizeFitter::Describe(Fields& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Start() {
    if (!GetComponent<LayoutGroup>())
        Log::Warning("ContentSizeFitter has no layout group on its object to take a size from; it does nothing", this);
}

}  // namespace engine
