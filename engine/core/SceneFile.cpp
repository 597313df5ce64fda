/*
 * Turns JSON text into inert object trees and data assets. TreeReader builds a tree in two passes:
 * ReadObject creates the objects and empty components and queues each component's data, and
 * ReadFields fills in the values once references can resolve. Between the two passes the caller
 * must set resolveObject on the LoadContext. For scenes, SceneObjects first merges the file with
 * the scenes it builds on into one JSON list, and records origins so that later errors name the
 * file and place a value came from. All steps share the LoadContext, which tracks the current
 * location for errors.
 */
#include "engine/core/SceneFile.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/JsonText.h"
#include "engine/core/detail/TreeBuilding.h"

namespace engine {
namespace {
using json = nlohmann::json;

// Deeper trees are refused with an error: reading, copying and destroying a tree all recurse.
constexpr int kMaxObjectDepth = 256;

// Components whose fields are read once the whole tree exists, so references can resolve.
struct PendingComponent {
    // Not owned: it belongs to the object it was added to, so the tree must outlive the second
    // pass.
    Component* component;
    // Points into the parsed document, which must therefore stay alive and unchanged until
    // ReadFields is done.
    const json* data;
    // Where the component stood in the document, kept because the scopes of the first pass are
    // closed by the time its fields are read.
    std::string location;
};

// One reader serves a whole file. A scene reads all its roots through the same instance before
// calling ReadFields, so a field under the first root can refer to an object under the last.
class TreeReader {
public:
    explicit TreeReader(LoadContext& ctx) : ctx_(ctx) {}

    // The root counts as depth 1, so an object at depth 256 is read and its child at 257 fails.
    // Keys are applied on top of what the template brought: a name replaces the template's, while
    // components and children are added to those already copied.
    std::unique_ptr<GameObject> ReadObject(const json& in, int depth = 1) {
        if (!in.is_object()) ctx_.Fail("expected an object, found " + detail::DescribeJsonType(in));
        if (depth > kMaxObjectDepth)
            ctx_.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        std::unique_ptr<GameObject> object;
        // Handled ahead of the loop because the other keys need an object to work on.
        // nlohmann::json goes through keys in sorted order, so "active" and "children" would come
        // before "template".
        if (in.contains("template")) {
            object = CopyTemplate(in["template"]);
        } else {
            // The kind of transform is fixed at creation, so the presence of "rect" has to be
            // checked before its value is read.
            object = std::make_unique<GameObject>("GameObject", in.contains("rect"));
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            // The scope adds this key to the location that errors report, until the end of the
            // iteration.
            auto scope = ctx_.Enter(key);
            if (key == "template") continue;
            if (key == "name") {
                object->SetName(String(v));
            } else if (key == "tag") {
                object->SetTag(String(v));
            } else if (key == "active") {
                bool active = true;
                detail::FieldTraits<bool>::Load(active, v, ctx_);
                object->SetActive(active);
            } else if (key == "transform") {
                // The kind may come from the template, so it is the built object that is asked,
                // not the keys of this JSON object.
                if (object->transform()->isRect()) ctx_.Fail("a UI object takes \"rect\", not \"transform\"");
                ReadTransform(*object->transform(), v);
            } else if (key == "rect") {
                if (!object->transform()->isRect()) ctx_.Fail("\"rect\" on an object whose template has a plain transform");
                ReadRect(*static_cast<RectTransform*>(object->transform()), v);
            } else if (key == "components") {
                ReadComponents(*object, v);
            } else if (key == "children") {
                if (!v.is_array()) ctx_.Fail("expected a list of objects");
                for (size_t i = 0; i < v.size(); ++i) {
                    auto s = ctx_.Enter(i);
                    // The child's whole subtree is read before it is attached.
                    detail::TreeBuilding::AttachChild(*object, ReadObject(v[i], depth + 1));
                }
            } else {
                ctx_.Fail("unknown key \"" + key + "\" on an object");
            }
        }
        return object;
    }

