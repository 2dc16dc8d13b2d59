// Where the keyboard's keys and the pointers go: to the game's key flags, the menu, the help, the page's
// controls or a new start. Part of the page (krast_page.js).
'use strict';

(() => {
  const NOT_RESTARTING = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'Escape']);
  // The questions asked with Ctrl, as the window asks them: the cells around, what is in view, the
  // stairway and key seen with the hero's place on the map, and the status (the narrator's numbers).
  const QUESTION_OF_KEY = {a: 1, v: 2, m: 3, i: 4};
  const $ = (id) => document.getElementById(id);

  class PageInputRouter {
    // The game's keys go to the game unless one of the page's own controls has the focus.
    gameHasKeys() {
      const active = document.activeElement;
      return !active || active === document.body || active === document.documentElement || active === this.canvas;
    }

    // Notes a key of the keyboard going down or up; returns whether it is one of the game's keys.
    setKey(event, down) {
      if (!this.heldKeys.press(event, down)) return false;
      this.keysChanged();
      return true;
    }

    keysChanged() {
      const keys = this.heldKeys.mask();
      if (keys !== this.keys) {
        this.keys = keys;
        this.wake(this.keyWaiters);
      }
    }

    releaseKeys() {
      this.heldKeys.releaseAll();
      this.keysChanged();
    }

    keyDown(event) {
      this.lastInput = 'keyboard';
      this.sound.unlock();
      if (this.keyDialog.open) return;  // the dialog takes every key
      if (this.helpShown()) {
        // Any key closes the help and goes no further.
        event.preventDefault();
        this.closeHelp();
      } else if (event.key === 'F1') {
        event.preventDefault();
        this.openHelp();
      } else if (event.key === 'F6' && !event.ctrlKey && !event.altKey && !event.metaKey) {
        // Rewind the game played; a demo watched has its own jump back, which F6 works there.
        event.preventDefault();
        if (this.phase === 'watching') {
          if (!event.repeat) this.jump(-1);
        } else if (!event.repeat) {
          this.rewind();
        }
      } else if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'q') {
        event.preventDefault();
        this.command('quit');
      } else if (event.ctrlKey && !event.altKey && QUESTION_OF_KEY[event.key.toLowerCase()] &&
                 (event.key.toLowerCase() === 'i' || this.gameHasKeys())) {
        // Ctrl+A and Ctrl+V keep their usual work in the page's own controls.
        event.preventDefault();
        this.ask(QUESTION_OF_KEY[event.key.toLowerCase()]);
      } else if (this.menu.handleKey(event)) {
        event.preventDefault();
      } else if (event.key === 'Escape' && this.phase === 'continuing') {
        event.preventDefault();
        this.stopContinuing();
      } else if (!this.gameHasKeys()) {
        // Tab, Enter, Space and the arrows work the focused control as on any page.
      } else if (event.key === 'Escape') {
        event.preventDefault();
        // From the game to the page's controls, whose Tab order follows (or to "Options" where they wait).
        if (this.pageControlsTucked() && !$('page-controls').classList.contains('open')) {
          $('page-controls-button').focus();
        } else {
          $('fullscreen').focus();
        }
      } else if (this.phase === 'watching') {
        // The game's keys are the demo's: the keyboard works the timeline, and nothing reaches the game.
        if (!event.ctrlKey && !event.altKey && !event.metaKey && this.timelineKey(event)) event.preventDefault();
      } else if (this.phase === 'stopped' && this.module && !event.repeat && !event.ctrlKey && !event.altKey &&
                 !event.metaKey && !NOT_RESTARTING.has(event.key)) {
        event.preventDefault();
        this.startRun(null);
      } else if (!event.ctrlKey && !event.metaKey && this.setKey(event, true)) {
        event.preventDefault();
      }
    }

    // The keyboard and the pointers, as the page hears them (before any control takes them).
    listenToInput() {
      window.addEventListener('keydown', (event) => this.keyDown(event));
      window.addEventListener('keyup', (event) => {
        // A key let go is always let go, even if the menu or a control took its press.
        if (this.setKey(event, false) && this.gameHasKeys()) event.preventDefault();
      });
      // Key releases are not seen while the page has no focus: nothing stays held.
      window.addEventListener('blur', () => this.releaseKeys());
      window.addEventListener('pointerdown', (event) => {
        this.lastInput = 'pointer';
        this.sound.unlock();
        if (event.pointerType === 'touch' && !this.touchSeen) {
          this.touchSeen = true;
          this.applySettings();
        }
      }, {capture: true});
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageInputRouter});
})();
