#include "sndfile_library.h"

#include <dlfcn.h>

#include <string>

#include "cassette_failure.h"

namespace cassette {

namespace {

constexpr const char* kLibrary = "libsndfile.so.1";

template <typename Call>
void Look(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  if (call == nullptr) {
    throw CassetteFailure(std::string("the sound file library ") + kLibrary + " has no " + name);
  }
}

SndfileCalls Load() {
  // Never closed: the calls are used until the program ends.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw CassetteFailure(std::string("cannot load the sound file library ") + kLibrary + " (" +
                          dlerror() + "); install the package libsndfile1");
  }
  SndfileCalls calls{};
  Look(library, "sf_open", calls.open);
  Look(library, "sf_open_fd", calls.open_fd);
  Look(library, "sf_close", calls.close);
  Look(library, "sf_command", calls.command);
  Look(library, "sf_error", calls.error);
  Look(library, "sf_strerror", calls.strerror);
  Look(library, "sf_readf_float", calls.readf_float);
  Look(library, "sf_write_short", calls.write_short);
  return calls;
}

}  // namespace

const SndfileCalls& Sndfile() {
  static const SndfileCalls calls = Load();
  return calls;
}

}  // namespace cassette
