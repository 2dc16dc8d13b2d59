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

  const refusal = (error) => (error?.name === 'QuotaExceededError' ? "the browser's storage is full"
    : `the browser's storage refused it (${error?.message ?? error})`);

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
      request.onupgradeneeded = () => request.result.createObjectStore(SESSIONS);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  // One request of a transaction on the sessions, settled when the transaction is done.
  function transact(db, mode, act) {
    return new Promise((resolve, reject) => {
      let transaction;
      let request;
      try {
        transaction = db.transaction(SESSIONS, mode);
        request = act(transaction.objectStore(SESSIONS));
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

    // Keeps demo text, and its `note` beside it; resolves to null when it is kept, else why not (one line).
    async save(text, note = null) {
      await this.ready;
      if (text === this.lastSaved) return null;
      note = SessionStore.sound(note) ? note : null;
      if (this.db) {
        try {
          await transact(this.db, 'readwrite', (sessions) => sessions.put({text, note}, SESSION_ID));
        } catch (error) {
          return refusal(error);
        }
      } else {
        if (!this.storage) return "the browser's storage is turned off";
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
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {SessionStore});
})();
