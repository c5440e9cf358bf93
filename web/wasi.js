// SPDX-License-Identifier: MIT
// A small WASI (preview 1) for the game's WebAssembly modules: arguments, a clock, random
// numbers, stdout and stderr, and files held in memory under one root folder ("/"), which
// the page fills before the module starts and reads back after.

const ERRNO = { SUCCESS: 0, BADF: 8, EXIST: 20, INVAL: 28, ISDIR: 31, NOENT: 44, NOSYS: 52,
                NOTDIR: 54, NOTEMPTY: 55 };
const FILETYPE = { CHARACTER_DEVICE: 2, DIRECTORY: 3, REGULAR_FILE: 4 };
const OFLAGS = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
const FDFLAGS_APPEND = 1;

export class ProcExit extends Error {
  constructor(code) { super(`exit ${code}`); this.code = code; }
}

// Files by path without a leading slash ("media/title.png"); folders are implied by the
// files in them and by `folders`. `watcher`, when set, hears of every file the module has
// finished changing: changed(path, bytes) when a file written is closed or renamed into
// place, removed(path) when one goes.
export class MemoryFiles {
  constructor() { this.files = new Map(); this.folders = new Set(['']); this.watcher = null; }
  write(path, bytes) {
    path = normalise(path);
    this.files.set(path, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    for (let p = parent(path); !this.folders.has(p); p = parent(p)) this.folders.add(p);
  }
  read(path) { return this.files.get(normalise(path)); }
  isFolder(path) { return this.folders.has(normalise(path)); }
  list(folder) {
    folder = normalise(folder);
    const prefix = folder ? folder + '/' : '';
    const names = new Map();
    const take = (p, type) => {
      if (!p.startsWith(prefix) || p === folder) return;
      const rest = p.slice(prefix.length);
      if (!rest) return;
      const name = rest.split('/')[0];
      names.set(name, rest.includes('/') ? FILETYPE.DIRECTORY : type);
    };
    for (const p of this.files.keys()) take(p, FILETYPE.REGULAR_FILE);
    for (const p of this.folders) take(p, FILETYPE.DIRECTORY);
    return [...names.entries()];
  }
}

function normalise(path) {
  const out = [];
  for (const part of path.split('/')) {
    if (!part || part === '.') continue;
    if (part === '..') out.pop(); else out.push(part);
  }
  return out.join('/');
}

function parent(path) {
  const i = path.lastIndexOf('/');
  return i < 0 ? '' : path.slice(0, i);
}

export class Wasi {
  // args: the program's arguments, argv[0] first; files: a MemoryFiles; now: the clock in
  // nanoseconds as a BigInt, and wall the date (nanoseconds since 1970); out and err: called
  // with each chunk of text written.
  constructor({ args = ['program'], env = [], files = new MemoryFiles(), now, wall, out, err } = {}) {
    this.args = args;
    this.env = env;
    this.files = files;
    this.now = now || (() => BigInt(Math.round(performance.now() * 1e6)));
    this.wall = wall || (() => BigInt(Date.now()) * 1000000n);
    this.out = out || (() => {});
    this.err = err || (() => {});
    this.decoder = new TextDecoder();
    this.fds = new Map([[0, { kind: 'stdin' }], [1, { kind: 'stdout' }], [2, { kind: 'stderr' }],
                        [3, { kind: 'dir', path: '', preopen: '/' }]]);
    this.nextFd = 4;
    this.memory = null;
  }

  bind(instance) { this.memory = instance.exports.memory; }

  // Runs a command module's _start; the exit code.
  start(instance) {
    this.bind(instance);
    try {
      instance.exports._start();
      return 0;
    } catch (e) {
      if (e instanceof ProcExit) return e.code;
      throw e;
    }
  }

  view() { return new DataView(this.memory.buffer); }
  bytes() { return new Uint8Array(this.memory.buffer); }
  string(ptr, len) { return this.decoder.decode(this.bytes().subarray(ptr, ptr + len)); }

