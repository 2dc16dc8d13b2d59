// What a screen reader is told: each message of the game's message box as words in the chosen language
// (from the game's own record of its messages, never from the picture), and on request the hero's status.
'use strict';

(() => {
  const MOST_AT_ONCE = 3;  // a demo watched quickly shows many messages in a tick: only the last few are said
  const KEPT = 20;         // messages kept in the log for a screen reader to read back

  const WORDS = {
    ja: {
      title: 'タイトル画面です。',
      items: ['オニギリ', 'マホウノツエ', 'ヤクソウ', 'ドクケシ', 'ミトオシノクスリ'],
      status: (s, item) => `地下${s.floorNo}階。ライフ ${s.life}/${s.maxLife}。食料 ${s.food}/${s.maxFood}。` +
        `経験値 ${s.exp}/${s.nextExp}。アイテム ${item} ${s.inventory[s.selectedItem]}個。` +
        (s.poisoned === 1 ? '毒におかされている。' : ''),
    },
    en: {
      title: 'At the title.',
      items: ['rice balls', 'magic wands', 'herbs', 'antidotes', 'potions of sight'],
      status: (s, item) => `Floor ${s.floorNo}. Life ${s.life} of ${s.maxLife}. Food ${s.food} of ${s.maxFood}. ` +
        `Experience ${s.exp} of ${s.nextExp}. Item: ${item}, ${s.inventory[s.selectedItem]}.` +
        (s.poisoned === 1 ? ' Poisoned.' : ''),
    },
  };

  class Announcer {
    // `log`: a polite live region (role log) the messages are added to; `status`: a polite live region
    // the status is put in.
    constructor(log, status) {
      this.log = log;
      this.status = status;
      this.said = 0;  // the game's messages said so far
    }

    // A new game: its messages are counted from its first.
    newGame() { this.said = 0; }

    // Says the messages shown since the last call: `count` shown in all, `wordsOf(index)` their words.
    // `quietly`: counted, not said (a session replayed quickly).
    follow(count, wordsOf, {quietly = false} = {}) {
      if (count < this.said) this.said = 0;
      if (count === this.said) return;
      const from = quietly ? count : Math.max(this.said, count - MOST_AT_ONCE);
      for (let index = from; index < count; ++index) {
        const line = document.createElement('p');
        line.textContent = wordsOf(index);
        this.log.append(line);
      }
      while (this.log.childElementCount > KEPT) this.log.firstElementChild.remove();
      this.said = count;
    }

    // The hero's floor, life, food, experience and the item chosen, said now (`state`: the state dump).
    sayStatus(state, language) {
      const words = WORDS[language] || WORDS.en;
      const text = !state || state.floorNo <= 0 ? words.title : words.status(state, words.items[state.selectedItem]);
      // Emptied first: the same words said twice are still said.
      this.status.textContent = '';
      requestAnimationFrame(() => { this.status.textContent = text; });
      return text;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {Announcer});
})();