    // Second pass: field values, now that every object of the file exists.
    void ReadFields() {
        // Components copied from a template are not queued here, as CopyTree has already filled in
        // their fields. Fields the data does not mention keep the values the component was created
        // with.
        for (const PendingComponent& p : pending_) {
            ctx_.SetBase(p.location);
            const TypeInfo& type = p.component->type();
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                const std::string& key = it.key();
                // Already used by ReadComponents to choose the class.
                if (key == "type") continue;
                auto scope = ctx_.Enter(key);
                // The enabled state belongs to every component and is not looked up among the
                // type's described fields.
                if (key == "enabled") {
                    bool on = true;
                    detail::FieldTraits<bool>::Load(on, it.value(), ctx_);
                    p.component->SetEnabled(on);
                    continue;
                }
                const FieldInfo* f = type.FindField(key);
                // Fail must not return, since the next line dereferences the field.
                if (!f) ctx_.Fail("unknown field \"" + key + "\" of " + type.name);
                detail::LoadField(*f, static_cast<void*>(p.component), it.value(), ctx_);
            }
        }
        // Clears the last component's location, so that a later error is not placed under it.
        ctx_.SetBase({});
        pending_.clear();
    }

private:
    std::string String(const json& v) {
        std::string s;
        detail::FieldTraits<std::string>::Load(s, v, ctx_);
        return s;
    }

    // Opens its own "template" scope because it runs before the key loop opens one. The map can be
    // dropped on return: CopyTree has already redirected the references inside the copy.
    std::unique_ptr<GameObject> CopyTemplate(const json& v) {
        auto scope = ctx_.Enter("template");
        const std::string path = String(v);
        Prefab p = detail::LoadPrefabField(path, ctx_);
        RemapContext map;
        return detail::CopyTree(p.root(), map);
    }

    // Keys that are absent leave the current value, so an object made from a template can change
    // its position and keep the template's scale.
    void ReadTransform(Transform& t, const json& v) {
        if (!v.is_object()) ctx_.Fail("expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto scope = ctx_.Enter(it.key());
            glm::vec3 value{0.0f};
            detail::FieldTraits<glm::vec3>::Load(value, it.value(), ctx_);
            if (it.key() == "position") t.SetLocalPosition(value);
            else if (it.key() == "euler") t.SetLocalEulerAngles(value);
            else if (it.key() == "scale") t.SetLocalScale(value);
            else ctx_.Fail("unknown transform key \"" + it.key() + "\"");
        }
    }

    // Values come in three shapes: "z" is a single number, "euler" and "scale" have three
    // components, and the remaining keys have two.
    void ReadRect(RectTransform& r, const json& v) {
        if (!v.is_object()) ctx_.Fail("expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto scope = ctx_.Enter(it.key());
            const std::string& k = it.key();
            if (k == "euler" || k == "scale" || k == "z") {
                if (k == "z") {
                    float z = 0;
                    detail::FieldTraits<float>::Load(z, it.value(), ctx_);
                    // Layout derives x and y, so they are passed back unchanged and only z
                    // differs. Keys arrive sorted, which puts "z" after the anchors, pivot,
                    // position and size, so the x and y read here already reflect them.
                    glm::vec3 p = r.localPosition();
                    r.SetLocalPosition({p.x, p.y, z});
                    continue;
                }
                glm::vec3 value{0.0f};
                detail::FieldTraits<glm::vec3>::Load(value, it.value(), ctx_);
                if (k == "euler") r.SetLocalEulerAngles(value);
                else r.SetLocalScale(value);
                continue;
            }
            glm::vec2 value{0.0f};
            detail::FieldTraits<glm::vec2>::Load(value, it.value(), ctx_);
            if (k == "anchorMin") r.SetAnchorMin(value);
            else if (k == "anchorMax") r.SetAnchorMax(value);
            else if (k == "pivot") r.SetPivot(value);
            else if (k == "anchoredPosition") r.SetAnchoredPosition(value);
            else if (k == "sizeDelta") r.SetSizeDelta(value);
            else ctx_.Fail("unknown rect key \"" + k + "\"");
        }
    }

