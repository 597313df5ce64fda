#pragma once
// Colours written as text: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (data files and rich-text tags).
#include <glm/glm.hpp>
#include <string_view>

namespace engine {

// False (and `out` untouched) when the text is not one of the forms above.
bool TryParseHexColor(std::string_view text, glm::vec4& out);

}  // namespace engine
