#pragma once
// Callbacks with an identity. Keyed events and the back-key stack tell listeners apart by the
// method they run, not by the callable: the full name of the declaring type and the method name.
//
//   BackButton::Push(LARK_METHOD(this, MenuManager, OnClickClose));
//   onTap.AddListener(lark::Inline([] { ... }));   // identity: the place it is written
//
// A method bound to a Trackable owner holds a Ref to it: calling it once the owner is gone throws
// MissingReference instead of touching freed memory.
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace lark {

// The full, namespace-qualified name of T, e.g. "lark::stage::MenuManager".
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto start = function.find(marker) + marker.size();
    constexpr auto end = function.find_first_of("];", start);
    return function.substr(start, end - start);
}

struct MethodId {
    std::string typeName;  // full name of the declaring type
    std::string method;    // the method's name

    // "lark::stage::MenuManager.OnClickClose"
    std::string Key() const { return typeName + "." + method; }
    bool Empty() const { return typeName.empty() && method.empty(); }
    friend bool operator==(const MethodId&, const MethodId&) = default;
};

template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(MethodId id, std::function<void(Args...)> call, std::function<bool()> alive = {})
        : id_(std::move(id)), call_(std::move(call)), alive_(std::move(alive)) {}

    const MethodId& Id() const { return id_; }
    std::string Key() const { return id_.Key(); }
    explicit operator bool() const { return static_cast<bool>(call_); }
    // False once the bound owner is gone.
    bool Alive() const { return call_ && (!alive_ || alive_()); }

    // Throws MissingReference when the owner is gone.
    void operator()(Args... args) const {
        if (!call_) {
            throw MissingReference("an empty callback was called");
        }
        call_(std::forward<Args>(args)...);
    }

private:
    MethodId id_;
    std::function<void(Args...)> call_;
    std::function<bool()> alive_;
};

namespace methods {
// Calls the named method on target when target is of the declaring type; false otherwise.
using Invoker = bool (*)(Trackable& target);
// Every method without arguments that was ever bound with LARK_METHOD is known by its key, so that
// a handler whose owner was replaced can reach the live component of the same type instead.
void Register(const std::string& key, Invoker invoker);
Invoker Find(const std::string& key);
}  // namespace methods

namespace detail {

template <class F>
struct MemberTraits;
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Callback = lark::Callback<A...>;
    template <auto M, class Owner>
    static Callback Bind(Owner* owner, MethodId id) {
        if constexpr (std::is_base_of_v<Trackable, Owner>) {
            if constexpr (sizeof...(A) == 0 && std::is_base_of_v<Trackable, C>) {
                methods::Register(id.Key(), [](Trackable& target) {
                    auto* typed = dynamic_cast<C*>(&target);
                    if (typed == nullptr) {
                        return false;
                    }
                    (typed->*M)();
                    return true;
                });
            }
            Ref<Owner> ref(owner);
            return Callback(
                std::move(id), [ref](A... args) { ((*ref).*M)(std::forward<A>(args)...); },
                [ref] { return ref.Alive(); });
        } else {
            return Callback(std::move(id), [owner](A... args) { (owner->*M)(std::forward<A>(args)...); });
        }
    }
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};

}  // namespace detail

template <auto M, class Owner>
auto MakeMethod(Owner* owner, std::string_view methodName) {
    using Traits = detail::MemberTraits<decltype(M)>;
    return Traits::template Bind<M>(
        owner, MethodId{std::string(TypeName<typename Traits::Class>()), std::string(methodName)});
}

// A static or free function, named by the type it belongs to.
template <class Type, class... Args, class F>
Callback<Args...> MakeStatic(F&& function, std::string_view methodName) {
    return Callback<Args...>(MethodId{std::string(TypeName<Type>()), std::string(methodName)},
                             std::forward<F>(function));
}

// An inline listener: its identity is the place where it is written.
template <class... Args, class F>
Callback<Args...> Inline(F&& function, std::source_location where = std::source_location::current()) {
    std::string_view file = where.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    return Callback<Args...>(MethodId{std::string(file) + ":" + std::to_string(where.line()), "<inline>"},
                             std::forward<F>(function));
}

}  // namespace lark

#define LARK_METHOD(owner, Type, Name) ::lark::MakeMethod<&Type::Name>(owner, #Name)
