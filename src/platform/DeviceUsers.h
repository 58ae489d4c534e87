#pragma once
#include <sys/types.h>

// True when a process other than this one has the character device `device` (a device number,
// st_rdev) open, under whatever name. The kernel lists every process's open files under
// /proc/<pid>/fd; processes whose list this program may not read (other users', without
// privilege) are skipped.
bool DeviceOpenByOtherProcess(dev_t device);
