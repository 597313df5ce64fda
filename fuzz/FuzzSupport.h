#pragma once
// What every fuzz target shares: a quiet log, the game's types registered once, a scratch file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace snack::fuzz {

// Registers every component and asset type and silences the console log; safe to call on every input.
void Setup();

// A file of this process's own, rewritten with the given bytes on every call; returns its path.
const std::string& WriteScratchFile(const uint8_t* data, size_t size, const char* suffix);

}  // namespace snack::fuzz
