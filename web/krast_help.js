// The help on F1: the game's keys as bound and the page's own keys, in a box of the desktop's style drawn
// by the page over the picture (never into the game's picture), in the menu's glyphs.
'use strict';

(() => {
  const WIDTH = 320;
  const HEIGHT = 200;
  const TITLE_HEIGHT = 11;
  const MARGIN = 6;
  const LINE_HEIGHT = 10;
  const COLUMN_GAP = 10;
  const KEY_GAP = 6;
  const COLORS = {face: '#c0c0c0', light: '#ffffff', shadow: '#808080', dark: '#000000', highlight: '#000080'};

  // The game keys' words, as the desktop's boxes have them.
  const GAME_KEY_LABELS = {
    ja: ['左へ歩く', '右へ歩く', '上へ歩く', '下へ歩く', '攻撃・開始', 'アイテムを使う', 'アイテムを選ぶ', '向きだけ変える'],
    en: ['Walk left', 'Walk right', 'Walk up', 'Walk down', 'Attack, start', 'Use the item', 'Next item',
      'Turn in place'],
  };
  const WORDS = {
    ja: {title: '操作キー', game: 'ゲーム', page: 'ページ', closes: 'どのキーを押しても閉じます',
      pageKeys: [['F1', 'この一覧'], ['F6', '巻き戻す'], ['Esc', 'ボタンへ'], ['Alt', 'メニュー'],
        ['Ctrl+Q', '終了']],
      demoKeys: [['', 'デモ'], ['Space', '再生'], ['←→ Home End', '戻る・早送り'], [', .', '1つ送る'], ['- +', '早さ'],
        ['T', 'ここから操作']],
      touchTitle: '操作', touch: '画面のボタン', walk: '歩く', tapPicture: '画面をタップ', tapCloses: 'タップで閉じます',
      pad: 'パッド'},
    en: {title: 'Keys', game: 'Game', page: 'Page', closes: 'Press any key to close this',
      pageKeys: [['F1', 'This help'], ['F6', 'Rewind'], ['Esc', 'To the buttons'], ['Alt', 'Menu'],
        ['Ctrl+Q', 'Quit']],
      demoKeys: [['', 'Demo'], ['Space', 'Pause'], ['←→ Home End', 'Seek'], [', .', 'Step'], ['- +', 'Speed'],
        ['T', 'Take over']],
      touchTitle: 'Controls', touch: 'On the screen', walk: 'Walk', tapPicture: 'Tap the picture',
      tapCloses: 'Tap to close', pad: 'Pad'},
  };
  const FLAG = {space: 4, enter: 5, tab: 6, shift: 7};
  // The closing line's grey: 5.7:1 against the box's face colour (the desktop's 0x404040), where the old
  // 0x808080 gave 2.2:1.
  const DIM_TEXT = '#404040';

  // The lines of the help: [keys, what] pairs, a heading as ['', heading]. On a touch screen without a
  // keyboard or mouse (`touchOnly`), the pad and the buttons as they are labelled, in one column.
  // With a game pad connected (`pad`), its buttons as the desktop's help names them.
  function helpLines(bindings, language, {touchOnly = false, pad = false} = {}) {
    const words = WORDS[language];
    const labels = GAME_KEY_LABELS[language];
    const padLines = pad ? [['', ''], ['', words.pad], ['D-pad, stick', words.walk], ['A', labels[FLAG.space]],
      ['B', labels[FLAG.enter]], ['X, Back', labels[FLAG.tab]], ['Y, LB, RB', labels[FLAG.shift]]] : [];
    if (touchOnly) {
      const button = window.KrastWeb.pageWords(language);  // the buttons as the page names them
      const left = [['', words.touch], ['←↑→↓', words.walk], [`${button.turn} + ←↑→↓`, labels[FLAG.shift]],
        [button.attack, labels[FLAG.space]], [button.item, labels[FLAG.tab]], [button.use, labels[FLAG.enter]],
        [words.tapPicture, labels[FLAG.space]], ...padLines];
      return {title: words.touchTitle, left, right: [], closes: words.tapCloses};
    }
    const left = [['', words.game], ...window.KrastWeb.GAME_KEYS.map((game, flag) =>
      [bindings[game].join(', '), labels[flag]]), ...padLines];
    // The keys of a demo watched, which work its timeline.
    const right = [['', words.page], ...words.pageKeys, ['', ''], ...words.demoKeys];
    return {title: words.title, left, right, closes: words.closes};
  }

  const SCREEN_MARGIN = 8;  // page pixels kept free around a help that fills the screen

  class HelpOverlay {
    // `canvas`: a canvas laid over the picture (320 by 200, scaled with it), or on a touch screen alone
    // the size of its box, shown in the middle of the screen at the largest whole scale that fits.
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d');
      this.fitted = false;
      window.addEventListener('resize', () => this.fit());
    }

    get shown() { return !this.canvas.hidden; }

    // `touchOnly`: the help of the touch controls, large enough to read on a phone.
    async show(bindings, language, {touchOnly = false, pad = false} = {}) {
      const glyphs = await window.KrastWeb.pageGlyphs();
      const lines = helpLines(bindings, language, {touchOnly, pad});
      this.canvas.setAttribute('aria-label', [['', lines.title], ...lines.left, ...lines.right, ['', lines.closes]]
        .filter(([, what]) => what).map(([keys, what]) => (keys ? `${keys}: ${what}` : what)).join('. '));
      this.fitted = touchOnly;
      this.canvas.classList.toggle('fitted', touchOnly);
      this.draw(glyphs, lines);
      this.canvas.hidden = false;
      this.fit();
    }

    hide() { this.canvas.hidden = true; }

    // A help of its own size takes the largest whole scale of page pixels that fits the screen.
    fit() {
      const style = this.canvas.style;
      if (!this.fitted) {
        style.width = style.height = '';
        return;
      }
      const room = [window.innerWidth, window.innerHeight].map((size) => size - 2 * SCREEN_MARGIN);
      const scale = Math.max(1, Math.floor(Math.min(room[0] / this.canvas.width, room[1] / this.canvas.height)));
      style.width = `${this.canvas.width * scale}px`;
      style.height = `${this.canvas.height * scale}px`;
    }

    draw(glyphs, {title, left, right, closes}) {
      const KW = window.KrastWeb;
      const context = this.context;
      const fill = (x, y, w, h, color) => {
        context.fillStyle = color;
        context.fillRect(x, y, w, h);
      };
      const width = (text) => (glyphs ? KW.textWidth(glyphs, text) : text.length * 6);
      const text = (x, y, line, color) => {
        if (glyphs) {
          KW.drawText(context, glyphs, line, x, y, color);
        } else {  // the browser's font, if the glyphs could not be loaded
          context.fillStyle = color;
          context.font = '8px sans-serif';
          context.textBaseline = 'top';
          context.fillText(line, x, y);
        }
      };
      const column = (lines) => {
        let keyWidth = 0;
        let whatWidth = 0;
        let headingWidth = 0;
        for (const [keys, what] of lines) {
          if (keys) {
            keyWidth = Math.max(keyWidth, width(keys));
            whatWidth = Math.max(whatWidth, width(what));
          } else {
            headingWidth = Math.max(headingWidth, width(what));
          }
        }
        return {lines, keyWidth, width: Math.max(headingWidth, keyWidth + KEY_GAP + whatWidth)};
      };
      const columns = [left, right].filter((lines) => lines.length).map(column);
      const lineCount = Math.max(left.length, right.length) + 1;  // and the closing line
      const columnsWidth = columns.reduce((sum, c) => sum + c.width, 0) + (columns.length - 1) * COLUMN_GAP;
      const boxWidth = Math.min(WIDTH, 2 * MARGIN + Math.max(columnsWidth, width(closes)));
      const boxHeight = 3 + TITLE_HEIGHT + 4 + lineCount * LINE_HEIGHT + 6;
      this.canvas.width = this.fitted ? boxWidth : WIDTH;
      this.canvas.height = this.fitted ? boxHeight : HEIGHT;
      const x0 = Math.max(0, Math.floor((this.canvas.width - boxWidth) / 2));
      const y0 = Math.max(0, Math.floor((this.canvas.height - boxHeight) / 2));

      context.clearRect(0, 0, this.canvas.width, this.canvas.height);
      // A raised box on the face colour, its title strip, as the desktop draws its dialogs.
      fill(x0, y0, boxWidth, boxHeight, COLORS.face);
      fill(x0 + 1, y0 + 1, boxWidth - 2, 1, COLORS.light);
      fill(x0 + 1, y0 + 1, 1, boxHeight - 2, COLORS.light);
      fill(x0 + 1, y0 + boxHeight - 2, boxWidth - 2, 1, COLORS.shadow);
      fill(x0 + boxWidth - 2, y0 + 1, 1, boxHeight - 2, COLORS.shadow);
      fill(x0, y0 + boxHeight - 1, boxWidth, 1, COLORS.dark);
      fill(x0 + boxWidth - 1, y0, 1, boxHeight, COLORS.dark);
      fill(x0 + 3, y0 + 3, boxWidth - 6, TITLE_HEIGHT, COLORS.highlight);
      text(x0 + 5, y0 + 5, title, COLORS.light);

      const top = y0 + 3 + TITLE_HEIGHT + 4;
      let x = x0 + MARGIN;
      for (const {lines, keyWidth, width: columnWidth} of columns) {
        lines.forEach(([keys, what], n) => {
          const y = top + n * LINE_HEIGHT;
          if (keys) {
            text(x, y, keys, COLORS.dark);
            text(x + keyWidth + KEY_GAP, y, what, COLORS.dark);
          } else if (what) {
            text(x, y, what, COLORS.highlight);
            fill(x, y + 9, width(what), 1, COLORS.highlight);
          }
        });
        x += columnWidth + COLUMN_GAP;
      }
      text(x0 + Math.floor((boxWidth - width(closes)) / 2), top + (lineCount - 1) * LINE_HEIGHT, closes, DIM_TEXT);
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {HelpOverlay, GAME_KEY_LABELS, helpLines});
})();
