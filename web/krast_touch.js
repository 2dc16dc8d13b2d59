// On-screen controls for touch screens: a direction pad, the four action buttons and taps on the
// picture, each held by its own finger, all turned into the same key bits the keyboard sets.
'use strict';

(() => {
  const KEY_BITS = {left: 0, right: 1, up: 2, down: 3, space: 4, enter: 5, tab: 6, shift: 7};
  const DEAD_CENTRE = 0.18;  // of the pad's size: a finger resting on the middle presses nothing
  // A click this soon after a finger went down on a control is that finger's own (a long press is longer).
  const ACTIVATION_AFTER_TOUCH_MS = 5000;

  const SHIFT = 1 << KEY_BITS.shift;
  const DIRECTIONS = 0b1111;

  class TouchControls {
    // `onChange(mask)` is told whenever the bits change.
    constructor({dpad, buttons, picture}, onChange) {
      this.onChange = onChange;
      this.byPointer = new Map();  // pointerId -> the bit it holds (or -1)
      this.latch = new window.KrastWeb.PressLatch();  // a tap let go before the game read it still counts
      this.shown = new Map();      // bit -> the control (or the pad's arrow) showing it pressed
      this.shownHeld = 0;          // the bits the controls show pressed
      // With Turn held: 'shift' (Shift is read first), 'direction' (a direction alone turns), 'gap' (one
      // read of neither, so the next Shift is a new press). `turnedTo` is the direction read last.
      this.turnPhase = 'shift';
      this.turnedTo = 0;
      this.pointerDownAt = -Infinity;  // when a finger (or the mouse) last went down on a control

      this.listen(dpad, (event) => this.directionAt(dpad, event));
      for (const arrow of dpad.querySelectorAll('.arrow')) {
        const way = ['left', 'right', 'up', 'down'].find((name) => arrow.classList.contains(name));
        this.shown.set(KEY_BITS[way], arrow);
        this.listenForActivation(arrow, KEY_BITS[way]);
      }
      for (const button of buttons.querySelectorAll('[data-key]')) {
        this.listen(button, () => KEY_BITS[button.dataset.key]);
        this.shown.set(KEY_BITS[button.dataset.key], button);
        this.listenForActivation(button, KEY_BITS[button.dataset.key]);
      }
      // A tap on the picture answers "PUSH SPACE KEY" and messages; a mouse click only focuses it.
      this.listen(picture, () => KEY_BITS.space, (event) => event.pointerType !== 'mouse');
    }

    held() { return this.fingers() | this.latch.lingering; }

    // The bits fingers hold now.
    fingers() {
      let bits = 0;
      for (const bit of this.byPointer.values()) if (bit >= 0) bits |= 1 << bit;
      return bits;
    }

    // The bits the game reads now. The game turns on Shift, then an arrow read without Shift (the highest
    // key wins a read), so Turn held with a direction is given as that: Shift, then the direction alone,
    // then nothing for one read before the next Shift.
    mask() {
      const bits = this.held();
      if (!(bits & SHIFT)) return bits;
      if (this.turnPhase === 'shift') return bits & ~DIRECTIONS;
      if (this.turnPhase === 'gap') return bits & ~DIRECTIONS & ~SHIFT;
      return bits & DIRECTIONS ? bits & ~SHIFT : bits;
    }

    // Called after each key read of the game with the bits it read.
    afterRead(read) {
      const phase = this.turnPhase;
      if (phase === 'shift' && read & SHIFT) this.turnPhase = 'direction';
      if (phase === 'direction' && read & DIRECTIONS) this.turnedTo = read & DIRECTIONS;
      if (phase === 'gap') this.turnPhase = 'shift';
      const before = this.mask();
      this.latch.read(read);
      this.endTurn();
      this.changed(before);
    }

    // The page's tick: taps the game has read are let go.
    tick() {
      const before = this.mask();
      if (!this.latch.tick()) return;
      this.endTurn();
      this.changed(before);
    }

    // Tells of a change of the bits read, and shows which controls are pressed (a tap until it is read).
    changed(before) {
      const held = this.held();
      // The controls are touched only when what they show changes: this runs at every key read.
      if (held !== this.shownHeld) {
        for (const [bit, control] of this.shown) control.classList.toggle('pressed', (held & (1 << bit)) !== 0);
        this.shownHeld = held;
      }
      if (this.mask() !== before) this.onChange(this.mask());
    }

    // Once the direction turned to is let go (or changed), the next turn needs a fresh Shift.
    endTurn() {
      if (this.turnPhase === 'direction' && this.turnedTo && (this.held() & DIRECTIONS) !== this.turnedTo) {
        this.turnPhase = 'gap';
        this.turnedTo = 0;
      }
    }

    // A screen reader's double-tap (VoiceOver, TalkBack) activates a control with a click and no finger on
    // it: one short press, as a tap. The click that follows a finger's own press is not a second one.
    listenForActivation(control, bit) {
      control.addEventListener('click', (event) => {
        event.preventDefault();
        if (performance.now() - this.pointerDownAt < ACTIVATION_AFTER_TOUCH_MS) return;
        const before = this.mask();
        this.latch.press(1 << bit);
        this.latch.letGo(1 << bit);
        this.changed(before);
      });
    }

    listen(element, bitOf, accepts = () => true) {
      const press = (event) => {
        if (!accepts(event)) return;
        this.pointerDownAt = performance.now();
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

    // Sets what a finger holds: a bit, -1 for nothing (resting on the pad's middle), null when lifted. A
    // press let go before any read saw it is held by the latch: a tap shorter than a tick counts.
    hold(pointerId, bit) {
      const before = this.byPointer.get(pointerId);
      if (before === bit || (before === undefined && bit === null)) return;
      const maskBefore = this.mask();
      const fingersBefore = this.fingers();
      if (bit === KEY_BITS.shift && !(this.held() & SHIFT)) {
        this.turnPhase = 'shift';
        this.turnedTo = 0;
      }
      if (bit === null) this.byPointer.delete(pointerId);
      else this.byPointer.set(pointerId, bit);
      const fingers = this.fingers();
      this.latch.press(fingers & ~fingersBefore);
      this.latch.letGo(fingersBefore & ~fingers);
      this.endTurn();
      this.changed(maskBefore);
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
