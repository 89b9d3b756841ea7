#include "platform/render/gl/DriverHeap.h"

#include <cstdlib>  // brings the C library's own macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace torvel {

void keepHeapForDriver()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kDriverHeapSlack));
#endif
}

} // namespace torvel
