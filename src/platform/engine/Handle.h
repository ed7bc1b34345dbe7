#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

// A weak reference to an object or component: it reads as empty once its target has been
// destroyed (at the end of the frame in which Destroy was called). Every reference that may
// outlive its target is one of these, including the static `Instance` of single-instance components.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            life_ = target->lifeToken();
            ptr_ = target;
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Handle(); }

    // A handle to another type of the same target (a component by its derived type).
    template <class U>
    Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::weak_ptr<const void> life_;
    T* ptr_ = nullptr;
};