    // Creates the components in list order with default values and queues their data. The same
    // type may appear more than once.
    void ReadComponents(GameObject& object, const json& v) {
        if (!v.is_array()) ctx_.Fail("expected a list of components");
        for (size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx_.Enter(i);
            const json& c = v[i];
            // The tests run in this order because looking up a missing key in a const JSON object
            // is undefined behaviour.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx_.Fail("a component needs a \"type\" name");
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // The registry also holds types that cannot be made as components, such as data
            // assets; those are refused like unknown names.
            if (!type || !type->createComponent) {
                auto s = ctx_.Enter("type");
                ctx_.Fail("unknown component type \"" + typeName + "\"");
            }
            Component* comp = object.AddComponentInstance(type->createComponent());
            // The location is taken while the scope for this index is still open, so it names this
            // very component.
            pending_.push_back({comp, &c, ctx_.location()});
        }
    }

    // Borrowed, so the context must outlive the reader.
    LoadContext& ctx_;
    std::vector<PendingComponent> pending_;
};

json ParseJson(const std::string& text, LoadContext& ctx) { return detail::ParseDataJson(text, ctx); }

std::string ReadText(const std::filesystem::path& file, const std::string& displayName) {
    return detail::ReadDataFileText(file, displayName);
}

// A scene built on another goes at most this many bases deep (which also stops a scene built on itself).
constexpr int kMaxBaseDepth = 8;

// The object in a scene's object list at a "/"-separated path of names, or nullptr; `where` gets its
// place in the list ("/objects/3/children/0").
json* FindObject(json& objects, std::string_view path, std::string& where) {
    // Walks one name per round. For "Track/Lamp", with Track at index 3 and Lamp as its second
    // child, `where` grows from "/objects/3" to "/objects/3/children" and then
    // "/objects/3/children/1".
    json* list = &objects;
    json* found = nullptr;
    where = "/objects";
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        if (list && list->is_array())
            for (size_t i = 0; i < list->size(); ++i) {
                // Searches the JSON text, not built objects, so an object is found by a "name"
                // written in the scene itself. Names and children that come from a template are
                // not seen. Among siblings with the same name the first wins.
                json& o = (*list)[i];
                if (o.is_object() && o.contains("name") && o["name"].is_string() && o["name"].get<std::string>() == name) {
                    found = &o;
                    where += "/" + std::to_string(i);
                    break;
                }
            }
        // `where` is left half built here, so it has a meaning only when an object is found.
        if (!found) return nullptr;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!path.empty()) where += "/children";
    }
    return found;
}

// One change of a scene built on another: {"object": "Track", "component": "CreatGround", "fields": {...}}
// sets those fields of the first component of that type on the object, replacing the base's values.
// Each field set is noted in `origins`, so an error in its value names this change.
void ApplyChange(json& objects, const json& change, LoadContext& ctx, std::vector<LoadContext::Origin>& origins) {
    if (!change.is_object()) ctx.Fail("expected a change, found " + detail::DescribeJsonType(change));
    // Unknown keys are refused first, so a misspelled "fields" is named as such and not reported
    // as missing.
    for (auto it = change.begin(); it != change.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "fields") {
            auto s = ctx.Enter(it.key());
            ctx.Fail("unknown key \"" + it.key() + "\" in a change");
        }
    if (!change.contains("object") || !change["object"].is_string() || !change.contains("component") ||
        !change["component"].is_string() || !change.contains("fields") || !change["fields"].is_object())
        ctx.Fail("a change needs an \"object\" path, a \"component\" type and \"fields\"");
    const std::string path = change["object"].get<std::string>();
    std::string where;
    json* object = FindObject(objects, path, where);
    if (!object) {
        auto s = ctx.Enter("object");
        ctx.Fail("no object \"" + path + "\" in the base scene");
    }
    const std::string type = change["component"].get<std::string>();
    json* component = nullptr;
    if (object->contains("components") && (*object)["components"].is_array()) {
        json& list = (*object)["components"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].is_object() && list[i].value("type", std::string()) == type) {
                component = &list[i];
                where += "/components/" + std::to_string(i);
                break;
            }
    }
    if (!component) {
        auto s = ctx.Enter("component");
        ctx.Fail("object \"" + path + "\" of the base scene has no " + type);
    }
    // Each value is replaced whole, not merged: a list of two in the change replaces a list of
    // five in the base. A field the base did not set is added.
    for (auto it = change["fields"].begin(); it != change["fields"].end(); ++it) {
        auto s = ctx.Enter("fields");
        // Another type would leave the component's remaining fields to be read against a class
        // they were not written for.
        if (it.key() == "type") ctx.Fail("a change cannot replace a component's type");
        auto sf = ctx.Enter(it.key());
        (*component)[it.key()] = it.value();
        // Ties the field's place in the merged list, such as "/objects/3/components/0/speed", to
        // this file and the location inside the change.
        origins.push_back({where + "/" + it.key(), ctx.file(), ctx.location()});
    }
}

