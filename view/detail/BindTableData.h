#pragma once
// The type-erased registration of one module class: its path-bound fields and its tagged methods, in the
// order they were registered. Shape rules are checked when a view binds, not when the table is built, so a
// member of the wrong shape compiles and is reported at run time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ListenerList.h"
#include "view/BindUIButton.h"
#include "view/BindUIEvent.h"
#include "view/BindUIPath.h"
#include "view/EventArg.h"

namespace engine {
class GameObject;
}
class VL_AbstractModule;

namespace vl::detail {

// Collects list elements for one binding, then stores the list in the field.
class ListBuilder {
public:
    virtual ~ListBuilder() = default;
    // Takes the element type from the node and appends it; false when the node has none.
    virtual bool Append(engine::GameObject* element) = 0;
    virtual void Store(VL_AbstractModule& module) = 0;
};

class FieldBinder {
public:
    virtual ~FieldBinder() = default;
    // Takes the field's type from the node and stores it in the field; false when nothing came back.
    virtual bool BindSingle(VL_AbstractModule& module, engine::GameObject* node) const = 0;
    virtual std::string FieldTypeName() const = 0;
    virtual bool IsGenericList() const = 0;
    virtual std::string ElementTypeName() const = 0;          // list fields only
    virtual std::unique_ptr<ListBuilder> BeginList() const = 0;  // list fields only
};

class MethodBinder {
public:
    virtual ~MethodBinder() = default;
    virtual bool TakesOneEventArg() const = 0;
    virtual bool TakesNothing() const = 0;
    // Handlers hold the module by handle: a call after it is gone does nothing.
    virtual std::function<void(const EventArg&)> EventHandler(VL_AbstractModule& module) const = 0;
    virtual std::function<void()> ClickHandler(VL_AbstractModule& module) const = 0;
};

struct FieldEntry {
    std::string name;
    BindUIPath tag;
    std::shared_ptr<const FieldBinder> binder;
};

struct MethodEntry {
    std::string name;
    std::optional<BindUIEvent> eventTag;
    std::optional<BindUIButton> buttonTag;
    std::shared_ptr<const MethodBinder> binder;
    engine::ListenerKey method;  // which member function, so overloads of one name stay apart
};

struct BindTableData {
    std::vector<FieldEntry> fields;
    std::vector<MethodEntry> methods;
};

}  // namespace vl::detail
