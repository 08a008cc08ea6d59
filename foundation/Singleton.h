// Base of an app-wide component of which only the first instance lives: it survives scene
// changes, and every later one destroys its own object while it is created.
#pragma once
#include "engine/Node.h"

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        T* t = instance_.get();
        return t && !t->destroyed() ? t : nullptr;
    }
    static void Instance(T* value) { instance_ = value ? eng::HandleOf(value) : eng::Handle<T>(); }

protected:
    // Subclasses that override Awake call this first.
    void Awake() override {
        if (!Instance()) {
            instance_ = eng::HandleOf(static_cast<T*>(this));
            node()->DontDestroyOnLoad();
            OnInit();
        } else if (Instance() != this) {
            node()->Destroy();
        }
    }
    virtual void OnInit() {}

private:
    static inline eng::Handle<T> instance_;
};
