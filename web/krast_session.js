// The session to continue: the demo of the last game played on the page, kept in the browser's storage.
'use strict';

(() => {
  const STORAGE_KEY = 'krast.session';
  // Beside the session: the floor it was left on, the deepest it reached and when, for the title's note.
  const NOTE_KEY = 'krast.session.note';

  class SessionStore {
    constructor(storage) {
      this.storage = storage;
      this.lastSaved = null;  // the text written last, not written again
      this.exists = null;     // whether a session is kept, once known
    }

    // The saved demo text, or null.
    load() {
      try {
        return this.storage?.getItem(STORAGE_KEY) ?? null;
      } catch {
        return null;
      }
    }

    has() {
      this.exists ??= this.load() !== null;
      return this.exists;
    }

    // What the note beside the session says ({floor, deepest, savedAt}), or null.
    loadNote() {
      try {
        const note = JSON.parse(this.storage?.getItem(NOTE_KEY) ?? 'null');
        return note && Number.isInteger(note.floor) && Number.isInteger(note.deepest) ? note : null;
      } catch {
        return null;
      }
    }

    // Keeps demo text, and its `note` beside it; returns null when it is kept, else why not (one line).
    save(text, note = null) {
      if (text === this.lastSaved) return null;
      if (!this.storage) return "the browser's storage is turned off";
      try {
        this.storage.setItem(STORAGE_KEY, text);
      } catch (error) {
        return error?.name === 'QuotaExceededError' ? "the browser's storage is full"
          : `the browser's storage refused it (${error?.message ?? error})`;
      }
      this.lastSaved = text;
      this.exists = true;
      try {
        if (note) this.storage.setItem(NOTE_KEY, JSON.stringify(note));
        else this.storage.removeItem(NOTE_KEY);
      } catch {
        // The note only adds words to the title; the session is kept.
      }
      return null;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {SessionStore});
})();
