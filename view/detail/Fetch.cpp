/*
 * Keeps the logging call out of the Fetch template, so its header needs no log include.
 */
#include "view/detail/Fetch.h"

#include "engine/base/Log.h"

namespace vl::detail {

void LogUnsupportedType(const std::string& shortName) {
    engine::Log::Error("[VelorinView] 不支持获取该类型（仅支持GameObject、组件和接口类型）: " + shortName);
}

}  // namespace vl::detail
