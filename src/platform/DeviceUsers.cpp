#include "platform/DeviceUsers.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The process number a /proc entry stands for, or 0 for an entry that is not a process.
pid_t ProcessOf(const char* name) {
  char* end = nullptr;
  const long pid = std::strtol(name, &end, 10);
  return (end != name && *end == '\0' && pid > 0) ? static_cast<pid_t>(pid) : 0;
}

bool ProcessHasDevice(pid_t pid, dev_t device) {
  char path[48];
  std::snprintf(path, sizeof path, "/proc/%ld/fd", static_cast<long>(pid));
  DIR* fds = opendir(path);
  if (!fds) return false;  // gone meanwhile, or not ours to read
  bool found = false;
  while (!found) {
    const dirent* e = readdir(fds);
    if (!e) break;
    if (e->d_name[0] == '.') continue;
    // Each entry leads to the open file itself. Cached attributes are enough for the type
    // and device number, and a file on a hung network or FUSE mount then cannot hold us up.
    struct statx sx {};
    if (statx(dirfd(fds), e->d_name, AT_STATX_DONT_SYNC, STATX_TYPE, &sx) != 0) continue;
    found = S_ISCHR(sx.stx_mode) && makedev(sx.stx_rdev_major, sx.stx_rdev_minor) == device;
  }
  closedir(fds);
  return found;
}

}  // namespace

bool DeviceOpenByOtherProcess(dev_t device) {
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  const pid_t self = getpid();
  bool found = false;
  while (!found) {
    const dirent* e = readdir(proc);
    if (!e) break;
    const pid_t pid = ProcessOf(e->d_name);
    if (pid != 0 && pid != self) found = ProcessHasDevice(pid, device);
  }
  closedir(proc);
  return found;
}
