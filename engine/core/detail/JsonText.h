#pragma once
// Parsing the text of a data file (scene, template, data asset, build list) with the limits they share.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class LoadContext;

namespace detail {

// Deeper than any file we write by far, and shallow enough for every recursive reader and copier.
inline constexpr int kMaxJsonDepth = 1024;

// Parses the text, or fails through ctx with the line and column of: a syntax error, a number beyond
// the range of a double, or lists and objects nested deeper than kMaxJsonDepth.
nlohmann::json ParseDataJson(const std::string& text, LoadContext& ctx);

// The whole file as text, or throws DataError naming it as displayName: missing, a folder where the
// file should be, or unreadable (with the system's reason).
std::string ReadDataFileText(const std::filesystem::path& file, const std::string& displayName);

}  // namespace detail
}  // namespace engine
