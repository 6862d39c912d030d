#pragma once
// DynArray: the engine's growable array for plain element types (pointers and
// small integers). One heap buffer that grows to capacity * 2 + 6 when full;
// every index and removal is checked with an assertion. Elements are copied
// bitwise; the array owns its buffer, not what pointer elements point to.

#include "fatalerror.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
class DynArray {
    static_assert(std::is_trivially_copyable_v<T>, "DynArray holds plain element types only");

public:
    DynArray() = default;
    // n elements in use, not initialised.
    explicit DynArray(uint32_t n) : x(n ? new T[n] : nullptr), Size(n), Capacity(n) {}
    DynArray(const DynArray& other) { *this = other; }
    ~DynArray() { Clear(true); }

    uint32_t GetNum() const { return Size; }
    uint32_t GetCapacity() const { return Capacity; }

    void Fill(T value)
    {
        for (uint32_t i = 0; i < Size; ++i)
            x[i] = value;
    }

    // Size 0; with release, the buffer is given back as well.
    void Clear(bool release)
    {
        Size = 0;
        if (release && Capacity > 0) {
            delete[] x;
            x = nullptr;
            Capacity = 0;
        }
    }

    T* Begin() { return x; }
    T* End() { return x + Size; }
    const T* Begin() const { return x; }
    const T* End() const { return x + Size; }

    void Add(T value)
    {
        if (Size >= Capacity) {
            uint32_t capacity = Capacity * 2 + 6;
            T* buffer = new T[capacity];
            if (Size > 0)
                std::memcpy(buffer, x, Size * sizeof(T));
            if (Capacity > 0)
                delete[] x;
            x = buffer;
            Capacity = capacity;
        }
        x[Size++] = value;
    }

    // The removed element stays in the buffer until the next Add.
    void RemoveLast()
    {
        // clang-format off: the report shows the condition as written
        BKASSERT(Size>0);
        // clang-format on
        if (Size > 0)
            --Size;
    }

    // Any integer index (an exact match, so the pointer conversion below never
    // competes with it); it must be below Size.
    template <class I, class = std::enable_if_t<std::is_integral_v<I>>>
    T& operator[](I index)
    {
        unsigned n = static_cast<unsigned>(index);
        // clang-format off: the report shows the condition as written
        BKASSERT(n<Size);
        // clang-format on
        return x[n];
    }
    template <class I, class = std::enable_if_t<std::is_integral_v<I>>>
    const T& operator[](I index) const
    {
        unsigned n = static_cast<unsigned>(index);
        // clang-format off: the report shows the condition as written
        BKASSERT(n<Size);
        // clang-format on
        return x[n];
    }

    // Exactly the other's elements in a new buffer of their count. Assigning
    // an array to itself leaves it as it is.
    DynArray& operator=(const DynArray& other)
    {
        if (this == &other)
            return *this;
        Clear(true);
        Size = Capacity = other.Size;
        if (Size > 0) {
            x = new T[Size];
            std::memcpy(x, other.x, Size * sizeof(T));
        }
        return *this;
    }

    T& operator*()
    {
        BKASSERT(x);
        return *x;
    }

    // No element type has members: always a fatal error.
    T* operator->()
    {
        ErrorMessage("wrong usage of -> operator", BKSourceName(__FILE__), __LINE__);
        return x;
    }

    operator T*()
    {
        BKASSERT(x);
        return x;
    }

private:
    T* x = nullptr;
    uint32_t Size = 0;
    uint32_t Capacity = 0;
};
