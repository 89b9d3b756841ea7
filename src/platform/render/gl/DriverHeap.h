#pragma once
// How the C library keeps freed heap for the GL driver. Mesa's software
// renderer allocates its vertex buffers for each draw and frees them after;
// glibc would hand the top of the heap back to the system on every such free
// (and unmap larger blocks) and fault it in again, page by page, on the next
// draw, which with a crowd in view cost more than shading the crowd's
// vertices. Called once by the
// render service; a no-op where the C library is not glibc.
namespace torvel {

// Serves blocks up to kDriverBlockLimit from the heap rather than from fresh
// mappings, and keeps up to kDriverHeapSlack bytes of freed memory at the
// heap's top instead of returning it after every free. Setting either stops
// glibc from tuning them itself, so both are set.
void keepHeapForDriver();

inline constexpr int kDriverBlockLimit = 32 << 20;
inline constexpr int kDriverHeapSlack = 64 << 20;

} // namespace torvel
