#pragma once
// The one handle of the render driver's interface object. Every use goes
// through the accessor, which asserts that the driver is bound; it is set once,
// by the binding, and never cleared (the library stays loaded until the
// process ends).

#include "fatalerror.h"
#include "rendrv/rendrvinterface.h"

template <class T>
class DriverHandle {
public:
    T* operator->() const { return Get(); }
    T* Get() const
    {
        if (!x)
            AssertFailed("x", BKSourceName(__FILE__), __LINE__);
        return x;
    }
    // Whether the handle is set, without asserting.
    bool IsSet() const { return x != nullptr; }
    void Set(T* object)
    {
        if (x != nullptr)
            AssertFailed("x==0", BKSourceName(__FILE__), __LINE__);
        x = object;
    }

private:
    T* x = nullptr;
};

// The render driver's interface object; set by LoadRenderDriver.
extern DriverHandle<RenderDriverInterface> RenderDriver;
