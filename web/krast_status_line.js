// What the page tells the player: the status line, the notice line of problems, the overlay of a stopped game and the status said to a screen reader. Part of the page (krast_page.js).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // A continue shows its progress once it has taken this long.
  const REPLAY_PROGRESS_AFTER_MS = 250;
  const speedName = (speed, words) => (speed === 'end' ? words.fastestSpeed : speed === 0.5 ? '½×' : `${speed}×`);

  class PageStatusLine {
    // The status line, the overlay on the picture and the demo's timeline, as the phase and the demo are now.
    showPhase(message = null, {statusToo = true} = {}) {
      const demo = this.demo;
      let status = message;
      if (!status) {
        const words = this.words();
        if (this.phase === 'loading') status = words.loading;
        else if (this.phase === 'playing') status = words.playing;
        else if (this.phase === 'watching' && this.demoState() === 3) {
          status = words.demoWaitsAtEnd(demo.name, this.module._krast_timeline_length().toLocaleString('en'));
        } else if (this.phase === 'watching' && this.demoPaused()) status = words.watchingPaused(demo.name);
        else if (this.phase === 'watching') status = words.watching(demo.name, speedName(this.speed, words));
        else if (this.phase === 'continuing') status = words.continuing;
      }
      if (status !== null && statusToo) $('status').textContent = status;
      $('continue').disabled = !this.module || !this.session.has();
      $('save-demo').disabled = !(this.module && (this.run || this.phase === 'stopped'));
      $('share-demo').disabled = $('save-demo').disabled;
      $('check-run').disabled = $('save-demo').disabled;
      $('watch-demo').disabled = !this.module;
      $('rewind').disabled = !(this.module && this.run && this.phase === 'playing');
      this.showTimeline();
    }

    // The page's words in the language chosen.
    words() { return window.KrastWeb.pageWords(this.settings.get('language')); }

    // Why a demo is refused, in words: the program's own reason as it gives it ("line 2: ..."), or one of
    // the page's ({why, detail}).
    reason(refusal) { return typeof refusal === 'string' ? refusal : this.words().why[refusal.why](refusal.detail); }

    // What starts a new game once one has stopped: a key, or on a touch-only phone a tap.
    newGamePrompt() {
      const words = this.words();
      return window.KrastWeb.touchOnlyDevice() ? words.newGameTouch : words.newGame;
    }

    // A continue that takes longer than a moment shows how far it has come, and how to stop it.
    showReplayProgress() {
      if (!this.replay || this.phase !== 'continuing' || performance.now() - this.replay.start < REPLAY_PROGRESS_AFTER_MS) return;
      const done = Math.min(this.module._krast_key_reads(), this.replay.reads);
      const all = this.replay.reads;
      const words = this.words();
      $('replay-progress-text').textContent = words.replayProgress(done.toLocaleString('en'), all.toLocaleString('en'));
      $('replay-progress-bar').max = Math.max(all, 1);
      $('replay-progress-bar').value = done;
      const key = window.KrastWeb.touchOnlyDevice() ? '' : ' (Esc)';  // no keyboard on a phone
      $('replay-stop').textContent = `${words.stop}${key}`;
      $('replay-progress').hidden = false;
    }

    hideReplayProgress() {
      this.replay = null;
      $('replay-progress').hidden = true;
    }

    // The game has stopped: the picture is covered with what happened and, when it can, a new start.
    showStopped(overlayText, status, {command = null, restart = true} = {}) {
      const stopped = $('stopped');
      stopped.querySelector('p').textContent = overlayText;
      stopped.querySelector('code').textContent = command || '';
      stopped.querySelector('code').hidden = !command;
      $('restart').hidden = !restart;
      stopped.hidden = false;
      this.phase = restart ? 'stopped' : 'failed';
      this.showPhase(status);
    }

    fail(failure) {
      const text = failure instanceof window.KrastWeb.LoadFailure ? failure.words(this.settings.get('language'))
        : this.words().loadFailed(failure);
      this.showStopped(text, text, {command: failure.command, restart: false});
    }

    sayStatus() {
      if (this.module) this.announcer.sayStatus(this.stateDump(), this.settings.get('language'));
    }

    // The notice line: what went wrong that the player should know, a sentence or two for each cause
    // (`text` null: that cause is over).
    setNotice(cause, text) {
      if (text) this.notices.set(cause, text);
      else this.notices.delete(cause);
      $('notice').textContent = [...this.notices.values()].join(' ');
      $('notice').hidden = this.notices.size === 0;
    }

    // Sounds that would not load: which, why, and that the game goes on without them.
    showSoundFailures() {
      const failures = this.sound.failures;
      const named = failures.slice(0, 3).map(({name, problem}) => `${name}: ${this.reason(problem)}`);
      this.setNotice('sound', this.words().soundsFailed(failures.length, named, failures.length - named.length));
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageStatusLine});
})();