  writeStrings(list, ptrs, buf) {
    const v = this.view(), b = this.bytes(), enc = new TextEncoder();
    for (const s of list) {
      v.setUint32(ptrs, buf, true);
      ptrs += 4;
      const e = enc.encode(s + '\0');
      b.set(e, buf);
      buf += e.length;
    }
    return ERRNO.SUCCESS;
  }
  sizes(list, countPtr, sizePtr) {
    const v = this.view(), enc = new TextEncoder();
    v.setUint32(countPtr, list.length, true);
    v.setUint32(sizePtr, list.reduce((n, s) => n + enc.encode(s).length + 1, 0), true);
    return ERRNO.SUCCESS;
  }

  resolve(dirFd, ptr, len) {
    const dir = this.fds.get(dirFd);
    if (!dir || dir.kind !== 'dir') return null;
    const path = this.string(ptr, len);
    return normalise(path.startsWith('/') ? path : (dir.path ? dir.path + '/' : '') + path);
  }

  filestat(ptr, type, size) {
    const v = this.view();
    for (let i = 0; i < 64; i += 8) v.setBigUint64(ptr + i, 0n, true);
    v.setUint8(ptr + 16, type);
    v.setBigUint64(ptr + 24, 1n, true);
    v.setBigUint64(ptr + 32, BigInt(size), true);
  }

