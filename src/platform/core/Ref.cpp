/*
 * Ends the program through abort() after a message on standard error, so Ref's checked() never
 * returns null.
 */
#include "platform/core/Ref.h"

#include <cstdio>
#include <cstdlib>

namespace torvel {

void refDereferencedEmpty()
{
    std::fputs("torvel: a Ref was dereferenced while empty (its target was removed or never set); "
               "check it before use\n",
               stderr);
    std::abort();
}

} // namespace torvel
