# QOR_SANITIZE: AddressSanitizer and UBSan for every target, compile and link,
# so the whole suite can run once more under them. UBSan findings abort, so a
# test cannot pass over one.
# QOR_FUZZ: the libFuzzer targets in fuzz/ (clang only; libFuzzer ships with
# clang's runtime, not with gcc).
option(QOR_SANITIZE "Build everything with -fsanitize=address,undefined" OFF)
option(QOR_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QOR_SANITIZE)
  set(QOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                          -fno-sanitize-recover=undefined)
  add_compile_options(${QOR_SANITIZER_FLAGS})
  add_link_options(${QOR_SANITIZER_FLAGS})
endif()

if(QOR_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QOR_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

# Coverage feedback for libFuzzer in all of our code, not only in the fuzz
# targets' own files; the targets themselves link -fsanitize=fuzzer.
if(QOR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
