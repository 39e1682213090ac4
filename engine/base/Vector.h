#pragma once

#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace stage {

/// A vector of `Ref`-derived pointers that retains what it holds.
template <class T> class Vector {
    static_assert(std::is_pointer_v<T>, "Vector holds pointers to Ref-derived objects");

  public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& o) : items_(o.items_) { retainAll(); }
    Vector(Vector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            Vector copy(o);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            items_ = std::move(o.items_);
            o.items_.clear();
        }
        return *this;
    }

    /// Null (a failed `create()`, say) is refused with an error log rather than stored.
    void pushBack(T obj) {
        if (!obj) {
            logError("Vector::pushBack: null object ignored");
            return;
        }
        obj->retain();
        items_.push_back(obj);
    }
    /// `index` may be `size()` (append); null or a larger index is refused with an error log.
    void insert(std::size_t index, T obj) {
        if (!obj || index > items_.size()) {
            logError("Vector::insert: %s ignored", obj ? "index past the end" : "null object");
            return;
        }
        obj->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), obj);
    }
    /// Removes the first occurrence; returns whether it was there.
    bool eraseObject(T obj) {
        auto it = std::find(items_.begin(), items_.end(), obj);
        if (it == items_.end()) return false;
        items_.erase(it);
        obj->release();
        return true;
    }
    /// An index past the end is refused with an error log.
    void erase(std::size_t index) {
        if (index >= items_.size()) {
            logError("Vector::erase: index %zu past the end (size %zu)", index, items_.size());
            return;
        }
        T obj = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        obj->release();
    }
    void clear() {
        std::vector<T> old;
        old.swap(items_);
        for (T obj : old) obj->release();
    }
    void swap(Vector& o) noexcept { items_.swap(o.items_); }

    T at(std::size_t i) const { return items_.at(i); }
    T operator[](std::size_t i) const { return items_[i]; }
    /// Null when empty.
    T front() const { return items_.empty() ? nullptr : items_.front(); }
    T back() const { return items_.empty() ? nullptr : items_.back(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(T obj) const { return std::find(items_.begin(), items_.end(), obj) != items_.end(); }
    long getIndex(T obj) const {
        auto it = std::find(items_.begin(), items_.end(), obj);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<T>& raw() const { return items_; }

  private:
    void retainAll() {
        for (T obj : items_) obj->retain();
    }
    std::vector<T> items_;
};

} // namespace stage
