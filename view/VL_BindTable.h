#pragma once
// VL_BindTable<T>: how a module class declares its bound members. Give the class a static Bind that
// registers (member, tag) pairs in declaration order:
//
//     static void Bind(VL_BindTable<BeginModule>& t) {
//         t.Path("mMoneyText", &BeginModule::mMoneyText, BindUIPath("Top/Money"));
//         t.Path("mStars", &BeginModule::mStars, BindUIPath("Bar", "Star{n}", 1));
//         t.Button("OnClickStart", &BeginModule::OnClickStart, BindUIButton("StartBtn"));
//         t.Event("OnMenuInfo", &BeginModule::OnMenuInfo, BindUIEvent(kMenuInfoCode));
//     }
// or, naming each member once: VL_BIND_PATH(t, mMoneyText, "Top/Money"); VL_BIND_BUTTON(t, OnClickStart,
// "StartBtn"); VL_BIND_EVENT(t, OnMenuInfo, kMenuInfoCode).
//
// Fields hold engine::Ref<X> or X* where X is GameObject, Transform, RectTransform, a component type or an
// interface; list fields are std::vector of those (or a class template derived from std::vector). Any field
// type and any method shape registers; the rules are checked when a view binds and a broken member is
// logged and left unbound. Include the headers of the member types where Bind is defined.
#include <string>
#include <type_traits>
#include <utility>

#include "view/detail/BindTableData.h"
#include "view/detail/Fetch.h"
#include "view/detail/TypeNames.h"

class VL_AbstractModule;

namespace vl::detail {

template <class T, class C, class M>
class FieldBinderImpl final : public FieldBinder {
public:
    explicit FieldBinderImpl(M C::*member) : member_(member) {}

    bool BindSingle(VL_AbstractModule& module, engine::GameObject* node) const override {
        using Target = FieldTarget<M>;
        typename Target::type* value = Fetch<typename Target::type>(node);
        if (!value) return false;
        if constexpr (!std::is_same_v<typename Target::type, M>) Target::Store(Field(module), value);
        return true;
    }
    std::string FieldTypeName() const override { return TypeName<typename FieldTarget<M>::type>(); }
    bool IsGenericList() const override { return GenericList<M>; }
    std::string ElementTypeName() const override {
        if constexpr (GenericList<M>)
            return TypeName<typename FieldTarget<ListElement<M>>::type>();
        else
            return {};
    }
    std::unique_ptr<ListBuilder> BeginList() const override {
        if constexpr (GenericList<M>)
            return std::make_unique<Builder>(member_);
        else
            return nullptr;
    }

private:
    M& Field(VL_AbstractModule& module) const { return static_cast<T&>(module).*member_; }

    struct Builder final : ListBuilder {
        explicit Builder(M C::*member) : member(member) {}
        bool Append(engine::GameObject* element) override {
            if constexpr (GenericList<M>) {
                using Elem = ListElement<M>;
                using Target = FieldTarget<Elem>;
                typename Target::type* value = Fetch<typename Target::type>(element);
                if (!value) return false;
                if constexpr (!std::is_same_v<typename Target::type, Elem>) {
                    Elem e{};
                    Target::Store(e, value);
                    list.push_back(std::move(e));
                }
                return true;
            } else {
                return false;
            }
        }
        void Store(VL_AbstractModule& module) override { static_cast<T&>(module).*member = std::move(list); }
        M C::*member;
        M list{};
    };

    M C::*member_;
};

template <class Method>
struct MethodShape;
#define VL_METHOD_SHAPE(QUALIFIERS)                                  \
    template <class R, class C, class... A>                          \
    struct MethodShape<R (C::*)(A...) QUALIFIERS> {                  \
        using Class = C;                                             \
        using Args = std::tuple<A...>;                               \
        static constexpr size_t kArity = sizeof...(A);               \
    };
VL_METHOD_SHAPE()
VL_METHOD_SHAPE(const)
VL_METHOD_SHAPE(noexcept)
VL_METHOD_SHAPE(const noexcept)
VL_METHOD_SHAPE(&)
VL_METHOD_SHAPE(const&)
#undef VL_METHOD_SHAPE

template <class Method>
constexpr bool TakesOneEventArg() {
    using Shape = MethodShape<Method>;
    if constexpr (Shape::kArity != 1) {
        return false;
    } else {
        using P = std::tuple_element_t<0, typename Shape::Args>;
        return std::is_same_v<std::remove_cvref_t<P>, EventArg> && !std::is_volatile_v<std::remove_reference_t<P>>;
    }
}

template <class T, class Method>
class MethodBinderImpl final : public MethodBinder {
public:
    using Shape = MethodShape<Method>;
    explicit MethodBinderImpl(Method method) : method_(method) {}

    bool TakesOneEventArg() const override { return vl::detail::TakesOneEventArg<Method>(); }
    bool TakesNothing() const override { return Shape::kArity == 0; }

