#include "scratch_disk.h"

#include <sys/mount.h>

namespace testing_support {

bool ScratchDisk::Mount(unsigned long flags, std::size_t kib) {
  const char* source = "qorpaper-scratch";
  const std::string size = "size=" + std::to_string(kib) + "k";
  if (::mount(source, dir_.root().c_str(), "tmpfs", flags, size.c_str()) != 0) return false;
  mounted_ = true;
  return true;
}

std::unique_ptr<ScratchDisk> ScratchDisk::MountSmall() {
  std::unique_ptr<ScratchDisk> disk(new ScratchDisk);
  if (!disk->Mount(0, 8)) return nullptr;
  return disk;
}

std::unique_ptr<ScratchDisk> ScratchDisk::MountReadOnly(const std::string& name, const Bytes& content) {
  const std::size_t kib = 8 + content.size() / 1024;
  std::unique_ptr<ScratchDisk> disk(new ScratchDisk);
  if (!disk->Mount(0, kib)) return nullptr;
  WriteFileBytes(disk->Path(name), content);
  if (!disk->Mount(MS_REMOUNT | MS_RDONLY, kib)) return nullptr;
  return disk;
}

ScratchDisk::~ScratchDisk() {
  if (mounted_) ::umount2(dir_.root().c_str(), MNT_DETACH);
}

}  // namespace testing_support
