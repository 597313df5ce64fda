#pragma once
// Declares the framework's component and asset types to the engine, so data files can name them.
void RegisterViewTypes();
