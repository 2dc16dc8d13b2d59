// The session to continue: the demo of the last game played on the page, kept in the browser's storage.
'use strict';

(() => {
  const STORAGE_KEY = 'krast.session';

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

    // Keeps demo text; returns null when it is kept, else why not (one line).
    save(text) {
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
      return null;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {SessionStore});
})();
