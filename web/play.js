// SPDX-License-Identifier: MIT
// The whole game in the page: the play module on the records kept in this browser
// (records.js), ranked runs sent to the board that served the page, the keys, game pads, full
// screen, the pause when the page is hidden or loses the focus, the loading bar, and the
// records panel (download any record or replay, load a score.zts or a replay from disk).
import { Game, fitPicture, loadManifest } from './zentaris-web.js';
import { MemoryFiles } from './wasi.js';
import { RecordStore, isRecord, takeRecords } from './records.js';

const params = new URLSearchParams(location.search);
const test = params.has('test'); // a virtual clock, stepped by window.zentaris
const $ = (id) => document.getElementById(id);
const canvas = $('screen'), cover = $('cover'), corner = $('corner');
const KEY_HELP = 128; // the F1 bit of the page's keys (zentaris-web.js)
const SOUND_HINT = 'Sound starts with your first key or click.';
const CHECKED = 'check.ztr'; // a replay the module is asked about
let game = null, store = null, sender = null, releaseRecords = null;
let focused = document.hasFocus(), focusSeen = focused, testHidden = false;

// 4:3 as the window, by the F1 panel's scaling: the largest whole multiple (crisp), or the
// largest box, smoothed where the scale is not whole.
function place() {
  const stage = $('stage');
  const ratio = window.devicePixelRatio || 1;
  const box = fitPicture(Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio),
                         game ? game.wholeMultiples : false);
  Object.assign(canvas.style, { left: box.x / ratio + 'px', top: box.y / ratio + 'px',
                                width: box.w / ratio + 'px', height: box.h / ratio + 'px' });
  canvas.classList.toggle('crisp', box.w % 640 === 0);
}

function show(text, { loading = false, again = false } = {}) {
  $('message').textContent = text;
  $('loading').hidden = !loading;
  $('again').hidden = !again;
  cover.hidden = !text;
}

// The line in the corner: what became of the last ranked run sent, and other news.
function say(text) { corner.textContent = text; }

// The board that served the page: the API sits at its origin, beside /play. A page opened
// from a file has none, and keeps its runs in the outbox.
function boardUrl() {
  return /^https?:$/.test(location.protocol) ? location.origin : '';
}

// The window pauses when minimised or when it loses the focus; so does the page.
function inactive() {
  return test ? testHidden : document.hidden || (focusSeen && !focused);
}

// A hidden page gets no frame callbacks, so the turn that notices it is run now: the game
// pauses at once, its clock stops and the sound holds, as the window's does.
function pauseNow() {
  if (!game || test) return;
  for (let i = 0; i < 8 && game.stopped && !game.fetching && !game.paused; ++i) {
    game.floorUs = Math.max(game.floorUs, game.waitTarget);
    game.resume();
  }
}

// What the window saves at shutdown is saved when the page is hidden: a hidden tab may be
// closed, or discarded by the browser, without another event.
function saveNow() {
  if (game && game.exports && !game.finished) game.exports.zt_save_records();
}

function onHidden() {
  pauseNow();
  saveNow();
}

// The runs in the outbox go to the board with fetch; the module says which to send and what
// each answer means (the window's table, src/online/board_outcome.cpp).
class Sender {
  constructor(target) {
    this.game = target;
    this.running = null;
    this.again = false;
  }

