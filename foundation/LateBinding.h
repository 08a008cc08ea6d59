// A call another part of the game binds after this one is built (a handler a scene installs, a
// completion a caller hands over). Unbound, a call logs an error naming the binding, once per
// name, and answers the result type's default: a missing wiring shows in the log, never silently.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace LateBindings {
// Logs "[Binding] NAME is not bound" the first time NAME is called unbound.
void Unbound(const char* name);
// The names called unbound so far (the scene-builder test reads them).
const std::vector<std::string>& UnboundSoFar();
void ResetForTests();
}  // namespace LateBindings

template <class Sig>
class LateBinding;

template <class R, class... A>
class LateBinding<R(A...)> {
public:
    explicit LateBinding(const char* name) : name_(name) {}
    LateBinding& operator=(std::function<R(A...)> f) {
        f_ = std::move(f);
        return *this;
    }
    LateBinding& operator=(std::nullptr_t) {
        f_ = nullptr;
        return *this;
    }
    explicit operator bool() const { return bool(f_); }
    const char* name() const { return name_; }

    R operator()(A... a) const {
        if (f_) return f_(std::forward<A>(a)...);
        LateBindings::Unbound(name_);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    const char* name_;
    std::function<R(A...)> f_;
};
