// The key settings dialog: each game key's one or two keyboard keys, changed, cleared or reset to the
// original's, with a word why when a key is refused (the page's own keys, a key another game key has).
'use strict';

(() => {
  const WORDS = {
    ja: {title: 'キー設定', reset: '初期設定に戻す', close: '閉じる', clear: '消す',
      clearSecond: (label) => `${label}の2つ目のキーを消す`,
      hint: 'Enter:変える Delete:消す Esc:閉じる', pressKey: '新しいキーを押してください (Esc:やめる)',
      pageKey: (key) => `${key}はページのキーです`, notAGameKey: 'そのキーは使えません',
      usedBy: (key, label) => `${key}はもう使われています: ${label}`, firstStays: '一つ目のキーは消せません',
      wasReset: '初期設定に戻しました'},
    en: {title: 'Keys', reset: 'Reset to defaults', close: 'Close', clear: 'Clear',
      clearSecond: (label) => `Clear the second key of ${label}`,
      hint: 'Enter: change  Delete: clear  Esc: close', pressKey: 'Press the new key (Esc: cancel)',
      pageKey: (key) => `${key} is the page's own key`, notAGameKey: 'That key cannot be used',
      usedBy: (key, label) => `${key} is taken by: ${label}`, firstStays: 'The first key stays',
      wasReset: 'The default keys are back'},
  };

  class KeyDialog {
    // `rules`: {bind(bindings, flag, slot, keyName) -> {bindings} | {refused, by}, defaults()}.
    // `onChange(bindings)` keeps new bindings; `onClose(withPointer)` is told when the dialog has closed, and
    // whether a mouse or a finger closed it.
    constructor(dialog, rules, {onChange, onClose}) {
      this.dialog = dialog;
      this.rules = rules;
      this.onChange = onChange;
      this.rows = dialog.querySelector('.key-rows');
      this.note = dialog.querySelector('.key-note');
      this.bindings = null;
      this.glyphs = null;
      this.language = 'ja';
      this.waiting = null;  // {flag, slot} while a new key is awaited
      dialog.addEventListener('keydown', (event) => this.keyDown(event));
      dialog.addEventListener('cancel', (event) => {
        if (this.waiting) event.preventDefault();  // Esc cancels the wait, not the dialog
      });
      let closedWithPointer = false;
      dialog.addEventListener('close', () => {
        this.waiting = null;
        onClose(closedWithPointer);
        closedWithPointer = false;
      });
      dialog.querySelector('.key-reset').addEventListener('click', () => {
        this.waiting = null;
        this.change(this.rules.defaults(), 'wasReset');
      });
      dialog.querySelector('.key-close').addEventListener('click', (event) => {
        closedWithPointer = event.detail > 0;  // a click from Enter or Space has no count of clicks
        this.dialog.close();
      });
      this.rows.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button) return;
        const flag = Number(button.dataset.flag);
        if (button.classList.contains('key-clear')) this.clearSecond(flag);
        else this.await(flag, Number(button.dataset.slot));
      });
    }

    get open() { return this.dialog.open; }

    async show(bindings, language) {
      this.glyphs = await window.KrastWeb.pageGlyphs();
      this.bindings = bindings;
      this.language = language;
      this.waiting = null;
      this.dialog.lang = language;
      this.dialog.showModal();
      this.render('hint');
      this.rows.querySelector('button').focus();
    }

    words() { return WORDS[this.language]; }

    label(flag) { return window.KrastWeb.GAME_KEY_LABELS[this.language][flag]; }

    await(flag, slot) {
      this.waiting = {flag, slot};
      this.render('pressKey');
      this.slotButton(flag, slot).focus();
    }

    slotButton(flag, slot) { return this.rows.querySelector(`[data-flag="${flag}"][data-slot="${slot}"]`); }

    keyDown(event) {
      if (this.waiting) {
        event.preventDefault();
        event.stopPropagation();
        if (event.repeat) return;
        if (event.key === 'Escape') {
          const {flag, slot} = this.waiting;
          this.waiting = null;
          this.render('hint');
          this.slotButton(flag, slot).focus();
          return;
        }
        this.bind(window.KrastWeb.keyName(event));
        return;
      }
      const button = event.target.closest?.('.key-slot');
      if (button && (event.key === 'Delete' || event.key === 'Backspace')) {
        event.preventDefault();
        const flag = Number(button.dataset.flag);
        if (Number(button.dataset.slot) === 0 && this.bindings[window.KrastWeb.GAME_KEYS[flag]].length > 1) {
          this.render('firstStays');
        } else if (Number(button.dataset.slot) === 1) {
          this.clearSecond(flag);
        }
      }
      // Every other key stays in the dialog: the game hears nothing while it is open.
      event.stopPropagation();
    }

    bind(keyName) {
      const {flag, slot} = this.waiting;
      const words = this.words();
      if (!keyName) {
        this.render('notAGameKey');
        return;
      }
      const result = this.rules.bind(this.bindings, flag, slot, keyName);
      if (result.refused === 'windowKey') {
        this.render(words.pageKey(keyName));
      } else if (result.refused === 'usedByAnother') {
        this.render(words.usedBy(keyName, this.label(window.KrastWeb.GAME_KEYS.indexOf(result.by))));
      } else if (result.refused) {
        this.render('notAGameKey');
      } else {
        this.waiting = null;
        this.change(result.bindings, 'hint');
        this.slotButton(flag, slot).focus();
      }
    }

    clearSecond(flag) {
      const game = window.KrastWeb.GAME_KEYS[flag];
      if (this.bindings[game].length < 2) return;
      this.change({...this.bindings, [game]: this.bindings[game].slice(0, 1)}, 'hint');
      this.slotButton(flag, 1).focus();
    }

    change(bindings, note) {
      this.bindings = bindings;
      this.onChange(bindings);
      this.render(note);
    }

    // Lays the rows out again and shows `note`: a word of WORDS, or a text of its own (a refusal).
    render(note) {
      const KW = window.KrastWeb;
      const words = this.words();
      const refusal = !['hint', 'pressKey', 'wasReset'].includes(note);
      let noteText = typeof words[note] === 'string' ? words[note] : note;
      // The hint is of keys: a touch screen alone has none to press.
      if (note === 'hint' && document.body.classList.contains('touch-only-device')) noteText = '';
      const focused = document.activeElement;
      const focusAt = this.dialog.contains(focused) && focused.dataset.flag !== undefined
        ? [focused.dataset.flag, focused.dataset.slot, focused.classList.contains('key-clear')] : null;
      const glyphs = this.glyphs;
      const labelled = (element, text, color) => {
        const span = document.createElement('span');
        element.append(span);
        KW.labelWithGlyphs(span, glyphs, text, color);
        return element;
      };
      this.dialog.querySelector('.key-title').replaceChildren();
      labelled(this.dialog.querySelector('.key-title'), words.title, '#fff');
      for (const [selector, text] of [['.key-reset', words.reset], ['.key-close', words.close]]) {
        this.dialog.querySelector(selector).replaceChildren();
        labelled(this.dialog.querySelector(selector), text);
      }
      const rows = KW.GAME_KEYS.map((game, flag) => {
        const row = document.createElement('tr');
        row.append(labelled(document.createElement('th'), this.label(flag)));
        for (const slot of [0, 1]) {
          const button = document.createElement('button');
          button.type = 'button';
          button.className = 'push key-slot';
          button.dataset.flag = flag;
          button.dataset.slot = slot;
          const waitingHere = this.waiting?.flag === flag && this.waiting?.slot === slot;
          button.setAttribute('aria-pressed', String(waitingHere));
          const key = this.bindings[game][slot];
          button.setAttribute('aria-label', `${this.label(flag)}: ${key ?? '—'}`);
          const cell = document.createElement('td');
          cell.append(labelled(button, waitingHere ? '?' : key ?? ' '));
          row.append(cell);
        }
        const clear = document.createElement('button');
        clear.type = 'button';
        clear.className = 'push key-clear';
        clear.dataset.flag = flag;
        clear.disabled = this.bindings[game].length < 2;
        clear.setAttribute('aria-label', words.clearSecond(this.label(flag)));  // not eight buttons all "Clear"
        const cell = document.createElement('td');
        cell.append(labelled(clear, words.clear));
        row.append(cell);
        return row;
      });
      this.rows.replaceChildren(...rows);
      this.note.replaceChildren();
      labelled(this.note, noteText, refusal ? '#800000' : '#000');
      this.note.classList.toggle('refused', refusal);
      if (focusAt) {
        const [flag, slot, clear] = focusAt;
        const again = clear ? this.rows.querySelector(`.key-clear[data-flag="${flag}"]`) : this.slotButton(flag, slot);
        if (again && !again.disabled) again.focus();
      }
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {KeyDialog, KEY_DIALOG_WORDS: WORDS});
})();
