#pragma once

#include <cstdlib>
#include <memory>

namespace kelto {

// xcb hands out replies, events and errors allocated with malloc.
template <class T>
struct XcbFree {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, XcbFree<T>>;

}  // namespace kelto
