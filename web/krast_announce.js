// What a screen reader is told: what the game's narrator (the desktop's, compiled into the page) says of
// what happens, in the chosen language, and its answers to the questions ("where am I", the status).
'use strict';

(() => {
  const MOST_AT_ONCE = 3;  // a demo watched quickly shows many messages in a tick: only the last few are said
  const KEPT = 20;         // texts kept in the log for a screen reader to read back

  class Announcer {
    // `log`: a polite live region (role log) what happens is added to; `answers`: a polite live region
    // (role status) each answer is put in.
    constructor(log, answers) {
      this.log = log;
      this.answers = answers;
      this.said = 0;  // the narrator's texts said so far
    }

    // A new game: its texts are counted from its first.
    newGame() { this.said = 0; }

    // Says the narrator's texts since the last call: `count` in all, `wordsOf(index)` their words, in
    // `language` ('ja' or 'en'). `quietly`: counted, not said (a session replayed quickly).
    follow(count, wordsOf, {quietly = false, language} = {}) {
      if (count < this.said) this.said = 0;
      if (count === this.said) return;
      const from = quietly ? count : Math.max(this.said, count - MOST_AT_ONCE);
      for (let index = from; index < count; ++index) {
        const line = document.createElement('p');
        line.textContent = wordsOf(index);
        line.lang = language === 'en' ? 'en' : 'ja';
        this.log.append(line);
      }
      while (this.log.childElementCount > KEPT) this.log.firstElementChild.remove();
      this.said = count;
    }

    // An answer, said now in `language`.
    sayAnswer(text, language) {
      // Emptied first: the same words said twice are still said.
      this.answers.textContent = '';
      this.answers.lang = language === 'en' ? 'en' : 'ja';
      requestAnimationFrame(() => { this.answers.textContent = text; });
      return text;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {Announcer});
})();
