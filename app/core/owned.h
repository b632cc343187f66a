// One object of a kind that the program (or a test's fixture) owns and the
// rest of the game reaches through a global accessor. The owner holds the
// object in a COwned member, declared after what it depends on, so the
// language takes the objects apart in reverse order; while the member lives
// its object is registered in the kind's slot, and the accessor reads the
// slot. An accessor that must have its object stops the program with a line
// naming what was missing instead of reading freed or never-made memory.
#pragma once

#include <utility>

// Logs and prints "<what>: <problem>" and aborts.
[[noreturn]] void failOwnedObject(const char* what, const char* problem);

template <class T>
class CObjectSlot {
public:
    explicit constexpr CObjectSlot(const char* what) : m_what(what) {}
    CObjectSlot(const CObjectSlot&) = delete;
    CObjectSlot& operator=(const CObjectSlot&) = delete;

    // The registered object, or null when no owner holds one.
    T* find() const { return m_object; }
    // The registered object; fails loudly when there is none.
    T& get() const {
        if (m_object == nullptr) failOwnedObject(m_what, "used while no owner holds it");
        return *m_object;
    }

    // Two owners at once would leave one of them unreachable and the other
    // deregistered early; that is a fault in whoever made the second.
    void attach(T& object) {
        if (m_object != nullptr) failOwnedObject(m_what, "a second owner while the first still holds one");
        m_object = &object;
    }
    void detach(T& object) {
        if (m_object == &object) m_object = nullptr;
    }

private:
    const char* m_what;
    T* m_object = nullptr;
};

// Owns a T and keeps it registered in Slot() for as long as it lives.
template <class T, CObjectSlot<T>& (*Slot)()>
class COwned {
public:
    template <class... Args>
    explicit COwned(Args&&... args) : m_object(std::forward<Args>(args)...) {
        Slot().attach(m_object);
    }
    ~COwned() { Slot().detach(m_object); }
    COwned(const COwned&) = delete;
    COwned& operator=(const COwned&) = delete;

    T& operator*() { return m_object; }
    T* operator->() { return &m_object; }
    T& object() { return m_object; }

private:
    T m_object;
};
