#pragma once
// VL_AbstractModule: the base of every screen module. Modules sit on the object of a VL_ModuleConnector
// (one is added when the object has none), which calls their hooks in prioritylevel order, smallest first.
//
// What a module may rely on, for one view instance:
//   1. ViewConnector is set on every module of the view before any module hook.
//   2. OnInitView runs once, right after this module's own bindings were made (see VL_BindTable.h);
//      earlier modules have finished their OnInitView.
//   3. OnOpenView runs at every opening, with the view active, stacked and isOpen true.
//   4. OnCloseView runs at every close, with isOpen already false and the view still shown.
//   5. OnDestroyView runs when the object is removed, after the view's UI event handlers were unbound.
// ViewConnector->Await() inside OnOpenView or OnCloseView pauses the dispatch after this module until the
// returned action runs.
//
// Declare a module class with VL_MODULE(Name) in place of ENGINE_COMPONENT(Name), so the connector finds
// its static Bind. Its Describe (if any) starts with VL_AbstractModule::Describe(f).
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "view/VL_BindTable.h"
#include "view/VL_ViewData.h"

class VL_ModuleConnector;

class VL_AbstractModule : public engine::Component {
public:
    static void Describe(engine::Fields& f);

    virtual void OnOpenView(const VL_ViewParams& /*parameters*/) {}
    virtual void OnCloseView() {}
    virtual void OnInitView() {}
    virtual void OnDestroyView() {}

    // The registration of this module's class (VL_MODULE overrides it); empty here.
    virtual const vl::detail::BindTableData& GetBindTable() const;

    void Awake() override;

    int32_t prioritylevel = 1;    // dispatch order on its view; smaller runs first
    bool IsActiveUIBinder = true;  // bind path-bound fields; off saves the field scan on every instance
    engine::Ref<VL_ModuleConnector> ViewConnector;  // set by the connector
};

// ENGINE_COMPONENT plus the link to the class's bind table; Bind may be private.
#define VL_MODULE(T)                                                                                     \
    ENGINE_COMPONENT(T)                                                                                  \
    friend class ::VL_BindTable<T>;                                                                      \
                                                                                                         \
public:                                                                                                  \
    const ::vl::detail::BindTableData& GetBindTable() const override { return ::VL_BindTable<T>::Get(); } \
                                                                                                         \
private:
