// On-screen controls for touch screens: a direction pad, the four action buttons and taps on the
// picture, each held by its own finger, all turned into the same key bits the keyboard sets.
'use strict';

(() => {
  const KEY_BITS = {left: 0, right: 1, up: 2, down: 3, space: 4, enter: 5, tab: 6, shift: 7};
  const DEAD_CENTRE = 0.18;  // of the pad's size: a finger resting on the middle presses nothing

  class TouchControls {
    // `onChange(mask)` is told whenever the bits change.
    constructor({dpad, buttons, picture}, onChange) {
      this.onChange = onChange;
      this.byPointer = new Map();  // pointerId -> the bit it holds (or -1)
      this.lingering = 0;          // bits let go before the game read them once
      this.readCount = 0;
      this.pressedAtRead = [];     // bit -> readCount when it went down

      this.listen(dpad, (event) => this.directionAt(dpad, event));
      for (const button of buttons.querySelectorAll('[data-key]')) {
        this.listen(button, () => KEY_BITS[button.dataset.key]);
      }
      // A tap on the picture answers "PUSH SPACE KEY" and messages; a mouse click only focuses it.
      this.listen(picture, () => KEY_BITS.space, (event) => event.pointerType !== 'mouse');
    }

    // The bits held now, as the game reads them.
    mask() {
      let mask = this.lingering;
      for (const bit of this.byPointer.values()) if (bit >= 0) mask |= 1 << bit;
      return mask;
    }

    // Called after each key read of the game: a tap shorter than a tick is still seen once, then let go.
    afterRead() {
      ++this.readCount;
      if (this.lingering) {
        this.lingering = 0;
        this.onChange(this.mask());
      }
    }

    listen(element, bitOf, accepts = () => true) {
      const press = (event) => {
        if (!accepts(event)) return;
        event.preventDefault();  // no focus change, text selection or emulated mouse events
        element.setPointerCapture?.(event.pointerId);
        this.hold(event.pointerId, bitOf(event));
      };
      element.addEventListener('pointerdown', press);
      element.addEventListener('pointermove', (event) => {
        if (this.byPointer.has(event.pointerId)) this.hold(event.pointerId, bitOf(event));
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        element.addEventListener(type, (event) => this.hold(event.pointerId, null));
      }
      element.addEventListener('contextmenu', (event) => event.preventDefault());  // a long press
    }

    // Sets what a finger holds: a bit, -1 for nothing (resting on the pad's middle), null when lifted.
    hold(pointerId, bit) {
      const before = this.byPointer.get(pointerId);
      if (before === bit || (before === undefined && bit === null)) return;
      if (bit === null) this.byPointer.delete(pointerId);
      else this.byPointer.set(pointerId, bit);
      if (bit !== null && bit >= 0 && !this.isHeld(bit, pointerId)) this.pressedAtRead[bit] = this.readCount;
      if (before >= 0 && !this.isHeld(before) && this.pressedAtRead[before] === this.readCount) {
        this.lingering |= 1 << before;
      }
      this.onChange(this.mask());
    }

    isHeld(bit, exceptPointer) {
      for (const [pointer, held] of this.byPointer) if (held === bit && pointer !== exceptPointer) return true;
      return false;
    }

    directionAt(pad, event) {
      const box = pad.getBoundingClientRect();
      const dx = (event.clientX - box.left) / box.width - 0.5;
      const dy = (event.clientY - box.top) / box.height - 0.5;
      if (Math.hypot(dx, dy) < DEAD_CENTRE) return -1;
      if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? KEY_BITS.left : KEY_BITS.right;
      return dy < 0 ? KEY_BITS.up : KEY_BITS.down;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {TouchControls});
})();