  text(ptr) {
    const bytes = new Uint8Array(this.game.memory(), ptr);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  wake() {
    if (this.running) { this.again = true; return; }
    this.running = Promise.resolve().then(() => this.sweep()).finally(() => { this.running = null; });
  }

  idle() { return this.running ? this.running.then(() => this.idle()) : Promise.resolve(); }

  // The board's answer, as the module reads it: id, rank, error and why none came, a line each.
  tell(fields) {
    const ex = this.game.exports;
    const text = fields.map((f) => String(f).replace(/[\r\n]+/g, ' ')).join('\n');
    const bytes = new TextEncoder().encode(text).subarray(0, ex.zt_answer_buffer_size() - 1);
    const view = new Uint8Array(this.game.memory(), ex.zt_answer_buffer(), bytes.length + 1);
    view.set(bytes);
    view[bytes.length] = 0;
  }

  async post(url, body) {
    const origin = new URL(url).origin;
    const field = (j, k) => (k in j ? (typeof j[k] === 'string' ? j[k] : JSON.stringify(j[k])) : '');
    try {
      const response = await fetch(url, {
        method: 'POST', body, headers: { 'Content-Type': 'application/octet-stream' },
        signal: AbortSignal.timeout ? AbortSignal.timeout(13000) : undefined,
      });
      let j = {};
      try { j = await response.json(); } catch (e) { /* not the board's JSON */ }
      if (!j || typeof j !== 'object') j = {};
      return { status: response.status, fields: [field(j, 'id'), field(j, 'rank'), field(j, 'error'), ''] };
    } catch (e) {
      const why = e.name === 'TimeoutError' ? `no answer from ${origin} (timed out)` : `cannot reach ${origin}`;
      return { status: 0, fields: ['', '', '', why] };
    }
  }

  async sweep() {
    do {
      this.again = false;
      const ex = this.game.exports;
      const url = this.text(ex.zt_board_url());
      if (!url) return;
      const count = ex.zt_sweep_begin();
      for (let i = 0; i < count; ++i) {
        const size = ex.zt_sweep_read(i);
        if (size < 0) continue;
        const body = new Uint8Array(this.game.memory(), ex.zt_sweep_bytes(), size).slice();
        const { status, fields } = await this.post(url, body);
        this.tell(fields);
        const result = ex.zt_sweep_answer(i, status);
        say('Board: ' + this.text(ex.zt_sweep_line()));
        if (result & 256) break;
      }
    } while (this.again);
  }
}

function download(path) {
  const bytes = game.files.read(path);
  if (!bytes) return false;
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  a.download = path.split('/').pop();
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  return true;
}

// A replay plays as one dropped on the window does: once the game is at the title.
function watch(path) {
  game.dropped.push('/' + path);
  say(`${path.split('/').pop()} plays at the title.`);
}

// The game reads score.zts at its start, as the window does: it ends here, saving what it had
// as at any close, the file goes in place, and the page starts the game again on it. The
// records it replaces are kept as score.zts.before-import.
async function replaceRecords(bytes) {
  if (!store) { say('This browser keeps no storage for this page: nothing to load into.'); return; }
  game.close();
  const current = game.files.read('score.zts');
  if (current) store.put('score.zts.before-import', current);
  store.put('score.zts', bytes);
  await store.flushed();
  location.reload();
}

// Why the game cannot watch these bytes ('' when it can): the module reads them as the window
// reads a dropped file, before they are handed over.
function replayProblem(bytes) {
  game.files.write(CHECKED, bytes);
  const ptr = game.exports.zt_replay_problem();
  game.files.files.delete(CHECKED);
  const text = new Uint8Array(game.memory(), ptr);
  return new TextDecoder().decode(text.subarray(0, text.indexOf(0)));
}

// What the page loads, and the most the game reads of each: nothing larger is read in at all.
const LOADABLE = {
  ztr: { limit: 65536, refusal: 'cannot be watched: too large for a replay' },
  zts: { limit: 1 << 20, refusal: 'cannot be loaded: too large for a score file' },
};

async function loadFile(file) {
  const name = file.name.split(/[\\/]/).pop();
  const ext = (/\.(ztr|zts)$/i.exec(name) || [])[1];
  if (!ext) { say(`${name}: load a score.zts or a .ztr replay.`); return; }
  const kind = LOADABLE[ext.toLowerCase()];
  if (!game || !game.exports) { say(`${name}: the game is still loading; load it again once it plays.`); return; }
  if (file.size > kind.limit) { say(`${name} ${kind.refusal} (more than ${kind.limit} bytes).`); return; }
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (kind === LOADABLE.ztr) {
    const why = replayProblem(bytes);
    if (why) { say(`${name} cannot be watched: ${why}.`); return; }
    game.files.write('dropped/' + name, bytes); // watched, not kept
    watch('dropped/' + name);
  } else if (test || confirm(`Play on with the records in ${name}? Your records now are kept as score.zts.before-import.`)) {
    await replaceRecords(bytes);
  }
}

// The records, newest replays first.
function recordNames() {
  const order = (p) => (p.startsWith('replays/') ? 1 : p.startsWith('outbox/') ? 2 : 0);
  return [...game.files.files.keys()].filter(isRecord)
    .sort((a, b) => order(a) - order(b) || (order(a) ? b.localeCompare(a) : a.localeCompare(b)));
}

function listRecords() {
  const list = $('record-files');
  list.textContent = '';
  for (const path of recordNames()) {
    const li = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = `${path} (${game.files.read(path).length} bytes)`;
    const actions = document.createElement('span');
    const get = document.createElement('a');
    get.href = '#';
    get.textContent = 'download';
    get.onclick = (e) => { e.preventDefault(); download(path); };
    actions.append(get);
    if (path.endsWith('.ztr')) {
      const play = document.createElement('a');
      play.href = '#';
      play.textContent = 'watch';
      play.onclick = (e) => { e.preventDefault(); watch(path); $('records').hidden = true; };
      actions.append(' · ', play);
    }
    li.append(name, actions);
    list.append(li);
  }
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if ($('stage').requestFullscreen) $('stage').requestFullscreen().catch(() => {});
}

// Browsers start sound only after a key or a click in the page.
function unlockSound() {
  if (!game || !game.audio || game.paused || game.finished) return;
  if (game.audio.state !== 'running') game.audio.resume();
  if (corner.textContent === SOUND_HINT) say('');
}

function wireInput() {
  addEventListener('keydown', (e) => {
    unlockSound();
    if (e.code === 'F11' || (e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (!$('records').hidden && e.code === 'Escape') { // the panel closes; the game plays on
      $('records').hidden = true;
      return;
    }
    if (e.target instanceof HTMLInputElement) return;
    if (game && game.keyDown(e.code)) e.preventDefault();
  });
  addEventListener('keyup', (e) => { if (game && game.keyUp(e.code)) e.preventDefault(); });
  addEventListener('pointerdown', unlockSound);
  addEventListener('blur', () => { focused = false; if (game) game.held = 0; pauseNow(); });
  addEventListener('focus', () => { focused = focusSeen = true; });
  document.addEventListener('visibilitychange', () => { if (document.hidden) onHidden(); });
  // Closing the tab, reloading or leaving ends the game as closing the window does.
  addEventListener('pagehide', () => { if (game && !game.finished) game.close(); });
  addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });
  addEventListener('resize', place);
  addEventListener('dragover', (e) => e.preventDefault());
  addEventListener('drop', (e) => {
    e.preventDefault();
    for (const file of e.dataTransfer.files) loadFile(file);
  });
  $('fullscreen').onclick = (e) => { e.currentTarget.blur(); toggleFullscreen(); };
  $('show-records').onclick = (e) => {
    e.currentTarget.blur();
    $('records').hidden = !$('records').hidden;
    if (!$('records').hidden) listRecords();
  };
  $('close-records').onclick = () => { $('records').hidden = true; };
  $('load').onchange = (e) => {
    for (const file of e.target.files) loadFile(file);
    e.target.value = '';
    e.target.blur();
  };
  $('again').onclick = () => location.reload();
}

function finished(code) {
  show(code === -1 ? 'The game could not start in this page.' : 'Zentaris has ended.', { again: true });
  // The records are written before another tab may take them.
  (store ? store.flushed() : Promise.resolve()).then(() => { if (releaseRecords) releaseRecords(); });
}

async function boot() {
  if (window.zentarisUnsupported) return;
  place();
  wireInput();
  // The module and the media come while the records are opened (or while another tab holds
  // them): they are the page's, not the records'.
  const files = new MemoryFiles();
  const bar = (done, total) => { $('loaded').style.width = (100 * done / total).toFixed(1) + '%'; };
  const loading = loadManifest().then((manifest) => {
    const env = boardUrl() ? ['ZENTARIS_BOARD=' + boardUrl()] : [];
    if (test && params.get('seed')) env.push('ZENTARIS_SEED=' + params.get('seed'));
    game = new Game({ canvas, manifest, virtual: test, module: 'zentaris-play.wasm', entry: 'zt_play',
                      files, env, inactive, language: params.get('language') });
    game.onScaling = place;
    game.onFinish = finished;
    sender = new Sender(game);
    game.onBoardWake = () => sender.wake();
    return game.load(null, bar);
  });
  show('Loading…', { loading: true });
  releaseRecords = await takeRecords(() => show(
    'Zentaris is already open in another tab or window of this browser, with your records. ' +
    'It starts here once that one is closed.'));
  show('Loading…', { loading: true });
  const opened = await RecordStore.open();
  store = opened.store;
  for (const [path, bytes] of opened.records) files.write(path, bytes);
  if (store) store.onError = (why) => say('Records: ' + why);
  else say(`This browser keeps no storage for this page (${opened.why}): the records last this visit only.`);
  files.watcher = {
    changed: (path, bytes) => { if (store && isRecord(path)) store.put(path, bytes); },
    removed: (path) => { if (store && isRecord(path)) store.remove(path); },
  };
  await loading;
  // A first visit opens the F1 panel over the title: the keys on one screen.
  const welcome = (!test || params.has('welcome')) && (!store || !(await store.note('welcomed')));
  if (welcome) {
    game.presses |= KEY_HELP;
    if (store) store.setNote('welcomed', true);
  }
  show('');
  if (!test) {
    game.start();
    if (game.audio.state !== 'running' && !corner.textContent) say(SOUND_HINT);
  }
}

const booted = boot().catch((e) => {
  window.zentarisError = String(e.message || e);
  show(window.zentarisError);
});

function base64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 32768) s += String.fromCharCode(...bytes.subarray(i, i + 32768));
  return btoa(s);
}
const unbase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

