// The connector's binding of its modules' tagged members, once per view instance (from OnInitView):
// path-bound fields, then event methods, then button methods, module by module.
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "view/VL_Controller.h"
#include "view/VL_ModuleConnector.h"
#include "view/detail/BindTableData.h"

using engine::GameObject;
using engine::Log;

void VL_ModuleConnector::_initUIPath(VL_AbstractModule& uiModule) {
    for (const vl::detail::FieldEntry& field : uiModule.GetBindTable().fields) BindField(uiModule, field);
}

// Looks up the tag's path from the connector's own object, then fills the field directly or
// through a list builder. Each failure is logged and ends only this field, so _initUIPath still
// goes on with the next one. When the node is missing, the field is left untouched.
void VL_ModuleConnector::BindField(VL_AbstractModule& uiModule, const vl::detail::FieldEntry& field) {
    const BindUIPath& tag = field.tag;
    GameObject* node = gameObject()->FindChild(tag.Path);
    if (!node) {
        Log::Error("[VelorinView] 无效的UI地址: " + tag.Path);
        return;
    }
    const vl::detail::FieldBinder& binder = *field.binder;
    if (!tag.IsArray) {
        if (!binder.BindSingle(uiModule, node))
            Log::Error("[VelorinView] 指定路径的对象未包含组件: " + binder.FieldTypeName() + " 字段名称：" + field.name);
        return;
    }
    if (!binder.IsGenericList()) {
        Log::Error("[VelorinView] 字段不满足ListUI控件绑定规范，请使用List<T>或者其派生类: " + field.name);
        return;
    }
    std::unique_ptr<vl::detail::ListBuilder> list = binder.BeginList();
    // Never more elements than the node has direct children, even when the pattern names deeper nodes.
    for (int32_t index = 0; index < node->childCount(); ++index) {
        const std::string path = tag.GetElementPath(index).value_or(std::string());
        // A "*" pattern takes children by position, while any other pattern gives a path to look
        // up for each index. Say there are three children and the second lacks the element type:
        // "*" stores the first and third, but a pattern naming them one by one logs the second and
        // stores just the first.
        const bool byPosition = path == "*";
        GameObject* element = byPosition ? node->GetChild(index) : node->FindChild(path);
        if (!element) break;
        if (list->Append(element)) continue;
        if (byPosition) continue;  // children without the element type are passed over
        Log::Error("[VelorinView] 指定路径的对象未包含组件: " + binder.ElementTypeName(), element);
        break;
    }
    // Also reached after a break, so the field gets the elements found before the gap, or an empty
    // list if there were none.
    list->Store(uiModule);
}

void VL_ModuleConnector::_initUIEvent(VL_AbstractModule& uiModule, const std::vector<vl::detail::MethodEntry>& mMethods) {
    for (const vl::detail::MethodEntry& method : mMethods) {
        if (!method.eventTag) continue;
        // A wrong signature costs only this method its binding; the loop goes on with the rest.
        if (!method.binder->TakesOneEventArg()) {
            Log::Error("[VelorinView] 指定方法不符合规定，方法必须声明传参（EventArg） : " + method.name, this);
            continue;
        }
        VL_Controller* manager = viewManager();
        if (!manager) {
            Log::Error("[VelorinView] " + VIEWTABLE + " has no controller; event method not bound: " + method.name, this);
            continue;
        }
        const int32_t code = method.eventTag->EventCode;
        // One handler object goes to both calls, so addEvent receives the same key that the
        // manager's list holds and that UnBindEvent compares.
        const VL_EventCallback handler(method.binder->EventHandler(uiModule));
        manager->EventManager()->BindEvent(code, handler);
        addEvent(code, handler);
    }
}

void VL_ModuleConnector::_initUIButton(VL_AbstractModule& uiModule, const std::vector<vl::detail::MethodEntry>& mMethods) {
    for (const vl::detail::MethodEntry& method : mMethods) {
        if (!method.buttonTag) continue;
        if (!method.binder->TakesNothing()) {
            Log::Error("[VelorinView] 指定方法不符合规定，点击事件方法不能携带任何参数 : " + method.name, this);
            continue;
        }
        method.buttonTag->AddListener(gameObject(), method.binder->ClickHandler(uiModule));
    }
}
