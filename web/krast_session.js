// The session to continue: the demo of the last game played on the page, kept in the browser's storage
// (IndexedDB, which holds what the desktop's session may hold; localStorage where there is no IndexedDB).
// A session an earlier page kept in localStorage is read once and moved.
'use strict';

(() => {
  const STORAGE_KEY = 'krast.session';
  // Beside the session: the floor it was left on, the deepest it reached and when, for the title's note.
  const NOTE_KEY = 'krast.session.note';
  const DATABASE = 'krast';
  const SESSIONS = 'sessions';
  const SESSION_ID = 'session';
  // The games a new one replaced, by when they were kept: the last ten always, older ones while all of them
  // hold under 64 MiB, thirty at most (as the desktop keeps them).
  const KEPT = 'kept';
  const FEWEST_KEPT = 10;
  const MOST_KEPT = 30;
  const KEPT_BYTES = 64 * 1024 * 1024;

  // Why the storage refused: a reason the page puts in its words (krast_page_words.js).
  const refusal = (error) => (error?.name === 'QuotaExceededError' ? {why: 'storageFull'}
    : {why: 'storageRefused', detail: String(error?.message ?? error)});

  // The page's database, or null where the browser has none or refuses it.
  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = window.indexedDB.open(DATABASE, 1);
      } catch {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore(SESSIONS);
        request.result.createObjectStore(KEPT);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  // One request of a transaction on the sessions, settled when the transaction is done (`act` is given the
  // sessions, then the kept games, and returns the request whose result the promise resolves to).
  function transact(db, mode, act) {
    return new Promise((resolve, reject) => {
      let transaction;
      let request;
      try {
        transaction = db.transaction([SESSIONS, KEPT], mode);
        request = act(transaction.objectStore(SESSIONS), transaction.objectStore(KEPT));
      } catch (error) {
        reject(error);
        return;
      }
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error ?? request.error);
      transaction.onabort = () => reject(transaction.error ?? request.error);
    });
  }

  class SessionStore {
    constructor(storage) {
      this.storage = storage;
      this.lastSaved = null;  // the text written last, not written again
      this.exists = false;    // whether a session is kept, once `ready`
      this.note = null;
      this.db = null;
      this.ready = this.open();  // resolves once what is kept is known
    }

    async open() {
      this.db = await openDatabase();
      const legacy = this.readLegacy();
      if (!this.db) {
        this.exists = legacy.text !== null;
        this.note = legacy.note;
        return;
      }
      try {
        const kept = await transact(this.db, 'readonly', (sessions) => sessions.get(SESSION_ID));
        if (kept) {
          this.exists = true;
          this.note = kept.note ?? null;
        } else if (legacy.text !== null) {  // moved once; the old copy goes only once the new one is kept
          await transact(this.db, 'readwrite', (sessions) => sessions.put(legacy, SESSION_ID));
          this.exists = true;
          this.note = legacy.note;
        }
        if (legacy.text !== null) {
          this.storage.removeItem(STORAGE_KEY);
          this.storage.removeItem(NOTE_KEY);
        }
      } catch {
        this.db = null;  // a database that fails is not used: the session is kept as before
        this.exists = legacy.text !== null;
        this.note = legacy.note;
      }
    }

    readLegacy() {
      try {
        const text = this.storage?.getItem(STORAGE_KEY) ?? null;
        const note = JSON.parse(this.storage?.getItem(NOTE_KEY) ?? 'null');
        return {text, note: SessionStore.sound(note) ? note : null};
      } catch {
        return {text: null, note: null};
      }
    }

    static sound(note) {
      return Boolean(note && Number.isInteger(note.floor) && Number.isInteger(note.deepest));
    }

    // The saved demo text, or null.
    async load() {
      await this.ready;
      if (!this.db) return this.readLegacy().text;
      try {
        return (await transact(this.db, 'readonly', (sessions) => sessions.get(SESSION_ID)))?.text ?? null;
      } catch {
        return null;
      }
    }

    has() {
      return this.exists;
    }

    // What the note beside the session says ({floor, deepest, savedAt}), or null.
    loadNote() {
      return this.note;
    }

    // Keeps demo text, and its `note` beside it; resolves to null when it is kept, else why not ({why, detail}).
    // With `replaces`, the session kept so far is another game, which is kept among the games replaced.
    async save(text, note = null, {replaces = false} = {}) {
      await this.ready;
      if (text === this.lastSaved) return null;
      note = SessionStore.sound(note) ? note : null;
      if (this.db) {
        try {
          await transact(this.db, 'readwrite', (sessions, kept) => {
            if (replaces) {
              sessions.get(SESSION_ID).onsuccess = (event) => {
                const old = event.target.result;
                if (old?.text) kept.put({...old, keptAt: old.note?.savedAt ?? Date.now()}, Date.now());
              };
            }
            return sessions.put({text, note}, SESSION_ID);
          });
          if (replaces) await this.pruneKept();
        } catch (error) {
          return refusal(error);
        }
      } else {
        if (!this.storage) return {why: 'storageOff'};
        try {
          this.storage.setItem(STORAGE_KEY, text);
          if (note) this.storage.setItem(NOTE_KEY, JSON.stringify(note));
          else this.storage.removeItem(NOTE_KEY);
        } catch (error) {
          return refusal(error);
        }
      }
      this.lastSaved = text;
      this.exists = true;
      this.note = note;
      return null;
    }

    // The games kept, the one played last first: [{id, keptAt, deepest}] (none without IndexedDB).
    async listKept() {
      await this.ready;
      if (!this.db) return [];
      const games = [];
      await new Promise((resolve, reject) => {
        const request = this.db.transaction(KEPT, 'readonly').objectStore(KEPT).openCursor(null, 'prev');
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) {
            resolve();
            return;
          }
          games.push({id: cursor.key, keptAt: cursor.value.keptAt, deepest: cursor.value.note?.deepest ?? null,
            bytes: cursor.value.text.length});
          cursor.continue();
        };
        request.onerror = () => reject(request.error);
      });
      return games;
    }

    // The kept game `id` becomes the session, and the session is kept in its place. Resolves to the game's
    // text, or null when it is gone.
    async takeKept(id) {
      await this.ready;
      if (!this.db) return null;
      let taken = null;
      await transact(this.db, 'readwrite', (sessions, kept) => {
        const request = kept.get(id);
        request.onsuccess = () => {
          taken = request.result ?? null;
          if (!taken) return;
          kept.delete(id);
          sessions.get(SESSION_ID).onsuccess = (event) => {
            const old = event.target.result;
            if (old?.text) kept.put({...old, keptAt: old.note?.savedAt ?? Date.now()}, Date.now());
          };
          sessions.put({text: taken.text, note: taken.note ?? null}, SESSION_ID);
        };
        return request;
      });
      if (!taken) return null;
      this.exists = true;
      this.note = taken.note ?? null;
      this.lastSaved = null;
      await this.pruneKept();
      return taken.text;
    }

    async pruneKept() {
      const games = await this.listKept();
      let bytes = 0;
      const gone = games.filter((game, i) => {
        bytes += game.bytes;
        return i >= FEWEST_KEPT && (i >= MOST_KEPT || bytes > KEPT_BYTES);
      });
      if (gone.length) await transact(this.db, 'readwrite', (sessions, kept) => gone.map((game) => kept.delete(game.id)).pop());
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {SessionStore});
})();
