#pragma once
// Reading scene and template files into object trees.
//
// An object:  {"name": "Player", "tag": "Player", "active": true,
//              "transform": {"position": [0,0,0], "euler": [0,0,0], "scale": [1,1,1]},
//              "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..], "anchoredPosition": [..], "sizeDelta": [..]},
//              "components": [{"type": "Mover", "enabled": true, "speed": 2}],
//              "children": [ ... ]}
// or a copy of a template with its own name and placement: {"template": "UIPrefabs/Item", "name": ..., ...}.
// A template file is one object; a scene file is {"objects": [ ... ]}. Reference paths start at the
// template's root ("" is the root itself, "Body/Arm" a descendant); in a scene at a root object's name.
//
// A scene may build on another: {"base": "Scenes/Main", "changes": [{"object": "Track", "component":
// "CreatGround", "fields": {...}}], "objects": [...]} is the base scene's objects with the listed fields of
// the named components replaced, followed by its own objects.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ObjectContainer;
class Asset;
struct TypeInfo;

// Builds an inert container from a file, or throws DataError naming the file, location and reason.
std::unique_ptr<ObjectContainer> ReadTemplateFile(const std::filesystem::path& file, const std::string& displayName);
std::unique_ptr<ObjectContainer> ReadSceneFile(const std::filesystem::path& file, const std::string& displayName);
std::unique_ptr<ObjectContainer> ReadSceneText(const std::string& text, const std::string& displayName);
std::unique_ptr<ObjectContainer> ReadTemplateText(const std::string& text, const std::string& displayName);
std::unique_ptr<Asset> ReadAssetFile(const std::filesystem::path& file, const std::string& displayName,
                                     const TypeInfo* expected);

}  // namespace engine
