#pragma once

#include "platform/platform.h"

// A copy of one box of the back buffer to the window, through Mesa's
// GLX_MESA_copy_sub_buffer: the back buffer is never swapped, so it keeps the
// picture last drawn and a box of it reaches the window exactly.
class SubBufferCopy {
public:
    // Looks for the extension on the current GLX context through SDL; false
    // (and nothing to copy with) where SDL draws through anything but GLX,
    // or the driver does not offer it.
    bool find();
    bool found() const { return copy != nullptr; }
    // Copies the box of the current drawable's back buffer to its window.
    void present(const PixelBox& box) const;

private:
    // glXCopySubBufferMESA, the display and the drawable, kept without the
    // X headers' types, which come with many macros.
    void (*copy)() = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
};
