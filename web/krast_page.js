// The page around the web version: ticks, keys, sounds, the menu, demos, and what the tests read.
'use strict';

(() => {
  const TICK_MS = 55;              // the game's tick, near the old 18.2 timer messages a second
  const FAST_SLICE_MS = 12;        // a fast demo runs this long before the page gets its turn
  const SLOT_COUNT = 15;
  const SOUND_MODE_LOOP = 2;       // matches SoundMode: Background 0, ToEnd 1, Loop 2
  const KEY_BITS = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, ' ': 4, Enter: 5, Tab: 6, Shift: 7};

  // The 320 by 200 canvas, fed from the game's back buffer (0x00RRGGBB pixels).
  class Screen {
    constructor(canvas) {
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(canvas.width, canvas.height);
      this.rgba = new Uint32Array(this.image.data.buffer);
      this.framesShown = 0;
      this.firstFrameAt = null;
    }

    show(heap, pixelsAddress) {
      const from = pixelsAddress >>> 2;
      const rgba = this.rgba;
      let changed = this.framesShown === 0;
      for (let i = 0; i < rgba.length; ++i) {
        const p = heap[from + i];
        const pixel = (0xff000000 | ((p & 0xff) << 16) | (p & 0xff00) | ((p >>> 16) & 0xff)) >>> 0;
        if (rgba[i] !== pixel) {
          rgba[i] = pixel;
          changed = true;
        }
      }
      // An unchanged picture is not drawn again: the page stays idle while the game waits.
      if (changed) this.context.putImageData(this.image, 0, 0);
      if (this.framesShown++ === 0) this.firstFrameAt = performance.now();
    }
  }

  // Fifteen slots of decoded sounds; one sound at a time, in the background, to its end or repeated.
  class SoundBank {
    constructor() {
      this.files = [];          // slot -> fetched bytes waiting for decoding, or null
      this.buffers = [];        // slot -> decoded sound
      this.context = null;      // made at the first key or click, as browsers require
      this.on = true;
      this.playing = null;
      this.endWaiters = [];
      this.heard = [];          // the sounds actually started, for the tests
    }

    load(fileName) {
      if (this.files.length >= SLOT_COUNT) return;
      const slot = this.files.length;
      this.files.push(null);
      // A missing or broken file leaves its slot silent; later files keep their slot numbers.
      fetch(fileName)
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .catch(() => null)
        .then((bytes) => {
          this.files[slot] = bytes;
          this.decode(slot);
        });
    }

    unlock() {
      if (!this.context) {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        this.context = new AudioContextClass();
        this.files.forEach((_, slot) => this.decode(slot));
      }
      if (this.context.state === 'suspended') this.context.resume().catch(() => {});
    }

    decode(slot) {
      const bytes = this.files[slot];
      if (!this.context || !bytes) return;
      this.files[slot] = null;
      this.context.decodeAudioData(bytes).then((buffer) => { this.buffers[slot] = buffer; }, () => {});
    }

    // Starts a slot; returns whether it is heard.
    play(slot, mode) {
      if (!this.on || !(slot >= 0 && slot < SLOT_COUNT)) return false;
      const buffer = this.buffers[slot];
      if (!buffer || !this.context || this.context.state !== 'running') return false;
      this.stop();
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = mode === SOUND_MODE_LOOP;
      source.connect(this.context.destination);
      source.onended = () => this.ended(source);
      source.start();
      this.playing = source;
      this.heard.push({slot, mode});
      return true;
    }

    stop() {
      const source = this.playing;
      if (!source) return;
      this.playing = null;
      source.stop();
      this.ended(source);
    }

    ended(source) {
      if (this.playing === source) this.playing = null;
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
        // An audio device that stalls must not hold the game for ever.
        setTimeout(resolve, source.buffer.duration * 1000 + 500);
      });
    }
  }

  // The menu bar: opened by click or Alt+mnemonic, items picked by click or their mnemonic.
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

    show(menu) {
      if (this.open) this.hide(this.open);
      this.open = menu;
      menu.items.hidden = false;
      menu.title.setAttribute('aria-expanded', 'true');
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
        this.show(menu);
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
        this.show(this.menus[(at + step) % this.menus.length]);
      } else if (event.key === 'Enter' && items.includes(document.activeElement)) {
        this.pick(document.activeElement);
      } else {
        const item = items.find((i) => i.dataset.mnemonic === letter);
        if (item) this.pick(item);
      }
      return true;
    }
  }

  // Ticks, key flags, waits and game runs: the browser's side of the host.
  class KrastPage {
    constructor() {
      this.screen = new Screen(document.getElementById('screen'));
      this.sound = new SoundBank();
      this.menu = new MenuBar(document.querySelector('.menubar'), (command) => this.command(command));
      this.module = null;
      this.keys = 0;
      this.tickCount = 0;
      this.presentPending = false;
      this.pixelsAddress = 0;
      this.tickWaiters = [];
      this.keyWaiters = [];
      this.soundStopWaiter = null;
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.fast = false;
      this.demoRunning = false;
      this.run = null;            // the promise of the game running now
      this.launching = Promise.resolve();
      this.sliceStart = 0;
      setInterval(() => this.tick(), TICK_MS);
      this.listen();
    }

    // --- called by the game (web_host.cpp) ---

    stopRequested(atKeyRead) { return this.quitRequested || (atKeyRead && this.stopAtKeyRead); }

    frameMayRunOn(pixelsAddress) {
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      return this.fast && performance.now() - this.sliceStart < FAST_SLICE_MS;
    }

    async waitFrame() {
      if (this.fast) {
        this.present();
        await new Promise((resolve) => setTimeout(resolve, 0));
        this.sliceStart = performance.now();
      } else {
        await new Promise((resolve) => this.tickWaiters.push(resolve));
        this.presentPending = true;
      }
      return this.quitRequested;
    }

    keyMask() { return this.keys; }

    async waitKeysOrTick() {
      await new Promise((resolve) => {
        this.keyWaiters.push(resolve);
        this.tickWaiters.push(resolve);
      });
      return this.quitRequested;
    }

    loadSound(fileName) { this.sound.load(fileName); }

    playSound(slot, mode) { return !this.fast && this.sound.play(slot, mode); }

    async waitSoundEnd() {
      await Promise.race([this.sound.waitEnd(), new Promise((resolve) => { this.soundStopWaiter = resolve; })]);
      this.soundStopWaiter = null;
      return this.quitRequested;
    }

    stopSound() { this.sound.stop(); }

    // --- the browser's side ---

    wake(waiters) { waiters.splice(0).forEach((resolve) => resolve()); }

    tick() {
      ++this.tickCount;
      if (this.presentPending) {
        this.presentPending = false;
        this.present();
      }
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
    }

    present() {
      if (this.pixelsAddress) this.screen.show(this.module.HEAPU32, this.pixelsAddress);
    }

    setKey(event, down) {
      const bit = KEY_BITS[event.key];
      if (bit === undefined) return false;
      const keys = down ? this.keys | (1 << bit) : this.keys & ~(1 << bit);
      if (keys !== this.keys) {
        this.keys = keys;
        this.wake(this.keyWaiters);
      }
      return true;
    }

    listen() {
      window.addEventListener('keydown', (event) => {
        this.sound.unlock();
        if (event.ctrlKey && event.key.toLowerCase() === 'q') {
          event.preventDefault();
          this.command('quit');
        } else if (this.menu.handleKey(event)) {
          event.preventDefault();
        } else if (!event.ctrlKey && !event.metaKey && this.setKey(event, true)) {
          event.preventDefault();
        }
      });
      window.addEventListener('keyup', (event) => {
        // A key let go is always let go, even if the menu took its press.
        if (this.setKey(event, false)) event.preventDefault();
      });
      // Key releases are not seen while the page has no focus: nothing stays held.
      window.addEventListener('blur', () => {
        this.keys = 0;
        this.wake(this.keyWaiters);
      });
      window.addEventListener('pointerdown', () => this.sound.unlock());

      document.getElementById('restart').addEventListener('click', () => this.startRun(null));
      document.getElementById('fullscreen').addEventListener('click', () => {
        document.getElementById('client').requestFullscreen?.().catch(() => {});
      });
      document.getElementById('save-demo').addEventListener('click', () => this.saveDemo());
      document.getElementById('open-demo').addEventListener('change', (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (file) this.watchDemoFile(file);
      });
      // Fast-forward may be switched while a demo plays.
      document.getElementById('fast-demo').addEventListener('change', (event) => {
        if (this.run && this.demoRunning) this.fast = event.target.checked;
      });
      const main = document.querySelector('main');
      document.addEventListener('dragover', (event) => {
        event.preventDefault();
        main.classList.add('dragging');
      });
      document.addEventListener('dragleave', () => main.classList.remove('dragging'));
      document.addEventListener('drop', (event) => {
        event.preventDefault();
        main.classList.remove('dragging');
        const file = event.dataTransfer?.files[0];
        if (file) this.watchDemoFile(file);
      });
      // Buttons keep no focus, so Space and Enter go to the game rather than pressing them again.
      document.querySelectorAll('.toolbar button, #restart').forEach((button) =>
        button.addEventListener('click', () => button.blur()));
    }

    command(name) {
      const gameWindow = document.getElementById('game-window');
      if (name === 'quit') {
        this.stopRun().then(() => this.showStopped('The game has ended.'));
      } else if (name === 'enlarge') {
        gameWindow.classList.add('enlarged');
      } else if (name === 'shrink') {
        gameWindow.classList.remove('enlarged');
      } else if (name === 'sound') {
        this.sound.on = !this.sound.on;
        document.getElementById('sound-item').setAttribute('aria-checked', String(this.sound.on));
        if (!this.sound.on) this.sound.stop();
      }
    }

    setStatus(text) { document.getElementById('status').textContent = text; }

    showStopped(text) {
      const stopped = document.getElementById('stopped');
      stopped.querySelector('p').textContent = text;
      stopped.hidden = false;
    }

    // Ends the game running now, if any, and resolves once it has unwound.
    async stopRun() {
      if (!this.run) return;
      this.quitRequested = true;
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
      this.soundStopWaiter?.();
      await this.run;
    }

    // Starts a fresh game (a new program start: the generator from its first state), live or from
    // demo bytes already found good; resolves when that game has stopped. Starts are taken one at a
    // time, so two games never run at once.
    async startRun(demoBytes, {fast = false} = {}) {
      const launched = this.launching.then(() => this.launch(demoBytes, fast));
      this.launching = launched.catch(() => {});
      const {run} = await launched;
      await run;
    }

    async launch(demoBytes, fast) {
      await this.stopRun();
      if (demoBytes) this.loadDemo(demoBytes);
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.fast = fast;
      this.demoRunning = Boolean(demoBytes);
      this.sliceStart = performance.now();
      document.getElementById('stopped').hidden = true;
      const run = this.module.ccall('krast_run', null, ['number'], [demoBytes ? 1 : 0], {async: true});
      this.run = Promise.resolve(run).then(() => this.ended(), (error) => this.ended(error));
      return {run: this.run};  // wrapped, so the queue of starts does not wait for the game's end
    }

    ended(error) {
      this.run = null;
      this.fast = false;
      this.sound.stop();
      // The last picture as the game left it.
      this.pixelsAddress = this.module._krast_back_buffer();
      this.present();
      if (error) {
        this.setStatus(`The game stopped on an error: ${error}`);
        this.showStopped('The game has stopped.');
      } else if (this.demoRunning && !this.quitRequested) {
        this.setStatus(`The demo has ended after ${this.stateDump().keyReads} key reads.`);
        this.showStopped('The demo has ended.');
      }
    }

    // Checks a demo; when it is good, watches it and resolves when it has ended. When it is not, the
    // game running now goes on and the error is returned.
    async playDemo(bytes, name, options) {
      const error = this.loadDemo(bytes);
      if (error) {
        this.setStatus(`${name}: ${error}`);
        return {error: `${name}: ${error}`};
      }
      this.setStatus(`Watching ${name}.`);
      await this.startRun(bytes, options);
      return {error: null};
    }

    loadDemo(bytes) {
      const address = this.module._malloc(Math.max(bytes.length, 1));
      this.module.HEAPU8.set(bytes, address);
      const error = this.module.UTF8ToString(this.module._krast_load_demo(address, bytes.length));
      this.module._free(address);
      return error;
    }

    watchDemoFile(file) {
      file.arrayBuffer().then((buffer) => this.playDemo(new Uint8Array(buffer), file.name, {
        fast: document.getElementById('fast-demo').checked,
      }));
    }

    stateDump() {
      const text = this.module.UTF8ToString(this.module._krast_state_dump());
      return text ? JSON.parse(text) : null;
    }

    recordedDemo() { return this.module.UTF8ToString(this.module._krast_recorded_demo()); }

    saveDemo() {
      const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([this.recordedDemo()], {type: 'text/plain'}));
      link.download = `krast-${stamp}.kdemo`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }
  }

  const page = new KrastPage();

  // What scripts (and the browser tests) may call.
  window.krast = {
    ready: createKrastModule({krastPage: page}).then((module) => {
      page.module = module;
      page.startRun(null);
    }),
    stateDump: () => page.stateDump(),
    recordedDemo: () => page.recordedDemo(),
    playDemo: (text, options) => page.playDemo(new TextEncoder().encode(text), 'demo', options),
    // Ends the game just before its next key read, as a headless run of its recording would.
    stopAtNextKeyRead: () => {
      page.stopAtKeyRead = true;
      return page.run || Promise.resolve();
    },
    isRunning: () => page.run !== null,
    keysHeld: () => page.keys,
    framesShown: () => page.screen.framesShown,
    firstFrameAt: () => page.screen.firstFrameAt,
    soundsHeard: () => page.sound.heard.slice(),
  };
})();