  imports() {
    const w = this;
    const io = (fd) => w.fds.get(fd);
    const calls = {
      args_get: (argv, buf) => w.writeStrings(w.args, argv, buf),
      args_sizes_get: (c, s) => w.sizes(w.args, c, s),
      environ_get: (env, buf) => w.writeStrings(w.env, env, buf),
      environ_sizes_get: (c, s) => w.sizes(w.env, c, s),
      clock_res_get: (id, ptr) => { w.view().setBigUint64(ptr, 1000n, true); return 0; },
      clock_time_get: (id, precision, ptr) => {
        const t = id === 0 ? w.wall() : w.now();
        w.view().setBigUint64(ptr, t, true);
        return ERRNO.SUCCESS;
      },
      random_get: (ptr, len) => {
        for (let at = 0; at < len; at += 65536)
          crypto.getRandomValues(w.bytes().subarray(ptr + at, ptr + Math.min(len, at + 65536)));
        return ERRNO.SUCCESS;
      },
      proc_exit: (code) => { throw new ProcExit(code); },
      sched_yield: () => ERRNO.SUCCESS,
      poll_oneoff: (inPtr, outPtr, n, countPtr) => {
        // Sleeps return at once: the game's waits go through the page's own imports.
        const v = w.view();
        for (let i = 0; i < n; ++i) {
          v.setBigUint64(outPtr + i * 32, v.getBigUint64(inPtr + i * 48, true), true);
          v.setUint16(outPtr + i * 32 + 8, 0, true);
          v.setUint8(outPtr + i * 32 + 10, v.getUint8(inPtr + i * 48 + 8));
        }
        v.setUint32(countPtr, n, true);
        return ERRNO.SUCCESS;
      },
      fd_prestat_get: (fd, ptr) => {
        const f = io(fd);
        if (!f || !f.preopen) return ERRNO.BADF;
        w.view().setUint8(ptr, 0);
        w.view().setUint32(ptr + 4, new TextEncoder().encode(f.preopen).length, true);
        return ERRNO.SUCCESS;
      },
      fd_prestat_dir_name: (fd, ptr, len) => {
        const f = io(fd);
        if (!f || !f.preopen) return ERRNO.BADF;
        w.bytes().set(new TextEncoder().encode(f.preopen).subarray(0, len), ptr);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_get: (fd, ptr) => {
        const f = io(fd);
        if (!f) return ERRNO.BADF;
        const v = w.view();
        const type = f.kind === 'dir' ? FILETYPE.DIRECTORY
                   : f.kind === 'file' ? FILETYPE.REGULAR_FILE : FILETYPE.CHARACTER_DEVICE;
        v.setUint8(ptr, type);
        v.setUint16(ptr + 2, f.append ? FDFLAGS_APPEND : 0, true);
        v.setBigUint64(ptr + 8, 0xffffffffffffffffn, true);
        v.setBigUint64(ptr + 16, 0xffffffffffffffffn, true);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_set_flags: () => ERRNO.SUCCESS,
      fd_filestat_get: (fd, ptr) => {
        const f = io(fd);
        if (!f) return ERRNO.BADF;
        if (f.kind === 'dir') w.filestat(ptr, FILETYPE.DIRECTORY, 0);
        else if (f.kind === 'file') w.filestat(ptr, FILETYPE.REGULAR_FILE, f.data.length);
        else w.filestat(ptr, FILETYPE.CHARACTER_DEVICE, 0);
        return ERRNO.SUCCESS;
      },
      path_filestat_get: (dirFd, flags, ptr, len, out) => {
        const path = w.resolve(dirFd, ptr, len);
        if (path === null) return ERRNO.BADF;
        const data = w.files.read(path);
        if (data) w.filestat(out, FILETYPE.REGULAR_FILE, data.length);
        else if (w.files.isFolder(path)) w.filestat(out, FILETYPE.DIRECTORY, 0);
        else return ERRNO.NOENT;
        return ERRNO.SUCCESS;
      },
      path_open: (dirFd, dirflags, ptr, len, oflags, rightsBase, rightsInh, fdflags, fdPtr) => {
        const path = w.resolve(dirFd, ptr, len);
        if (path === null) return ERRNO.BADF;
        let entry;
        if (w.files.isFolder(path)) {
          if (oflags & OFLAGS.CREAT && oflags & OFLAGS.EXCL) return ERRNO.EXIST;
          entry = { kind: 'dir', path };
        } else {
          if (oflags & OFLAGS.DIRECTORY) return w.files.read(path) ? ERRNO.NOTDIR : ERRNO.NOENT;
          let data = w.files.read(path);
          if (data && oflags & OFLAGS.CREAT && oflags & OFLAGS.EXCL) return ERRNO.EXIST;
          // A file made or emptied by this open has changed even if nothing is written.
          const created = !data || !!(oflags & OFLAGS.TRUNC) && data.length > 0;
          if (!data) {
            if (!(oflags & OFLAGS.CREAT)) return ERRNO.NOENT;
            if (!w.files.isFolder(parent(path))) return ERRNO.NOENT;
            data = new Uint8Array(0);
            w.files.write(path, data);
          }
          if (oflags & OFLAGS.TRUNC) w.files.write(path, data = new Uint8Array(0));
          entry = { kind: 'file', path, data, pos: 0, append: !!(fdflags & FDFLAGS_APPEND),
                    written: created };
        }
        const fd = w.nextFd++;
        w.fds.set(fd, entry);
        w.view().setUint32(fdPtr, fd, true);
        return ERRNO.SUCCESS;
      },
      fd_close: (fd) => {
        const f = io(fd);
        if (!f) return ERRNO.BADF;
        w.fds.delete(fd);
        if (f.written && w.files.watcher && w.files.read(f.path) === f.data)
          w.files.watcher.changed(f.path, f.data);
        return ERRNO.SUCCESS;
      },
      fd_sync: () => ERRNO.SUCCESS,
      fd_datasync: () => ERRNO.SUCCESS,
      fd_advise: () => ERRNO.SUCCESS,
      fd_read: (fd, iovs, n, readPtr) => {
        const f = io(fd);
        if (!f) return ERRNO.BADF;
        if (f.kind === 'dir') return ERRNO.ISDIR;
        const v = w.view();
        let total = 0;
        if (f.kind === 'file') {
          for (let i = 0; i < n; ++i) {
            const buf = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
            const chunk = f.data.subarray(f.pos, f.pos + len);
            w.bytes().set(chunk, buf);
            f.pos += chunk.length;
            total += chunk.length;
            if (chunk.length < len) break;
          }
        }
        v.setUint32(readPtr, total, true);
        return ERRNO.SUCCESS;
      },
      fd_write: (fd, iovs, n, writtenPtr) => {
        const f = io(fd);
        if (!f) return ERRNO.BADF;
        const v = w.view();
        let total = 0;
        for (let i = 0; i < n; ++i) {
          const buf = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
          const chunk = w.bytes().slice(buf, buf + len);
          total += len;
          if (f.kind === 'stdout') w.out(w.decoder.decode(chunk, { stream: true }));
          else if (f.kind === 'stderr') w.err(w.decoder.decode(chunk, { stream: true }));
          else if (f.kind === 'file') {
            if (f.append) f.pos = f.data.length;
            const end = f.pos + chunk.length;
            if (end > f.data.length) {
              const grown = new Uint8Array(Math.max(end, f.data.length * 2));
              grown.set(f.data);
              f.data = grown.subarray(0, end);
            }
            f.data.set(chunk, f.pos);
            f.pos = end;
            f.written = true;
            w.files.write(f.path, f.data);
          } else return ERRNO.BADF;
        }
        v.setUint32(writtenPtr, total, true);
        return ERRNO.SUCCESS;
      },
      fd_seek: (fd, offset, whence, newPtr) => {
        const f = io(fd);
        if (!f || f.kind !== 'file') return f ? ERRNO.INVAL : ERRNO.BADF;
        const base = whence === 0 ? 0 : whence === 1 ? f.pos : f.data.length;
        const pos = base + Number(offset);
        if (pos < 0) return ERRNO.INVAL;
        f.pos = pos;
        w.view().setBigUint64(newPtr, BigInt(pos), true);
        return ERRNO.SUCCESS;
      },
      fd_tell: (fd, ptr) => {
        const f = io(fd);
        if (!f || f.kind !== 'file') return ERRNO.BADF;
        w.view().setBigUint64(ptr, BigInt(f.pos), true);
        return ERRNO.SUCCESS;
      },
      fd_readdir: (fd, buf, len, cookie, usedPtr) => {
        const f = io(fd);
        if (!f || f.kind !== 'dir') return ERRNO.BADF;
        const entries = w.files.list(f.path);
        const enc = new TextEncoder(), v = w.view(), b = w.bytes();
        let used = 0;
        for (let i = Number(cookie); i < entries.length && used < len; ++i) {
          const name = enc.encode(entries[i][0]);
          const head = new DataView(new ArrayBuffer(24));
          head.setBigUint64(0, BigInt(i + 1), true);
          head.setBigUint64(8, BigInt(i + 1), true);
          head.setUint32(16, name.length, true);
          head.setUint8(20, entries[i][1]);
          const whole = new Uint8Array(24 + name.length);
          whole.set(new Uint8Array(head.buffer));
          whole.set(name, 24);
          const take = Math.min(whole.length, len - used);
          b.set(whole.subarray(0, take), buf + used);
          used += take;
        }
        v.setUint32(usedPtr, used, true);
        return ERRNO.SUCCESS;
      },
      path_create_directory: (dirFd, ptr, len) => {
        const path = w.resolve(dirFd, ptr, len);
        if (path === null) return ERRNO.BADF;
        if (w.files.isFolder(path) || w.files.read(path)) return ERRNO.EXIST;
        w.files.folders.add(path);
        return ERRNO.SUCCESS;
      },
      path_unlink_file: (dirFd, ptr, len) => {
        const path = w.resolve(dirFd, ptr, len);
        if (path === null) return ERRNO.BADF;
        if (!w.files.files.delete(path)) return ERRNO.NOENT;
        if (w.files.watcher) w.files.watcher.removed(path);
        return ERRNO.SUCCESS;
      },
      path_remove_directory: (dirFd, ptr, len) => {
        const path = w.resolve(dirFd, ptr, len);
        if (path === null) return ERRNO.BADF;
        if (w.files.list(path).length) return ERRNO.NOTEMPTY;
        return w.files.folders.delete(path) ? ERRNO.SUCCESS : ERRNO.NOENT;
      },
      path_rename: (fromFd, fromPtr, fromLen, toFd, toPtr, toLen) => {
        const from = w.resolve(fromFd, fromPtr, fromLen), to = w.resolve(toFd, toPtr, toLen);
        if (from === null || to === null) return ERRNO.BADF;
        const data = w.files.read(from);
        if (!data) return ERRNO.NOENT;
        w.files.files.delete(from);
        w.files.write(to, data);
        if (w.files.watcher) {
          w.files.watcher.removed(from);
          w.files.watcher.changed(to, data);
        }
        return ERRNO.SUCCESS;
      },
    };
    return {
      wasi_snapshot_preview1: new Proxy(calls, {
        get: (target, name) => target[name] || (() => ERRNO.NOSYS),
      }),
    };
  }
}
