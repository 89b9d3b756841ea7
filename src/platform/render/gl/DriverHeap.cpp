#include "platform/render/gl/DriverHeap.h"

#include <cstdlib>  // brings the C library's own macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace torvel {

void keepHeapForDriver()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kDriverBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kDriverHeapSlack);
#endif
}

} // namespace torvel
