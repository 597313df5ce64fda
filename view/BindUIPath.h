#pragma once
// BindUIPath: the tag of a module field bound to the UI element at a path below the view's root.
//   BindUIPath("Top/Money")                  one element; "" is the view's root itself
//   BindUIPath("Grid", "Cell{n}/Icon", 1)    a list: "{n}" is the element's number, counted from startIndex
//   BindUIPath("Grid", nullptr)              a list of the direct children of Grid that carry the element type
#include <cstdint>
#include <optional>
#include <string>

class BindUIPath {
public:
    explicit BindUIPath(std::string path);
    BindUIPath(std::string path, const char* itemPath, int32_t startIndex = 0);

    // The element path for list position Index ("{n}" replaced by Index + StartIndex); none for one element.
    std::optional<std::string> GetElementPath(int32_t Index) const;

    const std::string& ItemPath() const { return ItemPath_; }
    int32_t StartIndex() const { return StartIndex_; }

    std::string Path;
    bool IsArray = false;

private:
    std::string ItemPath_;
    int32_t StartIndex_ = 0;
};
