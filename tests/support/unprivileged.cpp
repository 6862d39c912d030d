/*
 * Drops root for nobody, groups first, since after setresuid the process could no longer change
 * them.
 */
#include "unprivileged.h"

#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t NOBODY = 65534;

}  // namespace

bool LeaveRootOverride()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setresgid(NOBODY, NOBODY, NOBODY) == 0 &&
           setresuid(NOBODY, NOBODY, NOBODY) == 0;
}