// The object list of a scene file. A scene may build on another:
//     {"base": "Scenes/Main", "changes": [...], "objects": [...]}
// starts from the base scene's objects, applies the changes in order and adds its own objects after them.
// `origins` gets where each part of the list came from, for the errors met reading it.
json SceneObjects(const json& doc, LoadContext& ctx, int depth, std::vector<LoadContext::Origin>& origins) {
    // Calls itself for the base, so each level receives a list with the deeper changes and objects
    // already merged in. `depth` is 0 for the scene being opened and grows by one per base.
    if (!doc.is_object()) ctx.Fail("a scene file needs an \"objects\" list");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "base" && it.key() != "changes") {
            auto s = ctx.Enter(it.key());
            ctx.Fail("unknown key \"" + it.key() + "\" in a scene file");
        }
    const bool hasBase = doc.contains("base");
    // A scene with a base may leave out "objects", as it can consist of changes alone.
    if (!hasBase && (!doc.contains("objects") || !doc["objects"].is_array()))
        ctx.Fail("a scene file needs an \"objects\" list");
    json objects = json::array();
    if (hasBase) {
        auto s = ctx.Enter("base");
        // The scene itself is at depth 0 and its eighth base at depth 8, so a ninth base is
        // refused. A scene that names itself as its base ends here as well.
        if (depth >= kMaxBaseDepth)
            ctx.Fail("scenes built on one another more than " + std::to_string(kMaxBaseDepth) + " deep");
        if (!doc["base"].is_string()) ctx.Fail("expected a scene path, found " + detail::DescribeJsonType(doc["base"]));
        const std::string base = doc["base"].get<std::string>();
        // Tested before FileFor, which would log a refused path itself; here the failure goes
        // through ctx, with its location.
        const std::optional<std::filesystem::path> file =
            Resources::IsSafePath(base) ? Engine::Get().assets().FileFor(base) : std::nullopt;
        if (!file || !std::filesystem::is_regular_file(*file)) ctx.Fail("no base scene \"" + base + "\"");
        // The base gets its own context, so errors met while parsing or merging it name the base
        // file.
        LoadContext baseCtx(base + ".json");
        // The base's objects are the base file's, unless its own origins say otherwise.
        origins.push_back({"/objects", baseCtx.file(), "/objects"});
        objects = SceneObjects(ParseJson(ReadText(*file, base + ".json"), baseCtx), baseCtx, depth + 1, origins);
    }
    if (doc.contains("changes")) {
        auto s = ctx.Enter("changes");
        const json& changes = doc["changes"];
        if (!hasBase) ctx.Fail("changes need a \"base\" scene");
        if (!changes.is_array()) ctx.Fail("expected a list of changes");
        // Runs before this file's own objects are appended, so a change can reach only what came
        // from the base. Changes go in order, and a later one for the same field overrides an
        // earlier one.
        for (size_t i = 0; i < changes.size(); ++i) {
            auto si = ctx.Enter(i);
            ApplyChange(objects, changes[i], ctx, origins);
        }
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) {
            auto s = ctx.Enter("objects");
            ctx.Fail("expected a list of objects");
        }
        // Own objects shift by the number of base objects. With three from the base, this file's
        // object 0 lands at "/objects/3", and its origin points back to "/objects/0" here. Without
        // a base the indices agree and no origin is needed.
        const size_t first = objects.size();
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            objects.push_back(doc["objects"][i]);
            if (hasBase)
                origins.push_back({"/objects/" + std::to_string(first + i), ctx.file(), "/objects/" + std::to_string(i)});
        }
    }
    return objects;
}

}  // namespace

