// Ref: intrusive reference counting for engine objects.
//
// Owner rule: a new object is created with one reference that belongs to the
// autorelease pool, which drops it at the end of the frame (Director::tick)
// unless something retained it. Parents hold references to their children,
// RefList holds references to its elements, the action manager to running
// actions and their targets. Anything else that keeps a raw pointer must
// either retain it or clear the pointer when the object goes (see Node's
// exit hooks); nothing else owns.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    // Hands the caller's reference to the pool: dropped at the next drain.
    Ref* autorelease();
    int referenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    int refCount_ = 1;
};

// Objects whose reference moves to the pool; drained once a frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* r) { objects_.push_back(r); }
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Holding pointer: retains while it holds.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }

private:
    T* p_ = nullptr;
};

// An ordered list that retains its elements (the race's object arrays).
template <class T>
class RefList {
public:
    RefList() = default;
    RefList(const RefList&) = delete;
    RefList& operator=(const RefList&) = delete;
    ~RefList() { clear(); }

    void add(T* p) { if (p) { p->retain(); items_.push_back(p); } }
    // Removes the first occurrence; absent objects are ignored.
    void remove(T* p) {
        auto it = std::find(items_.begin(), items_.end(), p);
        if (it == items_.end()) return;
        items_.erase(it);
        p->release();
    }
    void removeAt(size_t i) {
        T* p = items_[i];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        p->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* p : old) p->release();
    }
    bool contains(const T* p) const { return std::find(items_.begin(), items_.end(), p) != items_.end(); }
    size_t size() const { return items_.size(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    T* at(size_t i) const { return items_[i]; }
    T* operator[](size_t i) const { return items_[i]; }
    // A copy that retains nothing: for loops whose body may change the list.
    std::vector<T*> snapshot() const { return items_; }
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
