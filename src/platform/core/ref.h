#pragma once
// Lifetimes. The scene owns its objects and components, a bundle owns its assets; everyone else
// holds a Ref<T>, which tests false once its target is gone and throws MissingReference when
// dereferenced then. A Ref is for the main thread; testing it elsewhere is safe but racy.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace lark {

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Anything a Ref can point to. Not copyable: identity matters.
class Trackable {
public:
    struct Life {
        std::atomic<bool> alive{true};
    };

    Trackable() : life_(std::make_shared<Life>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }

    const std::shared_ptr<Life>& LifeToken() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.Get()), life_(other.Life()) {}

    bool Alive() const { return life_ && life_->alive.load(std::memory_order_acquire); }
    explicit operator bool() const { return Alive(); }

    // Null when the target is gone; never throws.
    T* Get() const { return Alive() ? target_ : nullptr; }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    void Reset() {
        target_ = nullptr;
        life_.reset();
    }
    const std::shared_ptr<Trackable::Life>& Life() const { return life_; }

    // Two Refs are equal when they were made from the same target, alive or not.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.target_ == b.target_ && a.life_ == b.life_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }

private:
    T* Checked() const {
        if (!Alive()) {
            throw MissingReference(target_ == nullptr && !life_
                                       ? "an empty reference was dereferenced"
                                       : "the object behind this reference was destroyed");
        }
        return target_;
    }

    T* target_ = nullptr;
    std::shared_ptr<Trackable::Life> life_;
};

template <class T>
Ref<T> RefTo(T* target) {
    return Ref<T>(target);
}

// Downcast; empty when the target is gone or not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace lark
