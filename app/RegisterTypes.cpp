#include "app/RegisterTypes.h"

namespace snack {

void RegisterAllTypes() {}

}  // namespace snack
