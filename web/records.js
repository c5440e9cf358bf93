// SPDX-License-Identifier: MIT
// The game's records in the browser: score.zts, settings.ini, replays/ and outbox/, each file
// whole under its path in IndexedDB, in the formats the window game writes. The module writes
// them through the page's WASI (wasi.js); the store hears of every record file the module has
// finished (closed, or renamed into place by the game's atomic writer) and writes it at once,
// so a tab closed at any moment loses nothing the window game would have kept.

const DATABASE = 'zentaris';
const FILES = 'files'; // path -> the file's bytes
const PAGE = 'page';   // the page's own notes: whether the keys were shown on a first visit
const LOCK = 'zentaris-records';

// The module's files that are records, kept across visits. Temporary files are not: the
// game renames each into place when it is whole, and the rename is what is kept.
export function isRecord(path) {
  return /^(score\.zts(\.damaged|\.before-import)?|settings\.ini|(replays|outbox)\/[^/]+)$/.test(path) &&
    !path.endsWith('.tmp');
}

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// Why the browser's storage failed, in a few words: a full store's error often has no message.
export function storageTrouble(error) {
  if (!error) return 'aborted';
  if (error.name === 'QuotaExceededError') return "this browser's storage for the site is full";
  return error.message || error.name || String(error);
}

export class RecordStore {
  // The store with every record in it, or null with the reason when this browser keeps no
  // IndexedDB for the page (then the records last one visit). Even reading `indexedDB` may
  // throw (storage turned off for the site): that too is a browser without storage.
  static async open() {
    try {
      if (typeof indexedDB === 'undefined') return { store: null, records: new Map(), why: 'no IndexedDB' };
      const open = indexedDB.open(DATABASE, 1);
      open.onupgradeneeded = () => {
        open.result.createObjectStore(FILES);
        open.result.createObjectStore(PAGE);
      };
      const store = new RecordStore(await request(open));
      return { store, records: await store.loadAll(), why: '' };
    } catch (e) {
      return { store: null, records: new Map(), why: storageTrouble(e) };
    }
  }

  constructor(db) {
    this.db = db;
    this.last = Promise.resolve();
    this.onError = null; // told why a write failed
  }

  // Every record file: a Map of path to bytes.
  async loadAll() {
    const tx = this.db.transaction(FILES, 'readonly');
    const store = tx.objectStore(FILES);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    return new Map(keys.map((k, i) => [k, new Uint8Array(values[i])]));
  }

  // One change, in a transaction of its own. Transactions on one store run in the order they
  // were made, so the last write of a file wins, as on a disk.
  change(what, path, apply) {
    const tx = this.db.transaction(FILES, 'readwrite');
    apply(tx.objectStore(FILES));
    const done = new Promise((resolve) => {
      tx.oncomplete = () => resolve(true);
      tx.onabort = tx.onerror = () => {
        if (this.onError) this.onError(`cannot ${what} ${path}: ${storageTrouble(tx.error)}`);
        resolve(false);
      };
    });
    if (tx.commit) tx.commit(); // on its way now, not when the page next idles
    this.last = this.last.then(() => done);
    return done;
  }

  put(path, bytes) { return this.change('keep', path, (s) => s.put(bytes.slice(), path)); }
  remove(path) { return this.change('remove', path, (s) => s.delete(path)); }
  // Once every change made so far is written.
  flushed() { return this.last; }

  async note(key) {
    return request(this.db.transaction(PAGE, 'readonly').objectStore(PAGE).get(key));
  }
  forgetNotes() {
    const tx = this.db.transaction(PAGE, 'readwrite');
    tx.objectStore(PAGE).clear();
    return new Promise((resolve) => { tx.oncomplete = tx.onabort = tx.onerror = () => resolve(); });
  }
  setNote(key, value) {
    const tx = this.db.transaction(PAGE, 'readwrite');
    tx.objectStore(PAGE).put(value, key);
    if (tx.commit) tx.commit();
  }
}

// One game per browser profile, as one window copy per records folder: the page holds a Web
// Lock for as long as it plays. A second tab calls `busy()` and waits for the lock, so it
// starts once the first has gone. Returns a function that lets the lock go.
export async function takeRecords(busy) {
  if (navigator.locks) {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const got = await new Promise((resolve) => {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? held : undefined;
      });
    });
    if (!got) {
      busy();
      await new Promise((resolve) => navigator.locks.request(LOCK, () => { resolve(); return held; }));
    }
    return release;
  }
  return takeLease(busy);
}

// Without Web Locks (a page not served from a secure origin): a lease in localStorage that
// the holder renews every second; one not renewed for three is a tab that has gone.
const LEASE = 'zentaris.records-lease', RENEW_MS = 1000, STALE_MS = 3000;

async function takeLease(busy) {
  const me = `${Date.now()}-${Math.random()}`;
  const holder = () => {
    try { return JSON.parse(localStorage.getItem(LEASE) || 'null'); } catch (e) { return null; }
  };
  const free = () => { const h = holder(); return !h || h.id === me || Date.now() - h.at > STALE_MS; };
  const renew = () => { try { localStorage.setItem(LEASE, JSON.stringify({ id: me, at: Date.now() })); } catch (e) { /* none */ } };
  if (!free()) {
    busy();
    while (!free()) await new Promise((r) => setTimeout(r, RENEW_MS));
  }
  renew();
  const timer = setInterval(renew, RENEW_MS);
  const release = () => {
    clearInterval(timer);
    const h = holder();
    if (h && h.id === me) localStorage.removeItem(LEASE);
  };
  addEventListener('pagehide', release);
  return release;
}
