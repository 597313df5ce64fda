/*
 * Describes where a field's element or list elements sit, and turns a list position into an
 * element path.
 */
#include "view/BindUIPath.h"

BindUIPath::BindUIPath(std::string path) : Path(std::move(path)) {}

// A null itemPath is stored as "*".
BindUIPath::BindUIPath(std::string path, const char* itemPath, int32_t startIndex)
    : Path(std::move(path)), IsArray(true), ItemPath_(itemPath ? itemPath : "*"), StartIndex_(startIndex) {}

std::optional<std::string> BindUIPath::GetElementPath(int32_t Index) const {
    if (!IsArray) return std::nullopt;
    static const std::string kMarker = "{n}";
    // The sum is made in 64 bits so it cannot overflow. With StartIndex 1, Index 2 turns
    // "Cell{n}/Icon" into "Cell3/Icon".
    const std::string number = std::to_string(static_cast<int64_t>(Index) + StartIndex_);
    std::string out;
    size_t from = 0;
    for (size_t at = ItemPath_.find(kMarker); at != std::string::npos; at = ItemPath_.find(kMarker, from)) {
        out.append(ItemPath_, from, at - from);
        out += number;
        from = at + kMarker.size();
    }
    // Adds the text after the last marker; a pattern without a marker comes back unchanged for
    // every Index.
    out.append(ItemPath_, from, std::string::npos);
    return out;
}
