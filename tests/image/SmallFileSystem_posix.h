#pragma once
// A small tmpfs mounted over a folder for the life of the object, to make
// writes fail for want of space, or fail to start on a read-only mount.

#include <sys/mount.h>

#include <filesystem>

// A small tmpfs over a folder, for as long as this object lives. Mounting
// needs the privilege to do so; without it the tests that need one skip.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path &at, const char *options) : path(at) {
    std::filesystem::create_directory(path);
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0;
  }
  ~SmallFileSystem() {
    if (mounted) umount2(path.c_str(), MNT_DETACH);
  }
  bool Remount(unsigned long flags, const char *options) {
    return mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | flags, options) == 0;
  }
  std::filesystem::path path;
  bool mounted = false;
};
