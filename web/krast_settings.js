// The page's settings (picture size and scaling, sound and volume, language, key bindings, demo speed,
// touch controls), kept in the browser; a stored value that cannot be used is said once and not used.
'use strict';

(() => {
  const STORAGE_KEY = 'krast.settings';

  // Each setting with its allowed values; the first is the default. null: the program's own, known once it
  // has loaded (see Settings.takeChoices); until then the setting is null and a stored value waits.
  const CHOICES = {
    size: ['fit', 'small', 'large'],           // fit the space, or Shrink's and Enlarge's fixed sizes
    scaling: ['sharp', 'stretched'],           // whole-number factors, or all the room there is (a phone's)
    sound: [true, false],
    volume: null,                              // per cent, of the sound output only: the window's steps
    language: ['ja', 'en'],                    // the game's messages and the game window's words
    demoSpeed: null,                           // the program's speed ladder, normal speed (1) first
    touchControls: ['auto', 'on', 'off'],      // auto: shown on a touch screen
    toldAboutHelp: [false, true],              // the first visit has said that F1 shows the keys
  };
  // The key bindings are a table checked by the game's own rules once the program has loaded
  // (see KrastPage.checkKeyBindings); until then only their shape is looked at. null: the defaults.
  const KEYS = 'keys';

  const GAME_KEYS = ['left', 'right', 'up', 'down', 'space', 'enter', 'tab', 'shift'];

  // {left: ['Left'], ..., enter: ['Return', 'Keypad Enter'], ...}: one or two key names for each game key.
  function isKeyTable(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value) &&
      Object.keys(value).length === GAME_KEYS.length && GAME_KEYS.every((name) => Array.isArray(value[name]) &&
        value[name].length >= 1 && value[name].length <= 2 &&
        value[name].every((key) => typeof key === 'string' && /^[^\t\n]+$/.test(key)));
  }

  // A key table as the program takes it and gives it back: a line for each game key, two keys split by a tab.
  const keyLines = (table) => GAME_KEYS.map((name) => table[name].join('\t')).join('\n');
  const keyTable = (lines) => Object.fromEntries(lines.trimEnd().split('\n')
    .map((line, flag) => [GAME_KEYS[flag], line.split('\t')]));

  const shown = (value) => JSON.stringify(value);

  // A setting's value when none is stored: the first allowed, but for the language, the browser's first
  // (Japanese for Japanese, English for any other), and for the scaling on a touch screen alone (a phone,
  // whose pixels are too fine for a scale that is not whole to show) all the room there is.
  function defaultOf(name, allowed) {
    if (name === 'scaling' && window.KrastWeb.touchOnlyDevice?.()) return 'stretched';
    if (name !== 'language') return allowed[0];
    const preferred = (navigator.languages?.[0] || navigator.language || '').toLowerCase();
    return preferred === 'ja' || preferred.startsWith('ja-') ? 'ja' : 'en';
  }

  class Settings {
    // `warn(line)` is told once of each stored value that is not used.
    constructor(storage, warn = (line) => console.warn(line)) {
      this.storage = storage;
      this.warn = warn;
      this.values = {[KEYS]: null};
      this.choices = {...CHOICES};
      this.waiting = {};  // stored values of the program's own settings, until it has loaded
      let saved = {};
      try {
        saved = JSON.parse(storage?.getItem(STORAGE_KEY) || '{}');
      } catch (error) {
        if (!(error instanceof SyntaxError)) saved = {};  // storage turned off: nothing to say
        else warn(`krast: the stored settings are not readable (${error.message}); the defaults are used`);
      }
      if (saved === null || typeof saved !== 'object' || Array.isArray(saved)) {
        warn('krast: the stored settings are not a table; the defaults are used');
        saved = {};
      }
      for (const [name, allowed] of Object.entries(CHOICES)) {
        if (allowed) this.take(name, allowed, saved);
        else if (name in saved) this.waiting[name] = saved[name];
      }
      if (KEYS in saved && saved[KEYS] !== null) {
        if (isKeyTable(saved[KEYS])) this.values[KEYS] = saved[KEYS];
        else warn(`krast: stored setting keys: ${shown(saved[KEYS])} is not a key table; the default keys are used`);
      }
      for (const name of Object.keys(saved)) {
        if (!(name in CHOICES) && name !== KEYS) warn(`krast: unknown stored setting ${name} is ignored`);
      }
    }

    // A setting's stored value when it is allowed, else its default, said once.
    take(name, allowed, saved) {
      if (name in saved && !allowed.includes(saved[name])) {
        this.warn(`krast: stored setting ${name}: ${shown(saved[name])} is not one of ` +
          `${allowed.map(shown).join(', ')}; ${shown(defaultOf(name, allowed))} is used`);
      }
      this.values[name] = allowed.includes(saved[name]) ? saved[name] : defaultOf(name, allowed);
    }

    // Once the program has loaded: the allowed values of one of its own settings, the default first.
    takeChoices(name, allowed) {
      this.choices[name] = allowed;
      this.take(name, allowed, this.waiting);
      delete this.waiting[name];
    }

    get(name) { return this.values[name] ?? null; }

    // Keeps a setting; returns false when it could not be stored (it is used all the same).
    set(name, value) {
      if (name === KEYS ? !(value === null || isKeyTable(value)) : !this.choices[name]?.includes(value)) {
        throw new Error(`bad value for setting ${name}: ${shown(value)}`);
      }
      this.values[name] = value;
      try {
        this.storage?.setItem(STORAGE_KEY, JSON.stringify({...this.waiting, ...this.values}));
        return Boolean(this.storage);
      } catch {
        return false;  // a full or refused storage only costs remembering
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

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {
    Settings, browserStorage, SETTING_CHOICES: CHOICES, GAME_KEYS, keyLines, keyTable,
  });
})();
