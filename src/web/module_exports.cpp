// SPDX-License-Identifier: MIT
// What every game module of the page exports beside its entry: the buffer where asyncify
// keeps a stopped module's stack, and the state dump the tests read.
#include "headless/state_dump.h"

#include <cstdio>

#define ZT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

alignas(16) unsigned char asyncStack[64 * 1024];

} // namespace

ZT_EXPORT(zt_async_buffer) void* AsyncBuffer() {
    return asyncStack;
}
ZT_EXPORT(zt_async_buffer_size) int AsyncBufferSize() {
    return (int)sizeof asyncStack;
}

// The game state as the runner's --dump writes it, into /dump.json.
ZT_EXPORT(zt_dump) int Dump() {
    FILE* f = fopen("/dump.json", "w");
    if (!f) return -1;
    WriteStateJson(f);
    return fclose(f) == 0 ? 0 : -1;
}
