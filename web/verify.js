// SPDX-License-Identifier: MIT
// The verifier in the page: a replay played again by the same code as zentaris-verify,
// compiled to WebAssembly; the JSON line it prints and its exit code.
import { MemoryFiles, Wasi } from './wasi.js';

let compiled = null;

export async function loadVerifier(url) {
  if (!compiled) compiled = await WebAssembly.compile(await (await fetch(url)).arrayBuffer());
  return compiled;
}

// bytes: the replay file's contents. Resolves to { code, out, err }.
export async function verifyBytes(module, bytes) {
  const files = new MemoryFiles();
  files.write('replay.ztr', bytes);
  let out = '', err = '';
  const wasi = new Wasi({ args: ['zentaris-verify', '/replay.ztr'], files,
                          out: (s) => { out += s; }, err: (s) => { err += s; } });
  const instance = await WebAssembly.instantiate(module, wasi.imports());
  const code = wasi.start(instance);
  return { code, out, err };
}
