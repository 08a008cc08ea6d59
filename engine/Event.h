// Static multicast events. A listener can be bound to an owner's lifetime: once the owner is
// gone the listener is dropped and never called.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    using Token = int;

    // Plain listener; remove it with Unsubscribe(token).
    Token Subscribe(Fn fn) { return Add(std::move(fn), {}, false); }
    // Listener tied to `owner` (any shared object, e.g. a component): dropped when it dies.
    Token Subscribe(std::weak_ptr<const void> owner, Fn fn) { return Add(std::move(fn), std::move(owner), true); }
    void Unsubscribe(Token token) {
        for (auto& l : listeners_)
            if (l.token == token) l.fn = nullptr;
        Compact();
    }
    // Removes every listener bound to `owner`.
    void UnsubscribeOwner(const std::weak_ptr<const void>& owner) {
        for (auto& l : listeners_)
            if (l.bound && !l.owner.owner_before(owner) && !owner.owner_before(l.owner)) l.fn = nullptr;
        Compact();
    }
    void Clear() { listeners_.clear(); }

    bool HasListeners() const {
        for (auto& l : listeners_)
            if (l.fn && (!l.bound || !l.owner.expired())) return true;
        return false;
    }

    // Calls the listeners present when raising started; ones removed meanwhile are skipped.
    void Raise(Args... args) {
        ++raising_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!listeners_[i].fn) continue;
            if (listeners_[i].bound && listeners_[i].owner.expired()) {
                listeners_[i].fn = nullptr;
                continue;
            }
            Fn fn = listeners_[i].fn;  // the listener may unsubscribe itself while running
            fn(args...);
        }
        --raising_;
        Compact();
    }

private:
    struct Listener {
        Token token;
        Fn fn;
        std::weak_ptr<const void> owner;
        bool bound;
    };
    Token Add(Fn fn, std::weak_ptr<const void> owner, bool bound) {
        Token t = ++next_;
        listeners_.push_back({t, std::move(fn), std::move(owner), bound});
        return t;
    }
    void Compact() {
        if (raising_) return;
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const Listener& l) { return !l.fn || (l.bound && l.owner.expired()); }),
                         listeners_.end());
    }
    std::vector<Listener> listeners_;
    Token next_ = 0;
    int raising_ = 0;
};

}  // namespace eng