// For tests and the benchmark: the game on the virtual clock, keys sent as keyboard events,
// the records as stored.
window.zentaris = {
  ready: () => booted.then(() => { if (window.zentarisError) throw new Error(window.zentarisError); return true; }),
  start: () => { game.start(); return game.turns; },
  step: (n) => game.step(n),
  // Plays up to turn `until`, sending each [turn, code, down] event just before its turn;
  // events of turns already played were sent by the call that played them.
  play: async (events, until) => {
    let i = events.findIndex((e) => e[0] >= game.turns);
    if (i < 0) i = events.length;
    while (game.turns < until && !game.finished) {
      for (; i < events.length && events[i][0] <= game.turns; ++i) window.zentaris.key(events[i][1], events[i][2]);
      await game.step(1);
    }
    return game.turns;
  },
  key: (code, down) => dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', { code, bubbles: true, cancelable: true })),
  turns: () => game.turns,
  finished: () => game.finished,
  errors: () => game.err,
  dump: () => game.dump(),
  corner: () => corner.textContent,
  cover: () => (cover.hidden ? '' : $('message').textContent),
  sent: () => sender.idle().then(() => store && store.flushed()),
  hide: (hidden) => { testHidden = hidden; if (hidden) onHidden(); },
  stored: async () => Object.fromEntries([...(await store.loadAll())].map(([p, b]) => [p, base64(b)])),
  keep: async (path, text) => { store.put(path, unbase64(text)); await store.flushed(); return true; },
  // As a first visit: no records, and no notes of the page's.
  forget: async () => {
    for (const path of (await store.loadAll()).keys()) store.remove(path);
    await store.flushed();
    await store.forgetNotes();
    return true;
  },
  records: () => recordNames(),
  download: (path) => download(path),
  load: (name, text) => loadFile(new File([unbase64(text)], name)),
  loadFile: (file) => loadFile(file), // a stand-in for a File, to see what is read of it
  timing: () => game.timing,
  fetched: () => performance.getEntriesByType('resource').reduce((n, e) => n + e.transferSize, 0),
  frame: () => base64(new Uint8Array(canvas.getContext('2d').getImageData(0, 0, 640, 480).data.buffer)),
};
window.zentarisReady = true;
