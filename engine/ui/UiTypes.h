#pragma once
// Registers the UI module's component types so data files can name them.
namespace engine {
void RegisterUiTypes();
}  // namespace engine
