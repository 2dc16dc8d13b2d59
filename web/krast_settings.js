// The page's settings (picture size and scaling, sound, demo speed, touch controls), kept in the browser.
'use strict';

(() => {
  const STORAGE_KEY = 'krast.settings';

  // Each setting with its allowed values; the first is the default.
  const CHOICES = {
    size: ['fit', 'small', 'large'],           // fit the space, or Shrink's and Enlarge's fixed sizes
    scaling: ['sharp', 'stretched'],           // whole-number factors, or all the room there is
    sound: [true, false],
    demoSpeed: [1, 2, 4, 8, 'end'],
    touchControls: ['auto', 'on', 'off'],      // auto: shown on a touch screen
  };

  class Settings {
    constructor(storage) {
      this.storage = storage;
      this.values = {};
      let saved = {};
      try {
        saved = JSON.parse(storage?.getItem(STORAGE_KEY) || '{}') || {};
      } catch {
        // Storage turned off, or a value no longer understood: the defaults.
      }
      for (const [name, allowed] of Object.entries(CHOICES)) {
        this.values[name] = allowed.includes(saved[name]) ? saved[name] : allowed[0];
      }
    }

    get(name) { return this.values[name]; }

    set(name, value) {
      if (!CHOICES[name].includes(value)) throw new Error(`bad value for setting ${name}: ${value}`);
      this.values[name] = value;
      try {
        this.storage?.setItem(STORAGE_KEY, JSON.stringify(this.values));
      } catch {
        // A full or refused storage only costs remembering.
      }
    }
  }

  function browserStorage() {
    try {
      return window.localStorage;
    } catch {
      return null;  // refused (some privacy settings throw on access)
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {Settings, browserStorage, SETTING_CHOICES: CHOICES});
})();
