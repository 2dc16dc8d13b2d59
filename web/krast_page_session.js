// The session to continue, on the page's side: the game played now kept every few seconds and when the
// tab goes, and replayed to where it was left on Continue. Part of the page (krast_page.js); the storage
// itself is krast_session.js.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const SESSION_SAVE_MS = 5000;  // a crash loses at most this much of the session
  // One tab keeps the session: the others play without keeping their game (as a second window does).
  const SESSION_LOCK = 'krast.session';

  class PageSession {
    // Keeps the game played now as the session, once it has been played inside a game (starting the page
    // and leaving it at the title keeps the last session). A storage that refuses it is said once.
    saveSession() {
      this.sessionKeptAt = performance.now();
      if (!this.module || this.runKind === 'watch' || !this.module._krast_session_started()) return;
      if (this.sessionLock !== 'held') return;  // another tab keeps its game (said when the lock was refused)
      const reads = this.module._krast_key_reads();
      if (reads === this.sessionReads) return;  // nothing new since the last time
      // A new game's first keeping replaces the game kept before, which is kept among the games replaced.
      const replaces = this.sessionReads === null && this.runKind === 'live' && this.session.has();
      this.sessionReads = reads;
      const hadSession = this.session.has();
      const floor = this.module._krast_floor();
      this.sessionDeepest = Math.max(this.sessionDeepest ?? 0, floor);
      const note = floor > 0 ? {floor, deepest: this.sessionDeepest, savedAt: Date.now()} : null;
      return this.session.save(this.recordingText(), note, {replaces}).then((refusal) => {
        if (replaces) this.showKeptGames();
        const problem = refusal && this.reason(refusal);
        if (problem !== this.sessionProblem) {
          this.setNotice('session', problem && this.words().sessionRefused(problem));
        }
        this.sessionProblem = problem;
        // Continue has something to continue once the first session is kept; the rest of the page stays.
        if (!hadSession) this.showPhase(null, {statusToo: false});
      });
    }

    // The game's recording as demo text, its runs up to the last but one taken from the page's copy of
    // them (the last may still grow): a long session is not turned into text whole every few seconds.
    recordingText() {
      const runs = this.module._krast_recorded_runs();
      let copy = this.recordingCopy;
      if (!copy || runs < copy.runs) copy = {runs: 0, text: ''};
      const fresh = this.module.UTF8ToString(this.module._krast_recorded_demo_from(copy.runs));
      const text = copy.text + fresh;
      const lastRun = text.lastIndexOf('\n', text.length - 2) + 1;
      this.recordingCopy = runs > 1 ? {runs: runs - 1, text: text.slice(0, lastRun)} : null;
      return text;
    }

    // Takes the session for this tab, unless another tab of the page has it: that tab's game is the one kept,
    // and this one's is not (said in the page's language). A browser without Web Locks keeps it as before.
    claimSession() {
      if (!navigator.locks) {
        this.sessionLock = 'held';
        return Promise.resolve();
      }
      this.sessionLock = 'asked';
      return new Promise((answered) => {
        navigator.locks.request(SESSION_LOCK, {ifAvailable: true}, (lock) => {
          this.sessionLock = lock ? 'held' : 'elsewhere';
          answered();
          if (!lock) {
            this.setNotice('session', this.words().otherTab);
            return null;
          }
          return new Promise(() => {});  // held while the tab lives
        }).catch(() => {
          this.sessionLock = 'held';
          answered();
        });
      });
    }

    // At the title, the game kept to continue is said over the picture's wall, with a Continue button: not
    // when this tab's own game is the session, nor while a demo is watched or the session replays.
    showKeptGame() {
      const box = $('kept-game');
      const shown = Boolean(this.module && this.phase === 'playing' && this.runKind === 'live' &&
        this.session.has() && !this.module._krast_session_started());
      if (shown === !box.hidden && this.keptGameLanguage === this.settings.get('language')) return;
      box.hidden = !shown;
      this.keptGameLanguage = this.settings.get('language');
      if (!shown) return;
      const english = this.keptGameLanguage === 'en';
      const note = this.session.loadNote();
      const when = note ? new Date(note.savedAt).toLocaleString(english ? 'en' : 'ja',
        {dateStyle: 'medium', timeStyle: 'short'}) : '';
      $('kept-game-text').textContent = this.words().keptGame(note, when);
    }

    // Beside Continue, the games a new one replaced, to continue one of them in the session's place.
    async showKeptGames() {
      const games = await this.session.listKept();
      const choice = $('continue-kept');
      const language = this.settings.get('language') === 'en' ? 'en' : 'ja';
      const words = this.words();
      const options = [new Option(words.earlierGames, '')];
      for (const game of games) {
        const when = new Date(game.keptAt).toLocaleString(language, {dateStyle: 'medium', timeStyle: 'short'});
        const floor = game.deepest ? words.keptFloor(game.deepest) : '';
        options.push(new Option(when + floor, String(game.id)));
      }
      choice.replaceChildren(...options);
      choice.hidden = games.length === 0;
    }

    // A kept game chosen beside Continue becomes the session (the session is kept in its place) and continues.
    async continueKept(id) {
      $('continue-kept').value = '';
      if (!this.module || (this.run && this.runKind !== 'watch' && this.module._krast_session_started())) {
        $('status').textContent = this.words().keptAsPlayed;
        return;
      }
      const text = await this.session.takeKept(id);
      await this.showKeptGames();
      if (text !== null) await this.continueSession();
    }

    // Replays the saved session without waits or sound and hands the keys over where it ends.
    async continueSession() {
      if (!this.module) return;
      if (this.run && this.runKind !== 'watch' && this.module._krast_session_started()) {
        $('status').textContent = this.words().alreadyContinued;
        return;
      }
      const text = await this.session.load();
      if (text === null) {
        $('status').textContent = this.words().nothingToContinue;
        return;
      }
      const bytes = new TextEncoder().encode(text);
      const error = this.loadDemo(bytes);
      if (error) {
        $('status').textContent = this.words().cannotContinue(error);
        return;
      }
      this.sessionDeepest = this.session.loadNote()?.deepest ?? 0;
      await this.startRun(bytes, {kind: 'continue', name: this.words().savedGame});
    }

    // Esc while continuing: a new game at the title; the saved session stays as it was.
    stopContinuing() {
      if (this.phase !== 'continuing') return;
      this.startRun(null);
    }

    // While the game is awake, the session is kept every few seconds, counted from when it was kept last.
    keepSessionAwake() {
      if (this.sessionTimer !== null) return;
      this.sessionTimer = setTimeout(() => {
        this.sessionTimer = null;
        this.saveSession();
        this.keepSessionAwake();
      }, Math.max(0, this.sessionKeptAt + SESSION_SAVE_MS - performance.now()));
    }

    // The game begins a rest with every tick before it read: the session is kept now, and its timer sleeps
    // with the page until the rest ends (which is before the timer would have fired again).
    keepSessionResting() {
      clearTimeout(this.sessionTimer);
      this.sessionTimer = null;
      this.saveSession();
    }

    // The most ticks the page rests: a rest's reads are made when it ends, and until then they are not kept.
    longestRest() { return Math.floor(SESSION_SAVE_MS / this.tickMs); }

    // A tab closed, reloaded or put away keeps the session as it is now: at once, and again once the game
    // has caught up a rest under way (which it does before the page goes).
    listenForLeaving() {
      const leaving = () => {
        this.saveSession();
        this.catchUp().then(() => this.saveSession());
      };
      window.addEventListener('pagehide', leaving);
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') leaving();
      });
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageSession});
})();
