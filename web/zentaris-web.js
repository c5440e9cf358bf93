// SPDX-License-Identifier: MIT
// The game's WebAssembly module in the page: its files in memory, its frames on a canvas,
// the keys, the clock that paces it, and its sounds and music through WebAudio.
//
// The game's loop blocks: a pass presents its frame and waits for the next tick of its
// 60 Hz grid, transitions present frames of their own from inside a pass, and Delay waits.
// Every wait reaches one import, wait_until; binaryen's asyncify (wasm-opt --asyncify with
// that one import listed) lets the module stop there, unwinding its stack into a buffer, and
// be resumed later from the page's frame callback, rewinding into the same call. (Stepped
// by a test, it also stops at the end of a turn, in turn_done.) A Web
// Worker blocking on Atomics.wait would need a SharedArrayBuffer, so cross-origin isolation
// headers from every server that hosts the page, and the canvas and WebAudio would live on
// the other side of a message channel; asyncify needs nothing from the server and keeps
// everything on the page's thread, for about 40 % more module. A picture the page has not
// loaded yet (a story background) is fetched when the game first asks for it: the module
// stops in fetch_file the same way and is resumed once the file is there.
import { MemoryFiles, Wasi } from './wasi.js';

const W = 640, H = 480;
const KEYS = {
  ArrowDown: 1, Numpad2: 1, ArrowLeft: 2, Numpad4: 2, ArrowRight: 4, Numpad6: 4,
  ArrowUp: 8, Numpad8: 8, Escape: 16, Enter: 32, NumpadEnter: 32, Space: 32, KeyP: 64, F1: 128,
};
// Game pad 1 as the window maps it (the standard layout: A 0, Y 3, Back 8, Start 9, the
// d-pad 12 to 15), and the left stick past the window's dead zone.
const PAD_BUTTONS = [[0, 32], [9, 32], [8, 64], [3, 128], [12, 8], [13, 1], [14, 2], [15, 4]];
const PAD_DEAD = 16000 / 32767;
const NORMAL = 0, UNWINDING = 1, REWINDING = 2;
const VOICES = 3;
const EARLY_US = 2000;
// On the virtual clock the date starts where the runner's does (2026-01-01 00:00 UTC), so a
// test's replays get the runner's names and bytes.
const VIRTUAL_DAY_NS = 1767225600n * 1000000000n;

