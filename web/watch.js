// SPDX-License-Identifier: MIT
// The watch page's script: plays one replay in the page's canvas, starting on a click or a
// key (browsers start sound only then). The replay is the page's `data-replay` (the board's
// /runs/ID/watch names its stored run) or `?replay=URL` (watch.html). The page provides the
// elements by id: stage, screen (the canvas), cover, again; about and back if it has them.
// `?test` puts the page on a virtual clock stepped by window.zentaris, `?autostart` awaits no
// click (the benchmark).
import { Game, fitPicture, loadManifest } from './zentaris-web.js';

const params = new URLSearchParams(location.search);
const replayUrl = document.body.dataset.replay || params.get('replay');
const test = params.has('test');
const autostart = params.has('autostart');
const language = params.get('language'); // "ja" or "en" over the player's choice
const canvas = document.getElementById('screen');
const cover = document.getElementById('cover');
const again = document.getElementById('again');
const about = document.getElementById('about');
const back = document.getElementById('back');
let game = null, replayBytes = null, manifest = null;

// 4:3 as the window, by the F1 panel's scaling: the largest whole multiple (crisp), or the
// largest box, smoothed where the scale is not whole.
function place() {
  const stage = document.getElementById('stage');
  const ratio = window.devicePixelRatio || 1;
  const whole = game ? game.wholeMultiples : false;
  const box = fitPicture(Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio), whole);
  canvas.style.left = box.x / ratio + 'px';
  canvas.style.top = box.y / ratio + 'px';
  canvas.style.width = box.w / ratio + 'px';
  canvas.style.height = box.h / ratio + 'px';
  canvas.classList.toggle('crisp', box.w % 640 === 0);
}
window.addEventListener('resize', place);
place();

function show(text) { cover.textContent = text; cover.hidden = !text; }

function finished(code, err) {
  show(code === 2 ? 'This replay cannot be played: ' + err.trim() : '');
  again.hidden = code === 2;
  if (back) back.hidden = false;
}

async function prepare() {
  if (game) game.audio.close();
  game = new Game({ canvas, manifest, virtual: test, language });
  game.onScaling = place;
  await game.load(replayBytes);
  game.onFinish = finished;
}

async function begin() {
  show('');
  game.start();
}

window.addEventListener('keydown', (e) => {
  if (!game || cover.hidden === false && !test) return;
  if (game.keyDown(e.code)) e.preventDefault();
});
window.addEventListener('keyup', (e) => { if (game && game.keyUp(e.code)) e.preventDefault(); });
window.addEventListener('blur', () => { if (game) game.held = 0; });
again.addEventListener('click', async () => { again.hidden = true; await prepare(); begin(); });

show('Loading…');
try {
  if (!replayUrl) throw new Error('No replay given (watch.html?replay=URL).');
  const replayFetch = fetch(replayUrl);
  manifest = await loadManifest();
  const response = await replayFetch;
  if (!response.ok) throw new Error(`The replay could not be fetched (${response.status}).`);
  replayBytes = new Uint8Array(await response.arrayBuffer());
  if (about) about.textContent = decodeURIComponent(replayUrl.split('/').pop());
  await prepare();
  // A replay the game cannot play (another simulation version, a damaged file) is refused
  // at once, before the viewer is asked to start it.
  if (game.refuses()) {
    finished(2, game.err);
  } else if (test) {
    show('');
  } else if (autostart) {
    begin();
  } else {
    show('Click or press a key to watch');
    const go = () => { window.removeEventListener('keydown', go); cover.removeEventListener('click', go); begin(); };
    cover.addEventListener('click', go);
    window.addEventListener('keydown', go);
  }
} catch (e) {
  window.zentarisError = String(e.message || e);
  show(window.zentarisError);
}

// For tests and the benchmark: start, step turns on the virtual clock, read the frame and
// the game's state.
window.zentaris = {
  start: () => {
    if (window.zentarisError) throw new Error(window.zentarisError);
    if (!game.finished) game.start();
    return game.turns;
  },
  step: (n) => game.step(n),
  turns: () => game.turns,
  finished: () => game.finished,
  exitCode: () => game.exitCode,
  errors: () => game.err,
  dump: () => game.dump(),
  keys: (codes) => { game.held = 0; for (const c of codes) game.keyDown(c); },
  timing: () => game.timing,
  // The sounds and tunes played, as the runner's trace lists them.
  sounded: () => game.sounded,
  volumes: () => [game.musicGain.gain.value, game.effectsGain.gain.value],
  // Bytes of every file the page fetched so far.
  fetched: () => performance.getEntriesByType('resource').reduce((n, e) => n + e.encodedBodySize, 0),
  // The canvas as 640x480 RGBA, base64.
  frame: () => {
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let s = '';
    for (let i = 0; i < data.length; i += 32768) s += String.fromCharCode(...data.subarray(i, i + 32768));
    return btoa(s);
  },
};
window.zentarisReady = true;