std::unique_ptr<ObjectContainer> ReadTemplateText(const std::string& text, const std::string& displayName) {
    LoadContext ctx(displayName);
    // Must stay alive until ReadFields returns, as the queued components point into it.
    const json doc = ParseJson(text, ctx);
    // Inert, so reading runs no hooks. If a later step throws, the container frees the partly
    // built tree.
    auto container = std::make_unique<ObjectContainer>(false, displayName);
    TreeReader reader(ctx);
    GameObject* root = container->AddRoot(reader.ReadObject(doc));
    // Set once the tree exists and before the fields are read. Paths start below the root, so the
    // root's own name is not part of them; an empty path means the root itself.
    ctx.resolveObject = [root](std::string_view path) -> GameObject* {
        return path.empty() ? root : root->FindChild(path);
    };
    reader.ReadFields();
    return container;
}

std::unique_ptr<ObjectContainer> ReadSceneText(const std::string& text, const std::string& displayName) {
    LoadContext ctx(displayName);
    std::vector<LoadContext::Origin> origins;
    const json objectList = SceneObjects(ParseJson(text, ctx), ctx, 0, origins);
    // Handed over after the merge, because the merge reports places in the files themselves, while
    // the reading below works with places in the merged list.
    ctx.origins = std::move(origins);
    auto container = std::make_unique<ObjectContainer>(false, displayName);
    TreeReader reader(ctx);
    {
        // This scope makes the locations start with "objects", like the places recorded in the
        // origins. The block closes it before ReadFields sets its own base locations.
        auto s = ctx.Enter("objects");
        const json& objects = objectList;
        for (size_t i = 0; i < objects.size(); ++i) {
            auto si = ctx.Enter(i);
            container->AddRoot(reader.ReadObject(objects[i]));
        }
    }
    // A plain pointer for the lambda, since ownership stays with `container`, which is returned.
    ObjectContainer* c = container.get();
    // Unlike in a template, the path starts with a root's name: "Track/Lamp" picks the root
    // "Track" and asks it for "Lamp". The first root of that name decides, even if it has no such
    // child.
    ctx.resolveObject = [c](std::string_view path) -> GameObject* {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (const auto& r : c->roots())
            if (r->name() == rootName)
                return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
        return nullptr;
    };
    reader.ReadFields();
    return container;
}

std::unique_ptr<ObjectContainer> ReadTemplateFile(const std::filesystem::path& file, const std::string& displayName) {
    return ReadTemplateText(ReadText(file, displayName), displayName);
}

std::unique_ptr<ObjectContainer> ReadSceneFile(const std::filesystem::path& file, const std::string& displayName) {
    return ReadSceneText(ReadText(file, displayName), displayName);
}

// An asset has no object tree to wait for, so its fields are read in a single pass straight into
// the new instance.
std::unique_ptr<Asset> ReadAssetFile(const std::filesystem::path& file, const std::string& displayName,
                                     const TypeInfo* expected) {
    LoadContext ctx(displayName);
    const json doc = ParseJson(ReadText(file, displayName), ctx);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        ctx.Fail("a data asset needs a \"type\" name");
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->createAsset) {
        auto s = ctx.Enter("type");
        ctx.Fail("unknown asset type \"" + typeName + "\"");
    }
    // Compares TypeInfo addresses, so the type must match exactly and a derived type is refused.
    if (expected && expected != type) {
        auto s = ctx.Enter("type");
        ctx.Fail("expected an asset of type " + expected->name + ", found " + typeName);
    }
    std::unique_ptr<Asset> asset = type->createAsset();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type") continue;
        auto scope = ctx.Enter(it.key());
        const FieldInfo* f = type->FindField(it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + type->name);
        detail::LoadField(*f, static_cast<void*>(asset.get()), it.value(), ctx);
    }
    // Comes after the loop so that the asset can check its fields together, whatever order they
    // were read in.
    asset->CheckLoaded(ctx);
    return asset;
}

}  // namespace engine
