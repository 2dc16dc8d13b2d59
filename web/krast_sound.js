// The game's fifteen sound slots in the browser: fetched once the title is up (the ending's tune only when
// it is first played), compressed copies where the browser can decode them, one sound at a time.
'use strict';

(() => {
  const SLOT_COUNT = 15;
  const SOUND_MODE_LOOP = 2;  // matches SoundMode: Background 0, ToEnd 1, Loop 2
  // The ending's tune is most of the sounds' bytes and is heard only by the few who reach the ending.
  const LOADED_WHEN_PLAYED = /TEND\.WAV$/i;
  // After this long with nothing to play the audio device is let go, as the desktop window does: a
  // running audio context costs the browser's audio process a little all the time.
  const SLEEP_AFTER_SILENCE_MS = 3000;

  // The build puts an Ogg Opus copy beside each WAV; a browser that cannot decode it gets the WAV.
  function compressedName(fileName) {
    const audio = document.createElement('audio');
    if (!audio.canPlayType || !audio.canPlayType('audio/ogg; codecs=opus')) return null;
    return fileName.replace(/\.wav$/i, '.opus');
  }

  class SoundBank {
    constructor() {
      this.slots = [];          // slot -> {name, state: 'waiting'|'loading'|'ready'|'failed', buffer}
      this.context = null;
      this.started = false;     // fetching allowed (the title is up)
      this.unlocked = false;    // a key or click has allowed audio
      this.pausedByPage = false;
      this.asleep = false;      // suspended for silence (not for the page): woken by the next sound
      this.sleepTimer = null;
      this.on = true;
      this.volume = 1;          // of the output, never of the game: 0.25 to 1
      this.gain = null;
      this.playing = null;
      this.wanted = null;       // a slot played before it was loaded, to start once it is
      this.endWaiters = [];
      this.heard = [];          // the sounds actually started, for the tests
      this.fetched = [];        // the files fetched, for the tests
      this.failures = [];       // {name, problem}: the slots that stay silent, and why
      this.onFailure = () => {};  // told when a slot has failed to load
    }

    // Takes the next slot's file name, as the game loads its sounds in order.
    load(fileName) {
      if (this.slots.length >= SLOT_COUNT) return;
      this.slots.push({name: fileName, state: 'waiting', buffer: null, file: null});
      if (this.started && !LOADED_WHEN_PLAYED.test(fileName)) this.fetchSlot(this.slots.length - 1);
    }

    // Fetches every slot that is wanted from the start; called once the title is on the screen. Resolves
    // once they are all in (or failed).
    start() {
      if (!this.started) {
        this.started = true;
        this.startFetches = Promise.all(this.slots.map((slot, n) =>
          (LOADED_WHEN_PLAYED.test(slot.name) ? null : this.fetchSlot(n))));
      }
      return this.startFetches;
    }

    // Every sound file this browser uses (the compressed copies where it decodes them), the ending's tune
    // included: what an offline copy of the game needs.
    filesUsed() {
      return this.slots.map((slot) => (slot.state === 'ready' ? slot.file : compressedName(slot.name) || slot.name));
    }

    setVolume(percent) {
      this.volume = percent / 100;
      if (this.gain) this.gain.gain.value = this.volume;
    }

    // Audio may start: browsers allow it only after a key or click.
    unlock() {
      this.unlocked = true;
      const context = this.audioContext();
      if (!context || this.pausedByPage || this.asleep) return;
      if (context.state === 'suspended') context.resume().catch(() => {});
      if (!this.playing) this.sleepSoon();
    }

    // Holds or lets go every sound (a paused demo).
    pause(paused) {
      this.pausedByPage = paused;
      const context = this.context;
      if (!context) return;
      if (paused) {
        context.suspend().catch(() => {});
      } else if (this.unlocked && !this.asleep) {
        context.resume().catch(() => {});
        this.sleepSoon();
      }
    }

    // Silence from now on lets the device go after a while; a sound started meanwhile keeps it.
    sleepSoon() {
      clearTimeout(this.sleepTimer);
      this.sleepTimer = setTimeout(() => {
        this.sleepTimer = null;
        const context = this.context;
        if (this.playing || this.wanted || this.pausedByPage || !context || context.state !== 'running') return;
        this.asleep = true;
        context.suspend().catch(() => {});
      }, SLEEP_AFTER_SILENCE_MS);
    }

    // The device again, for a sound about to start: the sound is scheduled at once and is heard as soon
    // as the device runs (a few milliseconds).
    wakeUp() {
      clearTimeout(this.sleepTimer);
      this.sleepTimer = null;
      if (!this.asleep) return;
      this.asleep = false;
      this.context.resume().catch(() => {});
    }

    // What the tests look at: 'running', 'suspended' (for silence: 'asleep'), or 'none'.
    deviceState() {
      if (!this.context) return 'none';
      return this.asleep ? 'asleep' : this.context.state;
    }

    // Made early and left suspended until a key or click, so sounds are decoded before they are needed.
    audioContext() {
      if (!this.context) {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (AudioContextClass) {
          this.context = new AudioContextClass();
          this.gain = this.context.createGain();
          this.gain.gain.value = this.volume;
          this.gain.connect(this.context.destination);
        }
      }
      return this.context;
    }

    // A missing or broken file leaves its slot silent, and is told (with the WAV's failure: the file the
    // site must have); later files keep their slot numbers.
    async fetchSlot(n) {
      const slot = this.slots[n];
      if (slot.state !== 'waiting') return;
      slot.state = 'loading';
      const compressed = compressedName(slot.name);
      slot.buffer = compressed && (await this.fetchAndDecode(compressed)).buffer;
      slot.file = slot.buffer ? compressed : slot.name;
      let problem = null;
      if (!slot.buffer) ({buffer: slot.buffer, problem} = await this.fetchAndDecode(slot.name));
      slot.state = slot.buffer ? 'ready' : 'failed';
      if (problem) {
        this.failures.push({name: slot.name, problem});
        this.onFailure();
      }
      if (slot.buffer && this.wanted?.slot === n) {
        const {mode} = this.wanted;
        this.wanted = null;
        this.play(n, mode);
      }
    }

    // {buffer} of a file, or {buffer: null, problem: why not ({why, detail}, the page's words)} (no problem
    // when the browser has no audio).
    async fetchAndDecode(fileName) {
      const context = this.audioContext();
      if (!context) return {buffer: null, problem: null};
      let response;
      try {
        response = await fetch(fileName);
      } catch (error) {
        return {buffer: null, problem: {why: 'connectionFailed', detail: error.message}};
      }
      this.fetched.push(fileName);
      if (!response.ok) {
        return {buffer: null, problem: {why: 'serverAnswered', detail: `${response.status} ${response.statusText}`.trim()}};
      }
      try {
        return {buffer: await context.decodeAudioData(await response.arrayBuffer()), problem: null};
      } catch (error) {
        return {buffer: null, problem: {why: 'soundUnreadable', detail: String(error.message || error)}};
      }
    }

    // Starts a slot; returns whether it is heard now. A slot not yet loaded starts once it is, unless
    // another sound or a stop comes first.
    play(slot, mode) {
      if (!this.on || !(slot >= 0 && slot < this.slots.length)) return false;
      const entry = this.slots[slot];
      if (!entry.buffer) {
        this.stop();
        if (entry.state === 'waiting' || entry.state === 'loading') {
          this.wanted = {slot, mode};
          this.fetchSlot(slot);
        }
        return false;
      }
      const context = this.context;
      if (context && this.asleep && this.unlocked && !this.pausedByPage) this.wakeUp();
      else if (!context || context.state !== 'running') return false;
      this.stop();
      const source = context.createBufferSource();
      source.buffer = entry.buffer;
      source.loop = mode === SOUND_MODE_LOOP;
      source.connect(this.gain);
      source.onended = () => this.ended(source);
      source.start();
      this.playing = source;
      this.heard.push({slot, mode});
      return true;
    }

    stop() {
      this.wanted = null;
      const source = this.playing;
      if (!source) return;
      this.playing = null;
      source.stop();
      this.ended(source);
    }

    ended(source) {
      if (this.playing === source) this.playing = null;
      if (!this.playing) this.sleepSoon();
      const waiting = this.endWaiters.filter((w) => w.source === source);
      this.endWaiters = this.endWaiters.filter((w) => w.source !== source);
      waiting.forEach((w) => w.resolve());
    }

    // Resolves when the sound playing now has ended or was cut off.
    waitEnd() {
      const source = this.playing;
      if (!source) return Promise.resolve();
      return new Promise((resolve) => {
        this.endWaiters.push({source, resolve});
        // An audio device that stalls must not hold the game for ever; a paused demo holds it longer.
        const guard = () => {
          if (this.pausedByPage) setTimeout(guard, 500);
          else resolve();
        };
        setTimeout(guard, source.buffer.duration * 1000 + 500);
      });
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {SoundBank});
})();