export async function loadManifest(base = '') {
  const response = await fetch(base + 'manifest.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`manifest.json: ${response.status}`);
  return response.json();
}

// A file's bytes; `progress(n)` hears of each piece as it arrives.
async function fetchBytes(url, progress = null) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  if (!progress || !response.body) return new Uint8Array(await response.arrayBuffer());
  const pieces = [];
  let length = 0;
  for (const reader = response.body.getReader(); ;) {
    const { done, value } = await reader.read();
    if (done) break;
    pieces.push(value);
    length += value.length;
    progress(value.length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) { bytes.set(piece, at); at += piece.length; }
  return bytes;
}

// The bits of game pad 1's buttons and stick (as held_keys gives them); 0 without a pad.
export function padBits(pads) {
  const list = [...(pads || [])].filter(Boolean);
  const pad = list.find((p) => p.mapping === 'standard') || list[0];
  if (!pad) return 0;
  let bits = 0;
  for (const [button, bit] of PAD_BUTTONS)
    if (pad.buttons[button] && pad.buttons[button].pressed) bits |= bit;
  const [x = 0, y = 0] = pad.axes;
  if (x < -PAD_DEAD) bits |= 2;
  if (x > PAD_DEAD) bits |= 4;
  if (y < -PAD_DEAD) bits |= 8;
  if (y > PAD_DEAD) bits |= 1;
  return bits;
}

// Where the picture goes in a box of outW x outH device pixels: the largest whole multiple of
// 640x480 when asked for (and 1x fits), else the largest 4:3 box; as the window places it.
export function fitPicture(outW, outH, whole) {
  const scale = Math.min(Math.floor(outW / W), Math.floor(outH / H));
  let w, h;
  if (whole && scale >= 1) { w = W * scale; h = H * scale; }
  else if (outW * H <= outH * W) { w = outW; h = Math.floor(outW * H / W); }
  else { h = outH; w = Math.floor(outH * W / H); }
  return { x: Math.floor((outW - w) / 2), y: Math.floor((outH - h) / 2), w, h };
}

export class Game {
  // canvas: a <canvas>; manifest: build/web/manifest.json; base: where its files are;
  // virtual: the clock moves only when step() asks (tests), not with the page's frames;
  // language: "ja" or "en" over settings.ini's, or null for the player's choice, else the
  // browser's language; module and entry: the module's logical name and the export that runs
  // it; files: the MemoryFiles to run on (the page's records in them); env: the module's
  // environment; inactive: whether the page counts as minimised (the game pauses).
  constructor({ canvas, manifest, base = '', virtual = false, language = null,
                module = 'zentaris-watch.wasm', entry = 'zt_watch', files = new MemoryFiles(),
                env = [], inactive = null }) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = this.context.createImageData(W, H);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.manifest = manifest;
    this.base = base;
    this.virtual = virtual;
    this.language = language;
    this.virtualNow = 0;
    this.floorUs = 0;
    this.module = module;
    this.entry = entry;
    this.env = env;
    this.files = files;
    this.inactive = inactive || (() => !this.virtual && document.hidden);
    this.held = 0;
    this.presses = 0;
    this.padHeld = 0;
    this.dropped = []; // files given to the game as if dropped on the window
    this.fetching = null; // the file the module waits for
    this.paused = false;
    this.onBoardWake = null;
    this.turns = 0; // turns finished
    this.stepTarget = 0;
    this.state = NORMAL;
    this.waitTarget = 0;
    this.stopped = false; // stopped in wait_until, to be resumed
    this.finished = false;
    this.exitCode = null;
    this.closing = false;
    this.err = '';
    this.onTurn = null;
    this.onScaling = null;
    this.wholeMultiples = false;
    this.onFinish = null;
    // Page times in ms: the media fetched and decoded, the module made, the first frame.
    this.timing = { stepMs: 0, presentMs: 0, presents: 0, mediaMs: null, moduleMs: null,
                    firstFrameMs: null, late: 0 };
    this.startMs = performance.now();
    this.audio = null;
    this.sounds = new Map();
    this.music = null;
    this.musicWanted = null;
    this.sounded = [];
  }

  url(logical) {
    const hashed = this.manifest.files[logical];
    if (!hashed) throw new Error(`not in the web build: ${logical}`);
    return this.base + hashed;
  }

  // Everything the game reads at start-up: pictures, glyphs, sounds. Story backgrounds and
  // music come later, when asked for. `progress(done, total)` hears of the bytes as they come.
  async load(replayBytes, progress = null) {
    const names = Object.keys(this.manifest.files).filter(
      (n) => n.startsWith('media/') && !/^media\/story-\d+\./.test(n));
    const sizes = this.manifest.sizes || {};
    const total = [this.module, ...names].reduce((n, name) => n + (sizes[name] || 0), 0);
    let done = 0;
    const count = progress && total ? (n) => { done += n; progress(Math.min(done, total), total); } : null;
    // Fetching first: a browser's first AudioContext may take most of a second to make.
    const fetches = names.map((name) => fetchBytes(this.url(name), count));
    const moduleBytes = fetchBytes(this.url(this.module), count);
    this.audio = new (window.AudioContext || window.webkitAudioContext)();
    this.musicGain = this.audio.createGain();
    this.effectsGain = this.audio.createGain();
    this.musicGain.connect(this.audio.destination);
    this.effectsGain.connect(this.audio.destination);
    this.buffers = new Map();
    await Promise.all(names.map(async (name, i) => {
      const bytes = await fetches[i];
      this.files.write(name, bytes);
      if (/\.(wav|mp3)$/i.test(name)) {
        try { this.buffers.set(name, await this.audio.decodeAudioData(bytes.slice().buffer)); }
        catch (e) { /* a sound the browser cannot decode stays silent */ }
      }
    }));
    this.timing.mediaMs = performance.now();
    if (replayBytes) {
      this.files.write('replay.ztr', replayBytes);
      const settings = localStorage.getItem('zentaris.settings.ini');
      if (settings) this.files.write('settings.ini', new TextEncoder().encode(settings));
      this.settingsSeen = this.files.read('settings.ini');
    }
    // The browser's language stands for the window's locale.
    const env = [...this.env, 'LANG=' + (navigator.language || '')];
    if (this.language) env.push('ZENTARIS_LANGUAGE=' + this.language);
    this.wasi = new Wasi({ args: ['zentaris'], env, files: this.files,
                           now: () => BigInt(Math.round(this.now() * 1000)),
                           wall: this.virtual ? () => VIRTUAL_DAY_NS + BigInt(Math.round(this.now())) * 1000n : undefined,
                           err: (s) => { this.err = (this.err + s).slice(-65536); if (this.onError) this.onError(s); } });
    const imports = this.wasi.imports();
    imports.zentaris = this.imports();
    const { instance } = await WebAssembly.instantiate(await moduleBytes, imports);
    this.exports = instance.exports;
    this.wasi.bind(instance);
    this.exports._initialize();
    this.timing.moduleMs = performance.now();
    this.asyncBuffer = this.exports.zt_async_buffer();
    this.asyncSize = this.exports.zt_async_buffer_size();
  }

  // Whether the module refuses the replay (another simulation version, a damaged file): the
  // watch is then over before it began, exit code 2, the reason in err.
  refuses() {
    if (this.exports.zt_check() === 0) return false;
    this.finished = true;
    this.exitCode = 2;
    return true;
  }

  // The page's clock in microseconds. A wait resumed at a frame callback a little before its
  // time finds the clock at that time: never behind what the module waited for.
  now() {
    if (this.virtual) return this.virtualNow;
    return Math.max((performance.now() - this.startMs) * 1000, this.floorUs);
  }

  memory() { return this.exports.memory.buffer; }

  name(ptr, length) { return new TextDecoder().decode(new Uint8Array(this.memory(), ptr, length)); }

  imports() {
    return {
      present: (ptr) => {
        const t = performance.now();
        const src = new Uint32Array(this.memory(), ptr, W * H), dst = this.pixels;
        for (let i = 0; i < W * H; ++i) {
          const c = src[i];
          dst[i] = 0xff000000 | (c & 0xff00) | ((c >>> 16) & 0xff) | ((c & 0xff) << 16);
        }
        this.context.putImageData(this.image, 0, 0);
        const done = performance.now();
        this.timing.presentMs += done - t;
        this.timing.presents += 1;
        if (this.timing.firstFrameMs === null) this.timing.firstFrameMs = done;
        // Shown more than a tick after its time: a frame the page could not keep up with.
        if (!this.virtual && this.now() - this.waitTarget >= 1e6 / 60) this.timing.late += 1;
      },
      now_us: () => this.now(),
      wait_until: (us) => {
        if (this.rewound() || this.closing) return;
        this.stop(us);
      },
      held_keys: () => { this.pollPad(); return this.held | this.padHeld; },
      take_presses: () => { this.pollPad(); const p = this.presses; this.presses = 0; return p; },
      closing: () => (this.closing ? 1 : 0),
      inactive: () => (this.inactive() ? 1 : 0),
      fetch_file: (ptr, length) => {
        if (this.rewound()) return;
        const name = this.name(ptr, length);
        if (this.files.read(name) || !this.manifest.files[name]) return;
        const wanted = (this.fetching = { name });
        wanted.done = fetchBytes(this.url(name)).then((bytes) => this.files.write(name, bytes),
                                                      () => { /* a missing picture draws nothing */ })
          .then(() => {
            if (this.fetching !== wanted) return;
            this.fetching = null;
            if (this.stopped && !this.finished && !this.virtual) this.resume();
          });
        this.stop(Infinity);
      },
      take_dropped: (ptr, capacity) => {
        const path = this.dropped.shift();
        if (!path) return 0;
        const bytes = new TextEncoder().encode(path);
        if (bytes.length > capacity) return 0;
        new Uint8Array(this.memory(), ptr, bytes.length).set(bytes);
        return bytes.length;
      },
      board_wake: () => { if (this.onBoardWake) this.onBoardWake(); },
      scaling: (whole) => {
        this.wholeMultiples = !!whole;
        if (this.onScaling) this.onScaling(this.wholeMultiples);
      },
      turn_done: () => {
        if (this.rewound()) return;
        this.turns += 1;
        if (this.settingsSeen !== undefined) this.saveSettings();
        if (this.onTurn) this.onTurn(this.turns);
        // Stepped by a test, the module stops between turns, where the runner's outputs are
        // taken.
        if (this.virtual && this.turns >= this.stepTarget && !this.closing) this.stop(this.now());
      },
      sound_load: (handle, ptr, length) => {
        const name = this.name(ptr, length);
        const buffer = this.buffers.get(name);
        if (!buffer) return 0;
        this.sounds.set(handle, { name, buffer, voices: new Array(VOICES).fill(null), next: 0 });
        return 1;
      },
      sound_play: (handle, loop) => {
        const s = this.sounds.get(handle);
        if (!s) return;
        this.heard(`${loop ? 'sound-loop' : 'sound'} ${s.name}`);
        // Voices in turn: a fourth play cuts the oldest and starts it again.
        const old = s.voices[s.next];
        if (old) old.stop();
        const node = this.audio.createBufferSource();
        node.buffer = s.buffer;
        node.loop = !!loop;
        node.connect(this.effectsGain);
        node.start();
        s.voices[s.next] = node;
        s.next = (s.next + 1) % VOICES;
      },
      sound_stop: (handle) => {
        const s = this.sounds.get(handle);
        if (!s) return;
        this.heard(`sound-stop ${s.name}`);
        s.voices.forEach((v, i) => { if (v) v.stop(); s.voices[i] = null; });
      },
      music_play: (ptr, length, loop) => {
        const name = this.name(ptr, length);
        const tune = (this.manifest.music || {})[name];
        this.stopMusic();
        this.heard(`music ${name}`);
        if (!tune) return 0;
        this.musicWanted = { name, tune, loop: !!loop };
        this.startMusic(this.musicWanted);
        return 1;
      },
      music_stop: () => this.stopMusic(),
      volumes: (music, effects) => {
        this.musicGain.gain.value = music / 100;
        this.effectsGain.gain.value = effects / 100;
      },
      audio_pause: (paused) => {
        this.paused = !!paused; // the game's pause (or overlay): no pass runs, the sound holds
        if (paused) this.audio.suspend(); else this.audio.resume();
      },
    };
  }

  // What was played, as the runner's trace names it ("TURN sound media/decide9.wav"), for
  // tests; the last 1000 lines.
  heard(event) {
    this.sounded.push(`${this.turns} ${event}`);
    if (this.sounded.length > 1000) this.sounded.shift();
  }

  async startMusic(wanted) {
    if (!wanted.tune.buffer) {
      try {
        wanted.tune.buffer = await this.audio.decodeAudioData(
          (await fetchBytes(this.url(wanted.tune.file))).buffer);
      } catch (e) { return; }
    }
    if (this.musicWanted !== wanted) return;
    const node = this.audio.createBufferSource();
    node.buffer = wanted.tune.buffer;
    // The tune loops where the game loops its MIDI file: at the end of its last event.
    node.loop = wanted.loop;
    node.loopStart = 0;
    node.loopEnd = wanted.tune.loopEnd / wanted.tune.rate;
    node.connect(this.musicGain);
    node.start();
    this.music = node;
  }

  stopMusic() {
    this.musicWanted = null;
    if (this.music) this.music.stop();
    this.music = null;
  }

  saveSettings() {
    const now = this.files.read('settings.ini');
    if (!now || now === this.settingsSeen) return;
    this.settingsSeen = now;
    try { localStorage.setItem('zentaris.settings.ini', new TextDecoder().decode(now)); }
    catch (e) { /* private browsing: the settings last this page */ }
  }

  // The module stops in the import being called, its stack saved, to be resumed later.
  stop(untilUs) {
    this.waitTarget = untilUs;
    const view = new Int32Array(this.memory(), this.asyncBuffer, 2);
    view[0] = this.asyncBuffer + 8;
    view[1] = this.asyncBuffer + this.asyncSize;
    this.exports.asyncify_start_unwind(this.asyncBuffer);
    this.state = UNWINDING;
  }

  // Whether this import call is the one a resumed module comes back into.
  rewound() {
    if (this.state !== REWINDING) return false;
    this.exports.asyncify_stop_rewind();
    this.state = NORMAL;
    return true;
  }

  // Runs the module until it next waits (or ends).
  run() {
    const t = performance.now();
    const code = this.exports[this.entry]();
    this.timing.stepMs += performance.now() - t;
    if (this.state === UNWINDING) {
      this.exports.asyncify_stop_unwind();
      this.state = NORMAL;
      this.stopped = true;
      return;
    }
    this.stopped = false;
    this.finished = true;
    this.fetching = null;
    this.exitCode = code;
    this.audio.suspend();
    if (this.onFinish) this.onFinish(code, this.err);
  }

  resume() {
    this.state = REWINDING;
    this.exports.asyncify_start_rewind(this.asyncBuffer);
    this.run();
  }

  start() {
    this.audio.resume();
    this.run();
    if (!this.virtual) this.frame();
  }

  // The page's frame callback: the module runs whenever its wait is over.
  // Frame callbacks come about every 16.7 ms, give or take a little: a wait due within the
  // next 2 ms is over now, or the game's 60 Hz grid would lose a whole callback to jitter.
  frame() {
    if (this.finished) return;
    this.pollPad();
    for (let i = 0; i < 8 && this.stopped && !this.fetching && this.now() >= this.waitTarget - EARLY_US; ++i) {
      this.floorUs = Math.max(this.floorUs, this.waitTarget);
      this.resume();
    }
    requestAnimationFrame(() => this.frame());
  }

  // Tests: `turns` more turns on the virtual clock, each wait over at once. A file fetched
  // meanwhile is waited for: then the result is a promise.
  step(turns) {
    const target = this.turns + turns;
    this.stepTarget = target;
    while (this.turns < target && this.stopped && !this.finished) {
      if (this.fetching) {
        const fetching = this.fetching;
        return fetching.done.then(() => {
          this.fetching = null;
          this.resume();
          return this.step(target - this.turns);
        });
      }
      // A module stopped for a file that has come meanwhile waits for no time.
      if (Number.isFinite(this.waitTarget)) this.virtualNow = Math.max(this.virtualNow, this.waitTarget);
      this.resume();
    }
    return this.turns;
  }

  // Game pad 1: held buttons, and presses since the last look, as the keys give them.
  pollPad() {
    if (!navigator.getGamepads) return;
    let bits = 0;
    try { bits = padBits(navigator.getGamepads()); } catch (e) { /* no pads allowed here */ }
    this.presses |= bits & ~this.padHeld;
    this.padHeld = bits;
  }

  keyDown(code) {
    const bit = KEYS[code];
    if (!bit) return false;
    if (!(this.held & bit)) this.presses |= bit;
    this.held |= bit;
    return true;
  }

  keyUp(code) {
    const bit = KEYS[code];
    if (!bit) return false;
    this.held &= ~bit;
    return true;
  }

  // The state as the runner's --dump writes it.
  dump() {
    this.exports.zt_dump();
    return JSON.parse(new TextDecoder().decode(this.files.read('dump.json')));
  }

  close() {
    this.closing = true;
    this.fetching = null;
    if (this.stopped && !this.finished) this.resume();
  }
}
