// Game runs on the page: a new game, a demo watched (paused, at a speed), a game quit or ended, and the
// recording saved as a demo file. Starts are taken one at a time. Part of the page (krast_page.js).
'use strict';

(() => {
  const KW = window.KrastWeb;
  const $ = (id) => document.getElementById(id);
  const RUN_KINDS = {live: 0, watch: 1, continue: 2};  // krast_run's kinds (web_entry.cpp)

  class PageRuns {
    quit() {
      if (!this.module) return;
      this.stopRun().then(() => this.showStopped(this.words().gameEnded,
        `${this.words().gameEnded} ${this.newGamePrompt()}`));
    }

    // Ends the game running now, if any, and resolves once it has unwound.
    async stopRun() {
      if (!this.run) return;
      await this.catchUp();  // the game ends with every tick up to now read
      this.quitRequested = true;
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
      this.soundStopWaiter?.();
      await this.run;
    }

    // Starts a fresh game (a new program start: the generator from its first state), live or from
    // demo bytes already found good; resolves when that game has stopped. Starts are taken one at a
    // time, so two games never run at once.
    // `kind`: 'live', 'watch' (the demo, then the game ends) or 'continue' (the demo replayed at once, then
    // the keys are the player's).
    // A demo watched may start at read `from` (replayed quickly up to there, as a seek is), `paused` there.
    // Resolves to {error} when the demo bytes turn out not to be a demo: the game running now then goes on.
    // `stopAtEnd`: the game stops at the demo's end (for the page's tests), where a player's demo waits.
    // `origin`: how the notes of a game that goes on from the demo name it (a file's name; `name` is said).
    async startRun(demoBytes, {speed = 1, name = this.words().aDemo, origin = name, kind = demoBytes ? 'watch' : 'live',
      from = 0, paused = false, stopAtEnd = false} = {}) {
      const launched = this.launching.then(() => this.launch(demoBytes, speed, name, kind,
        {from, paused, stopAtEnd, origin}));
      this.launching = launched.catch(() => {});
      const {run, error = null} = await launched;
      await run;
      return {error};
    }

    async launch(demoBytes, speed, name, kind, {from = 0, paused = false, stopAtEnd = false, origin = name} = {}) {
      const error = demoBytes ? this.loadDemoOnce(demoBytes) : '';
      if (error) return {run: null, error};
      await this.stopRun();
      this.stopAtDemoEnd = stopAtEnd;
      this.demo = null;
      this.hideReplayProgress();
      if (demoBytes) {
        this.loadedBytes = null;  // krast_run takes the demo loaded
        if (kind === 'watch') this.demo = {name, reads: this.module._krast_loaded_demo_reads(), bytes: demoBytes};
        if (kind === 'continue') this.replay = {reads: this.module._krast_loaded_demo_reads(), start: performance.now()};
      }
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.lastKeysRead = null;
      this.runKind = kind;
      this.handOverState = null;
      this.sessionReads = null;
      this.recordingCopy = null;   // the new game's recording is made afresh
      if (kind !== 'continue') this.sessionDeepest = 0;  // a continue carries the note's (continueSession)
      this.announcer.newGame();
      // Short presses no game has read (while a demo played) are not the new game's.
      for (const latch of [this.heldKeys.latch, this.touch.latch, this.pads.latch]) latch.clear();
      this.speed = kind === 'watch' ? speed : 1;
      this.seeking = false;
      this.frameCredits = 0;
      // The last game's frame is not shown over the new one's (a continue shows nothing until it hands over).
      this.presentPending = false;
      this.pixelsAddress = 0;
      this.sliceStart = performance.now();
      $('stopped').hidden = true;
      this.phase = {live: 'playing', watch: 'watching', continue: 'continuing'}[kind];
      if (kind === 'watch') {
        this.module._krast_warm_up_replay();  // once a page, before the first seek would need it
        this.module._krast_watch_from(from, paused ? 1 : 0);
      }
      this.sound.pause(kind === 'watch' && paused);
      this.module.ccall('krast_name_demo', null, ['string'], [origin]);
      const run = this.module.ccall('krast_run', null, ['number'], [RUN_KINDS[kind]], {async: true});
      this.run = Promise.resolve(run).then(() => this.ended(), (error) => this.ended(error));
      this.showPhase();
      return {run: this.run};  // wrapped, so the queue of starts does not wait for the game's end
    }

    ended(error) {
      this.wake(this.caughtUpWaiters);  // nothing is left to catch up
      this.hideReplayProgress();
      this.saveSession();
      this.run = null;
      this.speed = 1;
      this.seeking = false;
      this.sound.stop();
      this.sound.pause(false);
      // The last picture as the game left it.
      this.pixelsAddress = this.module._krast_back_buffer();
      this.present();
      const words = this.words();
      const prompt = this.newGamePrompt();
      if (error) {
        this.showStopped(words.gameStopped, words.stoppedOnError(error));
      } else if (this.quitRequested) {
        // Replaced by another game, or quit: whoever stopped it tells what comes next.
      } else if (this.demo) {
        this.showStopped(words.demoEnded,
          `${words.demoEndedAfter(this.demo.name, this.stateDump().keyReads.toLocaleString('en'))} ${prompt}`);
      } else {
        this.showStopped(words.gameStopped, `${words.gameStopped} ${prompt}`);
      }
    }

    // Rewind, which is undo: the game played so far watched from five seconds back, paused, with the timeline.
    // Taken over anywhere, the game goes on from there and becomes the session kept; until then the session
    // kept is the whole game, as it was (a demo watched is never kept). A demo watched has its own jump back.
    async rewind() {
      await this.catchUp();  // rewound from now, not from where a rest under way began
      if (!this.module || !this.run || this.phase !== 'playing') return;
      const text = this.recordedDemo();
      const bytes = new TextEncoder().encode(text);
      const error = this.loadDemo(bytes);
      const reads = error ? 0 : this.module._krast_loaded_demo_reads();
      if (reads === 0) {
        $('status').textContent = error ? this.words().cannotRewind(error) : this.words().nothingToRewind;
        return;
      }
      this.saveSession();  // the whole game, should the page be left before a take-over
      const from = this.module._krast_rewind_start(reads);
      await this.startRun(bytes, {speed: this.settings.get('demoSpeed'), name: this.words().yourGame,
        origin: 'the game rewound', from, paused: true});
    }

    // Checks a demo; when it is good, watches it and resolves when it has ended. When it is not, the
    // game running now goes on and the error is returned.
    // A demo that cannot be watched says why on the status line and, until a demo is watched, on the
    // notice line (the status line is the game's again at the next start). `from`, `paused`: watched from
    // that key read on, paused there (a shared moment).
    async playDemo(bytes, name, {speed = this.settings.get('demoSpeed'), stopAtEnd = false, from = 0,
      paused = false, origin = name} = {}) {
      if (!this.module) return {error: this.words().why.notLoaded()};
      const error = this.loadDemoOnce(bytes);
      if (error) return this.refuseDemo(name, error);
      this.setNotice('demo', null);
      return this.startRun(bytes, {speed, name, origin, stopAtEnd, from, paused});
    }

    refuseDemo(name, refusal) {
      const error = this.reason(refusal);
      $('status').textContent = `${name}: ${error}`;
      this.setNotice('demo', this.words().demoRefused(name, error));
      return {error: `${name}: ${error}`};
    }

    // Parses demo bytes for the next game started; returns "" when they are a demo, else why not. More than
    // a demo may hold is refused before it reaches the program, and the program keeps nothing of a refusal.
    loadDemo(bytes) {
      this.loadedBytes = null;
      const limit = this.module._krast_demo_byte_limit();
      if (bytes.length > limit) return this.reason(KW.tooLargeForDemo(limit));
      const address = this.module._malloc(Math.max(bytes.length, 1));
      this.module.HEAPU8.set(bytes, address);
      const error = this.module.UTF8ToString(this.module._krast_load_demo(address, bytes.length));
      this.module._free(address);
      if (!error) this.loadedBytes = bytes;
      return error;
    }

    // Demo bytes checked just before (a link, Continue, Rewind) are parsed once: what the program holds is
    // still theirs unless another demo was loaded since.
    loadDemoOnce(bytes) { return this.loadedBytes === bytes ? '' : this.loadDemo(bytes); }

    // A file dropped or opened (`folder`: a folder was dropped): watched, or why it cannot be, said.
    async watchDemoFile(file, {folder = false} = {}) {
      if (folder) return this.refuseDemo(file.name, {why: 'folder'});
      if (!this.module) return this.refuseDemo(file.name, {why: 'notLoaded'});
      const {bytes, error} = await KW.readDemoFile(file, this.module._krast_demo_byte_limit());
      return error ? this.refuseDemo(file.name, error) : this.playDemo(bytes, file.name);
    }

    stateDump() {
      if (!this.module) return null;
      const text = this.module.UTF8ToString(this.module._krast_state_dump());
      return text ? JSON.parse(text) : null;
    }

    recordedDemo() { return this.module ? this.module.UTF8ToString(this.module._krast_recorded_demo()) : ''; }

    // Saves the game's recording up to now (or `text`, a demo watched) as a demo file.
    async saveDemo(text = null) {
      if (text === null) {
        await this.catchUp();
        text = this.recordedDemo();
      }
      if (!text) return;
      const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
      link.download = `krast-${stamp}.kdemo`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageRuns});
})();
