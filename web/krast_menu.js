// The game's menu bar on the page: opened by click or Alt and the underlined letter, items picked by click,
// Enter or their letter, Esc to close, as in the desktop window.
'use strict';

(() => {
  class MenuBar {
    constructor(root, onCommand) {
      this.menus = [...root.querySelectorAll('.menu')].map((menu) => ({
        title: menu.querySelector('.menu-title'),
        items: menu.querySelector('.menu-items'),
      }));
      this.open = null;
      this.onCommand = onCommand;
      for (const menu of this.menus) {
        menu.title.addEventListener('click', () => (this.open === menu ? this.close() : this.show(menu)));
        menu.title.addEventListener('mouseenter', () => { if (this.open && this.open !== menu) this.show(menu); });
        menu.items.addEventListener('click', (event) => {
          const item = event.target.closest('[data-command]');
          if (item) this.pick(item);
        });
      }
      document.addEventListener('pointerdown', (event) => {
        if (this.open && !root.contains(event.target)) this.close();
      });
    }

    // Opens a menu; from the keyboard its first item takes the focus, as the desktop highlights it.
    show(menu, {focusFirst = false} = {}) {
      if (this.open) this.hide(this.open);
      this.open = menu;
      menu.items.hidden = false;
      menu.title.setAttribute('aria-expanded', 'true');
      if (focusFirst) menu.items.querySelector('[data-command]').focus();
    }

    hide(menu) {
      menu.items.hidden = true;
      menu.title.setAttribute('aria-expanded', 'false');
    }

    close() {
      if (!this.open) return;
      this.hide(this.open);
      this.open = null;
      document.getElementById('screen').focus();
    }

    pick(item) {
      this.close();
      this.onCommand(item.dataset.command);
    }

    // Handles a key meant for the menu; returns whether it was one.
    handleKey(event) {
      const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
      if (event.altKey && letter) {
        const menu = this.menus.find((m) => m.title.dataset.mnemonic === letter);
        if (!menu) return false;
        this.show(menu, {focusFirst: true});
        return true;
      }
      if (!this.open) return false;
      const items = [...this.open.items.querySelectorAll('[data-command]')];
      if (event.key === 'Escape' || event.key === 'Alt') {
        this.close();
      } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        const at = items.indexOf(document.activeElement);
        const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
        items[(at + step + (at < 0 && step !== 1 ? 1 : 0)) % items.length].focus();
      } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        const at = this.menus.indexOf(this.open);
        const step = event.key === 'ArrowRight' ? 1 : this.menus.length - 1;
        this.show(this.menus[(at + step) % this.menus.length], {focusFirst: true});
      } else if ((event.key === 'Enter' || event.key === ' ') && items.includes(document.activeElement)) {
        this.pick(document.activeElement);
      } else {
        const item = items.find((i) => i.dataset.mnemonic === letter);
        if (item) this.pick(item);
      }
      return true;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {MenuBar});
})();
