// Game pads on the page (the browser's Gamepad API), turned into the game's key bits by the window's own
// rules (the program's krast_pad_mask): the d-pad and the left stick walk, A, B, X, Back, Y and the
// shoulders are Space, Enter, Tab and Shift.
'use strict';

(() => {
  // The browser's standard layout (button index) named as pad_mapping.h's PadButton order: A B X Y Back
  // Guide Start, the stick buttons, the shoulders, then the d-pad up, down, left, right. The triggers
  // (6, 7) are axes to SDL and no game key.
  const STANDARD_TO_PAD = {0: 0, 1: 1, 2: 2, 3: 3, 8: 4, 16: 5, 9: 6, 10: 7, 11: 8, 4: 9, 5: 10, 12: 11, 13: 12,
    14: 13, 15: 14};
  const axis = (value = 0) => Math.round(value < 0 ? value * 32768 : value * 32767);

  class Gamepads {
    // `maskOf(buttons, stickX, stickY)`: the program's rule for one pad's keys.
    // `onAnnounced()` is told when the browser first tells of a pad.
    constructor(maskOf, onAnnounced = () => {}) {
      this.maskOf = maskOf;
      this.held = 0;         // the keys the pads hold, at the last look
      this.pressed = 0;      // the keys that went down at the last look
      this.swallowed = 0;    // keys held that are not the game's until let go (they closed the help...)
      this.connected = false;
      this.used = false;     // a pad has pressed a key since the page opened
      this.latch = new window.KrastWeb.PressLatch();
      // The browser shows the page no pad before it tells of one (the first press on a pad already
      // plugged in tells of it too): until then there is nothing to look at. One told of while the page
      // was loading, before this listened, is among the pads already.
      this.announced = (navigator.getGamepads?.() || []).some((pad) => pad);
      window.addEventListener('gamepadconnected', () => {
        if (this.announced) return;
        this.announced = true;
        onAnnounced();
      });
    }

    // Looks at the pads; returns whether the keys they hold have changed.
    poll() {
      if (!this.announced) return false;
      const pads = (navigator.getGamepads?.() || []).filter((pad) => pad && pad.connected !== false);
      this.connected = pads.length > 0;
      let held = 0;
      for (const pad of pads) {
        let buttons = 0;
        pad.buttons.forEach((button, index) => {
          const pressed = typeof button === 'object' ? button.pressed : button === 1;
          if (pressed && index in STANDARD_TO_PAD) buttons |= 1 << STANDARD_TO_PAD[index];
        });
        held |= this.maskOf(buttons, axis(pad.axes[0]), axis(pad.axes[1]));
      }
      const before = this.held;
      this.swallowed &= held;
      this.pressed = held & ~before;
      this.latch.press(this.pressed);
      this.latch.letGo(before & ~held);
      this.held = held;
      if (held) this.used = true;
      return held !== before;
    }

    // The keys held now do not reach the game until they are let go: they worked the page (closed the help,
    // started a new game), or were held when the help opened.
    swallow() {
      this.swallowed = this.held;
      this.latch.clear();
    }

    // The keys the game reads now (a press let go before a read saw it still counts).
    mask() { return (this.held & ~this.swallowed) | this.latch.lingering; }

    afterRead(read) { this.latch.read(read); }

    tick() { return this.latch.tick(); }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {Gamepads});
})();
