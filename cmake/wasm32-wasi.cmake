# SPDX-License-Identifier: MIT
# WebAssembly (wasm32-wasi) with Debian's packages: clang 14, lld, wasi-libc,
# libc++-dev-wasm32 and libclang-rt-dev-wasm32. Debian's clang searches /usr/include after
# the WASI headers, so glibc's headers would leak in: the standard include paths are given
# by hand.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(WASI_TRIPLE wasm32-wasi)
find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${WASI_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${WASI_TRIPLE})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)


set(WASI_CXX_INCLUDE /usr/lib/llvm-14/include/wasm32-wasi/c++/v1)
set(WASI_C_INCLUDE /usr/include/wasm32-wasi)
set(WASI_LIB /usr/lib/wasm32-wasi)
set(WASI_BUILTINS /usr/lib/llvm-14/lib/clang/14.0.6/lib/wasi)
set(CMAKE_C_FLAGS_INIT "--sysroot=/usr -nostdlibinc -isystem ${WASI_C_INCLUDE}")
set(CMAKE_CXX_FLAGS_INIT
    "--sysroot=/usr -nostdlibinc -isystem ${WASI_CXX_INCLUDE} -isystem ${WASI_C_INCLUDE} -fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${WASI_LIB} -resource-dir=${WASI_BUILTINS}/../..")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
