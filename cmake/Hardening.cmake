# Debian's hardening flags (as dpkg-buildflags gives them) for every target of
# a build that can be shipped, so each program and the libraries linked into
# it get them without a line of its own:
#   -D_FORTIFY_SOURCE=2            only where the build type optimises: glibc
#                                  checks nothing (and warns) at -O0
#   -fstack-protector-strong, -fstack-clash-protection, -fcf-protection
#   -Wformat -Werror=format-security
#   PIE, -Wl,-z,relro,-z,now
# (on Windows: ASLR, DEP and the format checks only, see below)
# A flag the compiler does not know for this target (-fcf-protection is x86
# only) is left out rather than failing the build.
# The sanitizer and fuzz builds keep their own flags: they are never shipped
# and the runtimes bring their own checks.
option(QOR_HARDEN "Build with Debian's hardening flags" ON)

# The build types that optimise, and so are fortified: a generator
# expression, true for those. The package tests ask for fortified programs
# only there.
set(QOR_OPTIMISED_BUILD "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

if(NOT QOR_HARDEN OR QOR_SANITIZE OR QOR_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

# Windows: mingw's stack protector and fortified calls come from libssp, one
# more DLL to ship, and PE has no RELRO; its own protections are asked for.
if(WIN32)
  add_compile_options(-Wformat -Werror=format-security)
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# -Werror=format-security means nothing without -Wformat: checked together.
foreach(flags -fstack-protector-strong -fstack-clash-protection -fcf-protection
              "-Wformat -Werror=format-security")
  string(MAKE_C_IDENTIFIER "QOR_HAS ${flags}" known)
  check_cxx_compiler_flag("${flags}" ${known})
  if(${known})
    separate_arguments(flags UNIX_COMMAND "${flags}")
    add_compile_options(${flags})
  endif()
endforeach()

add_compile_options($<${QOR_OPTIMISED_BUILD}:-D_FORTIFY_SOURCE=2>)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_link_options(LINKER:-z,relro LINKER:-z,now)
