// The browser's side of the game's host: the functions web_host.cpp calls through Module.krastPage
// (waits, key masks, sounds, the hand-over of a continued session) and the page's tick that wakes the
// game. Part of the page (krast_page.js).
'use strict';

(() => {
  const FAST_SLICE_MS = 12;        // a demo watched "to the end" runs this long before the page gets its turn
  const REPLAY_SLICE_MS = 50;      // a session continued runs this long before the page gets its turn
  const SOUND_MODE_LOOP = 2;       // matches SoundMode: Background 0, ToEnd 1, Loop 2

  class PageHostBridge {
    // --- called by the game (web_host.cpp) ---

    stopRequested(atKeyRead) { return this.quitRequested || (atKeyRead && this.stopAtKeyRead); }

    // Whether the game may take its next frame at once: within its time slice when a demo runs to the end,
    // or a frame still owed by a speed above 1×.
    frameMayRunOn(pixelsAddress) {
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      if (this.speed === 'end') return performance.now() - this.sliceStart < FAST_SLICE_MS;
      if (this.frameCredits > 0) {
        --this.frameCredits;
        return true;
      }
      return false;
    }

    // A demo watched at half speed waits two ticks for each frame.
    async waitFrame() {
      this.wake(this.caughtUpWaiters);
      if (this.speed === 'end') {
        this.present();
        await new Promise((resolve) => setTimeout(resolve, 0));
        this.sliceStart = performance.now();
      } else {
        if (this.screen.framesShown === 0) this.present();  // the title at once, not a tick later
        for (let ticks = this.speed < 1 ? 2 : 1; ticks > 0 && !this.quitRequested; --ticks) {
          await new Promise((resolve) => this.tickWaiters.push(resolve));
        }
        this.frameCredits = Math.max(0, this.speed - 1);
        this.presentPending = true;
      }
      return this.quitRequested;
    }

    // A continued session's replay: its slice of time is over, and the page must get its turn.
    replaySliceOver() { return performance.now() - this.sliceStart >= REPLAY_SLICE_MS; }

    // Lets the page handle what came meanwhile and goes on at once (a message, unlike a timer, is not held
    // back by the browser's minimum delay).
    async yieldReplay() {
      await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(null);
      });
      this.sliceStart = performance.now();
      this.showReplayProgress();
      return this.quitRequested;
    }

    // The replay has run out: its last picture is shown and the player has the keys at this very read.
    handOver(pixelsAddress) {
      this.hideReplayProgress();
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      this.present();
      this.followMessages({quietly: true});  // the replay's messages were read before
      this.phase = 'playing';
      this.handOverState = this.stateDump();
      this.handOverPicture = this.screen.rgba.slice();
      this.showPhase(this.words().playingOn);
    }

    // A seek starts the watched demo's game again, replayed without waits, sound or pictures up to `target`
    // (none: watched from its start). The last game's picture is gone with it.
    seekStarted(target) {
      this.seeking = target > 0;
      this.sound.stop();
      this.announcer.newGame();
      this.presentPending = false;
      this.pixelsAddress = 0;
      this.frameCredits = 0;
      this.sliceStart = performance.now();
      this.showTimeline();
    }

    // A seek forward replays on quickly in the same game, up to its read: the picture and the messages go on.
    skipStarted() {
      this.seeking = true;
      this.sliceStart = performance.now();
      this.showTimeline();
    }

    // The seek has come to its read: its picture is shown, as a straight replay to there shows it.
    seekReached(pixelsAddress) {
      this.seeking = false;
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      this.present();
      this.followMessages({quietly: true});  // the messages before the seek's read are not said
      this.showTimeline();
    }

    // The demo watched is at its end: it waits there, paused, for a seek back, Space (watched again) or T.
    demoReachedEnd() {
      if (this.stopAtDemoEnd) {
        setTimeout(() => this.stopRun());  // once the run has begun: a short demo may end before it returns
        return;
      }
      this.sound.pause(true);
      // The last picture as the game left it (a fast demo skips showing some).
      this.pixelsAddress = this.module._krast_back_buffer();
      this.present();
      this.showPhase();
      this.wakeTimeline();  // shown, as a paused demo's is
    }

    // The player has taken over the watched demo at this very read: the keys are the player's, and the
    // recording holds the demo up to here followed by what the player plays.
    tookOver() {
      this.demo = null;
      this.seeking = false;
      this.runKind = 'live';
      this.phase = 'playing';
      this.speed = 1;
      this.frameCredits = 0;
      this.sound.pause(false);
      this.focusGame();
      this.showPhase(this.words().tookOver);
    }

    keyMask() {
      this.pollPads();
      const keys = this.heldKeys.mask();
      const touchMask = this.touch.mask();
      const padMask = this.pads.mask();
      this.heldKeys.latch.read(keys);
      this.touch.afterRead(touchMask);
      this.pads.afterRead(padMask);
      const mask = keys | touchMask | padMask;
      if (this.phase === 'playing') this.lastKeysRead = mask;
      return mask;
    }

    // The game pads, looked at on every tick, key read and frame the browser draws (it tells of no button,
    // and a press shorter than a tick would be missed); the first use of one puts the touch controls away.
    // A press while the help is up closes it, and once the game has ended starts a new one, as a key does;
    // neither press reaches the game.
    pollPads() {
      if (!this.pads.poll()) return;
      this.wake(this.keyWaiters);
      if (this.pads.pressed && (this.helpShown() || this.keyDialog.open ||
                                (this.phase === 'stopped' && this.module))) {
        this.pads.swallow();
        if (this.helpShown()) this.closeHelp();
        else if (!this.keyDialog.open) this.startRun(null);
      }
      if (this.pads.used && !this.padUsed) {
        this.padUsed = true;
        this.sound.unlock();
        this.applySettings();
      }
    }

    // Once a pad is told of, it is looked at on every frame the browser draws while the page is seen.
    watchPads() {
      const look = () => {
        this.pollPads();
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }

    // The game stands still on `mask`: the page stops ticking until a key, a stop, or `mostTicks` ticks, and
    // the game catches up the ticks begun meanwhile. Returns their count; 0 when the page must tick on (a
    // pad to look at, or a short press not dealt with yet); -1 when the game is to stop.
    async rest(mask, mostTicks) {
      if (this.quitRequested) return -1;
      if (!this.mayRest(mask)) return 0;
      this.stopTicking();
      this.keepSessionResting();
      if (this.presentPending) {  // the same picture as the last tick's (nothing was drawn): looked at once
        this.presentPending = false;
        this.present();
      }
      const start = performance.now();
      this.restStart = start;
      // The whole rest when its timer ends it (a timer may fire a little early), else the ticks begun.
      const wholeRest = await new Promise((resolve) => {
        const timer = setTimeout(() => resolve(true), mostTicks * this.tickMs);
        const wake = () => {
          clearTimeout(timer);
          resolve(false);
        };
        this.keyWaiters.push(wake);
        this.tickWaiters.push(wake);
      });
      const began = wholeRest ? mostTicks
        : Math.min(mostTicks, Math.floor((performance.now() - start) / this.tickMs));
      this.restStart = null;
      this.tickCount += began;
      this.startTicking(this.tickMs);
      this.keepSessionAwake();
      return this.quitRequested ? -1 : began;
    }

    // Resolves once the game has caught up the ticks of a rest under way (at once when none is), so that what
    // it has read is everything up to now: the rest is woken, and the game catches up before it waits again.
    catchUp() {
      if (this.restStart === null) return Promise.resolve();
      const caughtUp = new Promise((resolve) => this.caughtUpWaiters.push(resolve));
      this.wake(this.keyWaiters);
      return caughtUp;
    }

    // Nothing the page's tick does is due: the player's keys alone, as the game read them, and no pad.
    mayRest(mask) {
      const latches = [this.heldKeys.latch, this.touch.latch, this.pads.latch];
      return this.phase === 'playing' && this.speed === 1 && !this.stopAtKeyRead &&
        !this.pads.announced && latches.every((latch) => latch.lingering === 0) &&
        (this.heldKeys.mask() | this.touch.mask() | this.pads.mask()) === mask;
    }

    async waitKeysOrTick() {
      this.wake(this.caughtUpWaiters);
      await new Promise((resolve) => {
        this.keyWaiters.push(resolve);
        this.tickWaiters.push(resolve);
      });
      return this.quitRequested;
    }

    loadSound(fileName) { this.sound.load(fileName); }

    // Faster than 1×, sounds play but do not hold the game up. "To the end" is silent but for a repeated
    // tune (the ending's), which plays on.
    playSound(slot, mode) {
      if (this.speed === 'end' && mode !== SOUND_MODE_LOOP) return false;
      const heard = this.sound.play(slot, mode);
      return heard && this.speed <= 1;
    }

    // A paused demo does not wait for a sound (which is paused too): it goes on to its next key read and
    // waits there, where a seek, a step or a take-over is carried out.
    async waitSoundEnd() {
      if (this.phase === 'watching' && this.demoPaused()) return this.quitRequested;
      await Promise.race([this.sound.waitEnd(), new Promise((resolve) => { this.soundStopWaiter = resolve; })]);
      this.soundStopWaiter = null;
      return this.quitRequested;
    }

    stopSound() { this.sound.stop(); }

    // --- the browser's side ---

    wake(waiters) { waiters.splice(0).forEach((resolve) => resolve()); }

    startTicking(tickMs) {
      this.tickMs = tickMs;
      this.ticker = setInterval(() => this.tick(), tickMs);
    }

    stopTicking() {
      clearInterval(this.ticker);
      this.ticker = null;
    }

    tick() {
      ++this.tickCount;
      // Short presses the game has read are let go before it reads again.
      if (this.heldKeys.latch.tick()) this.keysChanged();
      this.touch.tick();
      if (this.pads.tick()) this.wake(this.keyWaiters);
      this.pollPads();
      if (this.phase === 'watching') this.showTimeline();
      this.followMessages();
      if (this.presentPending) {
        this.presentPending = false;
        this.present();
      }
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
    }

    // The game's new messages, said to a screen reader (not those of a session replayed quickly).
    followMessages({quietly = this.phase === 'continuing' || this.seeking} = {}) {
      if (!this.module) return;
      const module = this.module;
      this.announcer.follow(module._krast_messages_shown(),
        (index) => module.UTF8ToString(module._krast_message_words(index)), {quietly});
    }

    present() {
      if (this.pixelsAddress) this.screen.show(this.module.HEAPU32, this.pixelsAddress);
      this.showKeptGame();
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageHostBridge});
})();
