#include "scratch_disk.h"

#include <sys/mount.h>

namespace faults {

bool ScratchDisk::Mount(unsigned long flags) {
  const char* source = "qorpaper-scratch";
  if (::mount(source, dir_.root().c_str(), "tmpfs", flags, "size=8k") != 0) return false;
  mounted_ = true;
  return true;
}

std::unique_ptr<ScratchDisk> ScratchDisk::MountSmall() {
  std::unique_ptr<ScratchDisk> disk(new ScratchDisk);
  if (!disk->Mount(0)) return nullptr;
  return disk;
}

std::unique_ptr<ScratchDisk> ScratchDisk::MountReadOnly(const std::string& name,
                                                        const std::string& content) {
  auto disk = MountSmall();
  if (!disk) return nullptr;
  testing_support::WriteFileBytes(disk->Path(name), testing_support::BytesOf(content));
  if (!disk->Mount(MS_REMOUNT | MS_RDONLY)) return nullptr;
  return disk;
}

ScratchDisk::~ScratchDisk() {
  if (mounted_) ::umount2(dir_.root().c_str(), MNT_DETACH);
}

}  // namespace faults
