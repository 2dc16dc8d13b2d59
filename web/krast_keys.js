// The keyboard's keys as the game's key settings name them (the desktop's names: "Left", "Return",
// "Keypad Enter", "Left Shift", "A", "Keypad 8"), and which game key flags the keys held now set.
'use strict';

(() => {
  // Keys named by what they do (event.key), so that the keypad's arrows with Num Lock off walk as before.
  const BY_KEY = {
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', ' ': 'Space', Tab: 'Tab',
    Backspace: 'Backspace', Insert: 'Insert', Delete: 'Delete', Home: 'Home', End: 'End', PageUp: 'PageUp',
    PageDown: 'PageDown', Escape: 'Escape', Dead: null, Unidentified: null, Process: null,
  };
  // Keys with a left and a right one: named by where they are (event.code).
  const SIDED = {
    Enter: (code) => (code === 'NumpadEnter' ? 'Keypad Enter' : 'Return'),
    Shift: (code) => (code === 'ShiftRight' ? 'Right Shift' : 'Left Shift'),
    Control: (code) => (code === 'ControlRight' ? 'Right Ctrl' : 'Left Ctrl'),
    Alt: (code) => (code === 'AltRight' ? 'Right Alt' : 'Left Alt'),
    AltGraph: () => 'Right Alt',
  };
  const KEYPAD = {NumpadAdd: '+', NumpadSubtract: '-', NumpadMultiply: '*', NumpadDivide: '/', NumpadDecimal: '.'};
  // The character a key gives without Shift, for when Shift (a game key itself) changes what it types.
  const UNSHIFTED = {
    Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\', Semicolon: ';', Quote: "'",
    Comma: ',', Period: '.', Slash: '/', Backquote: '`',
  };
  const PLAIN_CHARACTERS = new Set([...'0123456789-=[]\\;\',./`']);

  // The desktop's name of the key of a keyboard event, or null for a key that has none.
  function keyName(event) {
    const {key, code = ''} = event;
    if (key in SIDED) return SIDED[key](code);
    if (key in BY_KEY) return BY_KEY[key];
    if (/^F\d{1,2}$/.test(key)) return key;
    if (code.startsWith('Numpad') && [...key].length === 1) {
      return `Keypad ${KEYPAD[code] ?? code.slice('Numpad'.length)}`;
    }
    if ([...key].length !== 1) return null;
    if (/^[a-z]$/i.test(key)) return key.toUpperCase();
    if (PLAIN_CHARACTERS.has(key)) return key;
    // A shifted or foreign character: the key's own place on the keyboard.
    if (/^Key[A-Z]$/.test(code)) return code.slice(3);
    if (/^Digit\d$/.test(code)) return code.slice(5);
    return UNSHIFTED[code] ?? key.toUpperCase();
  }

  // The keys held now and the game key flags they set, under one set of bindings.
  class HeldKeys {
    constructor() {
      this.flagOf = new Map();  // key name -> flag
      this.held = new Map();    // the physical key (event.code, else the name) -> flag
    }

    // `bindings`: {left: ['Left'], ..., shift: ['Left Shift', 'Right Shift']}.
    bind(bindings) {
      this.flagOf = new Map();
      window.KrastWeb.GAME_KEYS.forEach((game, flag) => {
        for (const key of bindings[game]) this.flagOf.set(key, flag);
      });
      this.held.clear();
    }

    // The game key flag of a key event, or undefined.
    flag(event) { return this.flagOf.get(keyName(event)); }

    // Notes a key going down or up; returns whether it is one of the game's keys. A key let go is the
    // key that went down, whatever it types now.
    press(event, down) {
      const id = event.code || keyName(event);
      if (!down && this.held.has(id)) {
        this.held.delete(id);
        return true;
      }
      const flag = this.flag(event);
      if (flag === undefined) return false;
      if (down) this.held.set(id, flag);
      return true;
    }

    releaseAll() { this.held.clear(); }

    mask() {
      let mask = 0;
      for (const flag of this.held.values()) mask |= 1 << flag;
      return mask;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {keyName, HeldKeys});
})();
