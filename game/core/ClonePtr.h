// An owning pointer that copies what it points to, so records holding polymorphic
// parts (a level's tiles) copy as values: a copy never shares state with its source.
// T must offer `std::unique_ptr<T> Clone() const`.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>

namespace Korvane::Game::Common {

template <class T>
class ClonePtr {
public:
    ClonePtr() = default;
    ClonePtr(std::nullptr_t) {}
    explicit ClonePtr(std::unique_ptr<T> p) : p_(std::move(p)) {}
    template <class U>
    ClonePtr(std::unique_ptr<U> p) : p_(std::move(p)) {}

    ClonePtr(const ClonePtr& other) : p_(other.p_ ? other.p_->Clone() : nullptr) {}
    ClonePtr(ClonePtr&&) noexcept = default;
    ClonePtr& operator=(const ClonePtr& other) {
        if (this != &other) p_ = other.p_ ? other.p_->Clone() : nullptr;
        return *this;
    }
    ClonePtr& operator=(ClonePtr&&) noexcept = default;
    ~ClonePtr() = default;

    T* get() const { return p_.get(); }
    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return static_cast<bool>(p_); }
    friend bool operator==(const ClonePtr& a, std::nullptr_t) { return !a.p_; }

private:
    std::unique_ptr<T> p_;
};

}  // namespace Korvane::Game::Common
