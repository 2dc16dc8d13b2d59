// Keys of one's own (checked and bound by the program's own rules) and the help that shows them. Part of
// the page (krast_page.js).
'use strict';

(() => {
  const KW = window.KrastWeb;
  const $ = (id) => document.getElementById(id);

  class PageKeys {
    // Calls an export of the program that takes numbers and texts and returns a text. (Not through
    // ccall, which answers with a promise while the game is suspended in a wait.)
    callForText(name, ...args) {
      const allocated = [];
      const values = args.map((value) => {
        if (typeof value === 'number') return value;
        const bytes = new TextEncoder().encode(value);
        const address = this.module._malloc(bytes.length + 1);
        this.module.HEAPU8.set(bytes, address);
        this.module.HEAPU8[address + bytes.length] = 0;
        allocated.push(address);
        return address;
      });
      try {
        return this.module.UTF8ToString(this.module[`_${name}`](...values));
      } finally {
        allocated.forEach((address) => this.module._free(address));
      }
    }

    // Gives a game key a key by the program's rules (web_key_bindings.cpp): {bindings} when it may have it,
    // else {refused: 'windowKey' | 'notAGameKey' | 'usedByAnother', by: the game key that has it}.
    bindKey(bindings, flag, slot, keyName) {
      const [verdict, ...rest] = this.callForText('krast_bind_key', KW.keyLines(bindings), flag, slot, keyName)
        .split('\n');
      if (verdict === 'bound') return {bindings: KW.keyTable(rest.join('\n'))};
      const [, refused, by] = verdict.split(' ');
      return {refused, by};
    }

    // The bindings in use: the stored ones once the program has found them good, else the original's.
    keyBindings() { return this.settings.get('keys') || this.defaultKeys; }

    // Once the program has loaded: stored bindings it refuses are said once and the defaults used.
    checkKeyBindings() {
      this.defaultKeys = KW.keyTable(this.module.UTF8ToString(this.module._krast_default_key_bindings()));
      const stored = this.settings.get('keys');
      if (stored) {
        const problem = this.callForText('krast_check_key_bindings', KW.keyLines(stored));
        if (problem) {
          console.warn(`krast: stored setting keys: ${problem}; the default keys are used`);
          this.settings.values.keys = null;  // for this visit; the stored text stays until keys are set
        }
      }
      this.heldKeys.bind(this.keyBindings());
    }

    setKeyBindings(bindings) {
      const defaults = JSON.stringify(bindings) === JSON.stringify(this.defaultKeys);
      this.settings.set('keys', defaults ? null : bindings);
      this.heldKeys.bind(this.keyBindings());
      this.keysChanged();
    }

    openKeyDialog() {
      if (!this.module || this.keyDialog.open) return;
      this.closeHelp();
      this.tuckPageControls();
      this.releaseKeys();
      this.keyDialog.show(this.keyBindings(), this.settings.get('language'));
    }

    helpShown() { return !$('help').hidden; }

    openHelp() {
      if (!this.module || this.keyDialog.open) return;
      this.releaseKeys();  // what is held now would stay held for the game while the help is up
      this.pads.swallow();
      this.tuckPageControls();
      $('help').hidden = false;
      this.help.show(this.keyBindings(), this.settings.get('language'),
        {touchOnly: KW.touchOnlyDevice() && !this.padUsed, pad: this.pads.connected});
    }

    closeHelp() {
      if (!this.helpShown()) return;
      this.help.hide();
      this.focusGame();
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageKeys});
})();