    std::function<void(const EventArg&)> EventHandler(VL_AbstractModule& module) const override {
        if constexpr (vl::detail::TakesOneEventArg<Method>()) {
            using P = std::tuple_element_t<0, typename Shape::Args>;
            engine::Ref<VL_AbstractModule> ref(&module);
            Method method = method_;
            return [ref, method](const EventArg& arg) {
                auto* m = ref.Get();
                if (!m) return;
                T& self = static_cast<T&>(*m);
                if constexpr (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>)
                    (void)(self.*method)(const_cast<EventArg&>(arg));
                else if constexpr (std::is_rvalue_reference_v<P>)
                    (void)(self.*method)(EventArg(arg));
                else
                    (void)(self.*method)(arg);
            };
        } else {
            return {};
        }
    }
    std::function<void()> ClickHandler(VL_AbstractModule& module) const override {
        if constexpr (Shape::kArity == 0) {
            engine::Ref<VL_AbstractModule> ref(&module);
            Method method = method_;
            return [ref, method] {
                if (auto* m = ref.Get()) (void)(static_cast<T&>(*m).*method)();
            };
        } else {
            return {};
        }
    }

private:
    Method method_;
};

}  // namespace vl::detail

template <class T>
class VL_BindTable {
public:
    using Module = T;

    explicit VL_BindTable(vl::detail::BindTableData& data) : data_(data) {}

    // A field bound by path. Any field type registers; see the top of this file for what binds.
    template <class C, class M>
        requires(std::is_base_of_v<C, T> && !std::is_function_v<M>)
    VL_BindTable& Path(std::string name, M C::*field, BindUIPath tag) {
        data_.fields.push_back(
            {std::move(name), std::move(tag), std::make_shared<vl::detail::FieldBinderImpl<T, C, M>>(field)});
        return *this;
    }

    // A method called on clicks of the buttons at the tag's paths; it must take no parameters.
    template <class Method>
        requires(std::is_member_function_pointer_v<Method> &&
                 std::is_base_of_v<typename vl::detail::MethodShape<Method>::Class, T>)
    VL_BindTable& Button(std::string name, Method method, BindUIButton tag) {
        Entry(std::move(name), method).buttonTag = std::move(tag);
        return *this;
    }

    // A method called when the tag's event code is sent; it must take exactly one EventArg.
    template <class Method>
        requires(std::is_member_function_pointer_v<Method> &&
                 std::is_base_of_v<typename vl::detail::MethodShape<Method>::Class, T>)
    VL_BindTable& Event(std::string name, Method method, BindUIEvent tag) {
        Entry(std::move(name), method).eventTag = tag;
        return *this;
    }

    // The table of T, built once from T::Bind (empty when T declares none).
    static const vl::detail::BindTableData& Get() {
        static const vl::detail::BindTableData data = [] {
            vl::detail::BindTableData d;
            VL_BindTable<T> table(d);
            if constexpr (requires(VL_BindTable<T>& t) { T::Bind(t); })
                T::Bind(table);
            else
                static_assert(!requires { &T::Bind; },
                              "a module's Bind must be `static void Bind(VL_BindTable<ItsClass>& t)`; a derived "
                              "module declares its own and registers its base's members through t.As<Base>()");
            return d;
        }();
        return data;
    }

    // The same table seen as a base class's, so a derived module can run its base's Bind:
    //     auto base = t.As<BaseModule>(); BaseModule::Bind(base);
    template <class B>
        requires std::is_base_of_v<B, T>
    VL_BindTable<B> As() const {
        return VL_BindTable<B>(data_);
    }

private:
    // A method registered for both tags is one entry with two tags. Overloads of one name are different
    // methods: each gets its own entry and is bound under its own tag's rule.
    template <class Method>
    vl::detail::MethodEntry& Entry(std::string name, Method method) {
        const engine::ListenerKey key = engine::ListenerKey::Of(nullptr, method);
        for (auto& m : data_.methods)
            if (m.name == name && m.method == key) return m;
        data_.methods.push_back({std::move(name), std::nullopt, std::nullopt,
                                 std::make_shared<vl::detail::MethodBinderImpl<T, Method>>(method), key});
        return data_.methods.back();
    }

    vl::detail::BindTableData& data_;
};

// Registration naming the member once: the text of the member is its name in messages.
#define VL_BIND_PATH(table, member, ...)                                                                \
    (table).Path(#member, &std::remove_reference_t<decltype(table)>::Module::member, BindUIPath(__VA_ARGS__))
#define VL_BIND_BUTTON(table, method, ...)                                                                \
    (table).Button(#method, &std::remove_reference_t<decltype(table)>::Module::method, BindUIButton(__VA_ARGS__))
#define VL_BIND_EVENT(table, method, code) \
    (table).Event(#method, &std::remove_reference_t<decltype(table)>::Module::method, BindUIEvent(code))
