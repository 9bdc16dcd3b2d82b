#pragma once
// A small tmpfs of our own, to fill up part-way or to make read-only. Needs
// a mount namespace where mounting is allowed (root, or `unshare -rm`);
// Mount gives nothing where it is not, and the test skips.
#include <memory>
#include <string>

#include "temp_dir.h"

namespace testing_support {

class ScratchDisk {
 public:
  // 8 KiB, writable.
  static std::unique_ptr<ScratchDisk> MountSmall();
  // Read-only, holding one file `name` with `content`, made before the
  // disk turned read-only; large enough for it.
  static std::unique_ptr<ScratchDisk> MountReadOnly(const std::string& name, const Bytes& content);
  ~ScratchDisk();

  std::string Path(const std::string& name) const { return dir_.Path(name); }

 private:
  ScratchDisk() = default;
  bool Mount(unsigned long flags, std::size_t kib);

  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace testing_support
