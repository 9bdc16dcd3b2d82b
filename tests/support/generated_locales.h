#pragma once
// Real glibc locales made with localedef into a folder of the test's own,
// for LOCPATH: no root needed, and the machine's locales stay as they are.
#include <string>
#include <vector>

#include "temp_dir.h"

namespace testing_support {

class GeneratedLocales {
 public:
  // Each name, such as "cs_CZ", becomes the locale "cs_CZ.UTF-8". Throws
  // when one cannot be made.
  explicit GeneratedLocales(const std::vector<std::string>& names);

  const std::string& locpath() const { return locpath_; }

 private:
  TempDir dir_;
  std::string locpath_;
};

}  // namespace testing_support
