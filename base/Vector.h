#pragma once

#include "base/AObject.h"

#include <cstddef>
#include <vector>

namespace zav {

// The editor's growable array of pointers. When the owns-elements flag is set the
// vector deletes what it removes or clears, and what it still holds when destroyed;
// otherwise it only forgets the pointers. Listener lists are non-owning, registries
// of records are owning.
//
// Contract: indexes are 0-based; reading at or past the count yields nullptr;
// inserting past the count appends; removing past the count does nothing.
template <typename T>
class Vector : public AObject {
public:
    explicit Vector(bool ownsElements = false) : owns_(ownsElements) {}
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    ~Vector() override { clear(); }

    bool ownsElements() const { return owns_; }
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t capacity() const { return items_.capacity(); }

    void append(T* element) { items_.push_back(element); }

    void insertAt(std::size_t index, T* element)
    {
        if (index >= items_.size())
            items_.push_back(element);
        else
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), element);
    }

    T* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

    // Removes the element at index; deletes it when the vector owns its elements.
    void removeAt(std::size_t index)
    {
        if (index >= items_.size())
            return;
        T* element = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        if (owns_)
            delete element;
    }

    // Removes the first occurrence of this very element (pointer identity).
    bool remove(const T* element)
    {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == element) {
                removeAt(i);
                return true;
            }
        }
        return false;
    }

    // Index of the first element equal to value by T's equality, or -1.
    long find(const T& value) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] && *items_[i] == value)
                return static_cast<long>(i);
        }
        return -1;
    }

    void clear()
    {
        if (owns_) {
            // Detach first: a destructor that looks back into this vector sees it empty.
            std::vector<T*> doomed;
            doomed.swap(items_);
            for (T* element : doomed)
                delete element;
        }
        items_.clear();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
    bool owns_;
};

}  // namespace zav
