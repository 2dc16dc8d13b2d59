// The keyboard's keys as the game's key settings name them (the desktop's names: "Left", "Return",
// "Keypad Enter", "Left Shift", "A", "Keypad 8"), which game key flags the keys held now set, and the
// rule that a press too short for the game's reads still counts (for the keyboard and the touch controls).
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

  // A game key pressed and let go before any key read saw it is still read as held, by every read until
  // the page's next tick. The game reads a turn's keys twice within one tick (the first read acts only on
  // Space, Enter, Tab and Shift, the second on the arrows): a press handed to the first read alone would
  // never reach the second. Kept to the tick, a short press reads exactly as a key held that long, so what
  // the game sees is still something a player's keys can do.
  class PressLatch {
    constructor() {
      this.unread = 0;     // bits pressed that no read has seen yet
      this.lingering = 0;  // such bits already let go: read as held until the tick after a read saw them
      this.seen = 0;       // lingering bits a read has seen
    }

    // Bits that go down (`bits`, not held before).
    press(bits) {
      this.unread |= bits;
      this.seen &= ~bits;  // a new press gets a read of its own
    }

    // Bits no longer held by anything.
    letGo(bits) { this.lingering |= bits & this.unread; }

    // After a key read of the game, with the bits it read.
    read(bits) {
      this.seen |= this.lingering & bits;
      this.unread &= ~bits;
    }

    // The page's tick: what reads have seen is let go.
    tick() {
      const before = this.lingering;
      this.lingering &= ~this.seen;
      this.seen = 0;
      return this.lingering !== before;
    }

    clear() {
      this.unread = 0;
      this.lingering = 0;
      this.seen = 0;
    }
  }

  // The keys held now and the game key flags they set, under one set of bindings; a press let go before
  // the game saw it is held by the PressLatch.
  class HeldKeys {
    constructor() {
      this.flagOf = new Map();  // key name -> flag
      this.held = new Map();    // the physical key (event.code, else the name) -> flag
      this.latch = new PressLatch();
    }

    // `bindings`: {left: ['Left'], ..., shift: ['Left Shift', 'Right Shift']}.
    bind(bindings) {
      this.flagOf = new Map();
      window.KrastWeb.GAME_KEYS.forEach((game, flag) => {
        for (const key of bindings[game]) this.flagOf.set(key, flag);
      });
      this.held.clear();
      this.latch.clear();
    }

    // The game key flag of a key event, or undefined.
    flag(event) { return this.flagOf.get(keyName(event)); }

    // Notes a key going down or up; returns whether it is one of the game's keys. A key let go is the
    // key that went down, whatever it types now.
    press(event, down) {
      const id = event.code || keyName(event);
      const before = this.heldMask();
      if (!down && this.held.has(id)) {
        this.held.delete(id);
        this.latch.letGo(before & ~this.heldMask());
        return true;
      }
      const flag = this.flag(event);
      if (flag === undefined) return false;
      if (down) this.held.set(id, flag);
      this.latch.press(this.heldMask() & ~before);
      return true;
    }

    // Focus lost: nothing stays held, not even a short press.
    releaseAll() {
      this.held.clear();
      this.latch.clear();
    }

    heldMask() {
      let mask = 0;
      for (const flag of this.held.values()) mask |= 1 << flag;
      return mask;
    }

    // The flags the game reads now.
    mask() { return this.heldMask() | this.latch.lingering; }

  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {keyName, HeldKeys, PressLatch});
})();
