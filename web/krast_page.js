// The page around the web version: the program's loading, ticks, keys, game runs, demos and the session
// to continue, the page's controls and status line, and what scripts and the browser tests may read.
'use strict';

(() => {
  const KW = window.KrastWeb;
  const TICK_MS = 55;              // the game's tick, near the old 18.2 timer messages a second
  const FAST_SLICE_MS = 12;        // a demo watched "to the end" runs this long before the page gets its turn
  const REPLAY_SLICE_MS = 50;      // a session continued runs this long before the page gets its turn
  const SOUND_MODE_LOOP = 2;       // matches SoundMode: Background 0, ToEnd 1, Loop 2
  const RUN_KINDS = {live: 0, watch: 1, continue: 2};  // krast_run's kinds (web_entry.cpp)
  const SESSION_SAVE_MS = 5000;    // a closed tab or a crash loses at most this much of the session
  const HELP_HINT_MS = 10000;      // how long the first visit's caption says that F1 shows the keys
  // A download of the program that gets no bytes for this long has stalled (a test may shorten it).
  const LOAD_STALL_MS = window.krastTestHooks?.loadStallMs ?? 20000;
  const NOT_RESTARTING = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'Escape']);
  const $ = (id) => document.getElementById(id);

  const speedName = (speed) => (speed === 'end' ? 'to the end' : `${speed}×`);
  const speedValue = (text) => (text === 'end' ? 'end' : Number(text));

  const SERVE_COMMAND = 'python3 -m http.server 8080';
  const SERVE_ADVICE = 'Serve this folder over HTTP: run the command below in it, then open http://localhost:8080/';

  // What failed while loading the program, and what the player can do about it.
  class LoadFailure extends Error {
    constructor(message, command = null) {
      super(message);
      this.command = command;
    }
  }

  // A download watched for bytes: when none come for LOAD_STALL_MS, it is given up as stalled.
  class StallWatch {
    constructor(url) {
      this.url = url;
      this.controller = new AbortController();
      this.stalled = false;
      this.progress();
      this.timer = setInterval(() => {
        if (performance.now() - this.lastProgress < LOAD_STALL_MS) return;
        this.stalled = true;
        this.done();
        this.controller.abort();
      }, Math.min(1000, LOAD_STALL_MS / 4));
    }

    progress() { this.lastProgress = performance.now(); }

    done() { clearInterval(this.timer); }

    // The response with its body counted as it comes.
    watched(response) {
      if (!response.body) return response;
      const reader = response.body.getReader();
      const body = new ReadableStream({
        pull: async (controller) => {
          const {done, value} = await reader.read();
          if (done) {
            this.done();
            controller.close();
            return;
          }
          this.progress();
          controller.enqueue(value);
        },
        cancel: (reason) => reader.cancel(reason),
      });
      return new Response(body, {status: response.status, statusText: response.statusText, headers: response.headers});
    }

    failure() {
      return new LoadFailure(`The game's program (${this.url}) could not be loaded: its download stalled, ` +
        `with nothing received for ${(LOAD_STALL_MS / 1000).toLocaleString('en')} s. Check the connection and reload the page.`);
    }
  }

  // Fetches and compiles the program for the Emscripten module, with a failure a player can act on.
  async function instantiateProgram(url, imports) {
    if (typeof WebAssembly !== 'object') {
      throw new LoadFailure('This browser cannot run WebAssembly, which the game needs. Open the page in a ' +
        'current browser.');
    }
    const watch = new StallWatch(url);
    try {
      return await fetchAndInstantiate(url, imports, watch);
    } catch (error) {
      throw watch.stalled ? watch.failure() : error;
    } finally {
      watch.done();
    }
  }

  async function fetchAndInstantiate(url, imports, watch) {
    let response;
    try {
      response = watch.watched(await fetch(url, {signal: watch.controller.signal}));
    } catch (error) {
      if (location.protocol === 'file:') {
        throw new LoadFailure(`The game's program (${url}) could not be loaded: this page was opened from a ` +
          `file, and browsers load programs only from a web server. ${SERVE_ADVICE}`, SERVE_COMMAND);
      }
      throw new LoadFailure(`The game's program (${url}) could not be loaded: the connection failed ` +
        `(${error.message}). Check the connection and reload the page.`);
    }
    if (!response.ok) {
      throw new LoadFailure(`The game's program (${url}) could not be loaded: the server answered ` +
        `${response.status} ${response.statusText}. Reload the page; if this stays, the site lacks ${url}.`);
    }
    try {
      // Compiled while it downloads when the server names it as WebAssembly, as most do.
      if (WebAssembly.instantiateStreaming && response.headers.get('Content-Type') === 'application/wasm') {
        return await WebAssembly.instantiateStreaming(response, imports);
      }
      return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
    } catch (error) {
      throw new LoadFailure(`The game's program (${url}) could not be started: ${error.message}. Reload the ` +
        `page; if this stays, the site's ${url} is damaged.`);
    }
  }

  // Ticks, key flags, waits and game runs: the browser's side of the host.
  class KrastPage {
    constructor() {
      this.canvas = $('screen');
      const storage = KW.browserStorage();
      this.settings = new KW.Settings(storage);
      this.session = new KW.SessionStore(storage);
      this.sessionProblem = null;  // why the session cannot be kept, shown once on the notice line
      this.screen = new KW.Screen(this.canvas);
      this.sound = new KW.SoundBank();
      this.sound.onFailure = () => this.showSoundFailures();
      this.notices = new Map();    // cause -> what the notice line says about it
      this.menu = new KW.MenuBar(document.querySelector('.menubar'), (command) => this.command(command));
      this.layout = new KW.PictureLayout(KW.pictureParts(), this.settings);
      this.touch = new KW.TouchControls({dpad: $('touch-dpad'), buttons: $('touch-buttons'), picture: this.canvas},
        () => this.wake(this.keyWaiters));
      this.touchSeen = false;
      this.pads = new KW.Gamepads((buttons, x, y) => (this.module ? this.module._krast_pad_mask(buttons, x, y) : 0));
      this.padUsed = false;        // once a pad is used, the touch controls (on "auto") give way
      this.module = null;
      this.heldKeys = new KW.HeldKeys();
      this.keys = 0;               // the game key flags the keyboard holds
      this.help = new KW.HelpOverlay($('help'));
      this.announcer = new KW.Announcer($('game-messages'), $('spoken-status'));
      this.keyDialog = new KW.KeyDialog($('keys-dialog'), {
        bind: (bindings, flag, slot, name) => this.bindKey(bindings, flag, slot, name),
        defaults: () => this.defaultKeys,
      }, {
        onChange: (bindings) => this.setKeyBindings(bindings),
        onClose: () => $('keys').focus(),  // back where it was opened, as any dialog does
      });
      this.defaultKeys = null;     // the original's keys, from the program
      this.runKind = 'live';
      this.tickCount = 0;
      this.presentPending = false;
      this.pixelsAddress = 0;
      this.tickWaiters = [];
      this.keyWaiters = [];
      this.resumeWaiters = [];
      this.soundStopWaiter = null;
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.demo = null;            // the demo watched now or last: {name, reads}
      this.speed = 1;              // game ticks per page tick, or 'end'
      this.paused = false;
      this.frameCredits = 0;       // frames the game may take at once before waiting for a tick
      this.run = null;             // the promise of the game running now
      this.launching = Promise.resolve();
      this.sliceStart = 0;
      this.lastInput = 'keyboard';
      this.phase = 'loading';      // loading, playing, watching, continuing, stopped or failed
      this.handOverState = null;   // the state dump at the last hand-over of a continued session
      this.handOverPicture = null; // and the picture shown then
      this.sessionReads = null;    // the key reads of the session kept last
      this.recordingCopy = null;   // {runs, text}: the recording's text up to its last run but one
      this.offline = null;         // the offline copy's promise, once the title is up
      this.language = null;        // the language the menu is drawn in
      setInterval(() => this.tick(), TICK_MS);
      setInterval(() => this.saveSession(), SESSION_SAVE_MS);
      this.listen();
      this.applySettings();
      this.focusGame();  // the game has the keys from the start
      this.screen.onFirstFrame(() => this.afterTitle());
      this.sayHelpKeyOnce();
    }

    // The title is up: the sounds load, then the offline copy of the game is made in the background.
    afterTitle() {
      const soundsIn = this.sound.start();
      this.offline = KW.keepOffline(soundsIn.then(() => this.sound.filesUsed()));
    }

    // The very first visit says once, in the window's caption, that F1 shows the keys.
    sayHelpKeyOnce() {
      if (this.settings.get('toldAboutHelp') || KW.touchOnlyDevice()) return;
      this.settings.set('toldAboutHelp', true);
      const caption = document.querySelector('#game-window .caption-text');
      const title = caption.textContent;
      caption.textContent = `${title} - F1: keys`;
      setTimeout(() => { caption.textContent = title; }, HELP_HINT_MS);
    }

    // --- called by the game (web_host.cpp) ---

    stopRequested(atKeyRead) { return this.quitRequested || (atKeyRead && this.stopAtKeyRead); }

    // Whether the game may take its next frame at once: within its time slice when a demo runs to the end,
    // or a frame still owed by a speed above 1×.
    frameMayRunOn(pixelsAddress) {
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      if (this.paused) return false;
      if (this.speed === 'end') return performance.now() - this.sliceStart < FAST_SLICE_MS;
      if (this.frameCredits > 0) {
        --this.frameCredits;
        return true;
      }
      return false;
    }

    async waitFrame() {
      while (this.paused && !this.quitRequested) await new Promise((resolve) => this.resumeWaiters.push(resolve));
      if (this.speed === 'end') {
        this.present();
        await new Promise((resolve) => setTimeout(resolve, 0));
        this.sliceStart = performance.now();
      } else {
        if (this.screen.framesShown === 0) this.present();  // the title at once, not a tick later
        await new Promise((resolve) => this.tickWaiters.push(resolve));
        this.frameCredits = this.speed - 1;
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
      return this.quitRequested;
    }

    // The replay has run out: its last picture is shown and the player has the keys at this very read.
    handOver(pixelsAddress) {
      if (pixelsAddress) this.pixelsAddress = pixelsAddress;
      this.present();
      this.followMessages({quietly: true});  // the replay's messages were read before
      this.phase = 'playing';
      this.handOverState = this.stateDump();
      this.handOverPicture = this.screen.rgba.slice();
      this.showPhase('Playing on where you left off.');
    }

    keyMask() {
      this.pollPads();
      const keys = this.heldKeys.mask();
      const touchMask = this.touch.mask();
      const padMask = this.pads.mask();
      this.heldKeys.latch.read(keys);
      this.touch.afterRead(touchMask);
      this.pads.afterRead(padMask);
      return keys | touchMask | padMask;
    }

    // The game pads, looked at on every tick and key read (the browser tells of no button); the first use
    // of one puts the touch controls away.
    pollPads() {
      if (!this.pads.poll()) return;
      this.wake(this.keyWaiters);
      if (this.pads.used && !this.padUsed) {
        this.padUsed = true;
        this.sound.unlock();
        this.applySettings();
      }
    }

    async waitKeysOrTick() {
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
      return heard && this.speed === 1;
    }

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
      // Short presses the game has read are let go before it reads again.
      if (this.heldKeys.latch.tick()) this.keysChanged();
      this.touch.tick();
      if (this.pads.tick()) this.wake(this.keyWaiters);
      this.pollPads();
      if (this.phase === 'watching') this.showProgress();
      this.followMessages();
      if (this.paused) return;
      if (this.presentPending) {
        this.presentPending = false;
        this.present();
      }
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
    }

    // The game's new messages, said to a screen reader (not those of a session replayed quickly).
    followMessages({quietly = this.phase === 'continuing'} = {}) {
      if (!this.module) return;
      const module = this.module;
      this.announcer.follow(module._krast_messages_shown(),
        (index) => module.UTF8ToString(module._krast_message_words(index)), {quietly});
    }

    sayStatus() {
      if (this.module) this.announcer.sayStatus(this.stateDump(), this.settings.get('language'));
    }

    present() {
      if (this.pixelsAddress) this.screen.show(this.module.HEAPU32, this.pixelsAddress);
    }

    // The game's keys go to the game unless one of the page's own controls has the focus.
    gameHasKeys() {
      const active = document.activeElement;
      return !active || active === document.body || active === document.documentElement || active === this.canvas;
    }

    // Notes a key of the keyboard going down or up; returns whether it is one of the game's keys.
    setKey(event, down) {
      if (!this.heldKeys.press(event, down)) return false;
      this.keysChanged();
      return true;
    }

    keysChanged() {
      const keys = this.heldKeys.mask();
      if (keys !== this.keys) {
        this.keys = keys;
        this.wake(this.keyWaiters);
      }
    }

    releaseKeys() {
      this.heldKeys.releaseAll();
      this.keysChanged();
    }

    keyDown(event) {
      this.lastInput = 'keyboard';
      this.sound.unlock();
      if (this.keyDialog.open) return;  // the dialog takes every key
      if (this.helpShown()) {
        // Any key closes the help and goes no further.
        event.preventDefault();
        this.closeHelp();
      } else if (event.key === 'F1') {
        event.preventDefault();
        this.openHelp();
      } else if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'q') {
        event.preventDefault();
        this.command('quit');
      } else if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'i') {
        event.preventDefault();
        this.sayStatus();
      } else if (this.menu.handleKey(event)) {
        event.preventDefault();
      } else if (!this.gameHasKeys()) {
        // Tab, Enter, Space and the arrows work the focused control as on any page.
      } else if (event.key === 'Escape') {
        event.preventDefault();
        // From the game to the page's controls, whose Tab order follows (or to "Options" where they wait).
        if (this.pageControlsTucked() && !$('page-controls').classList.contains('open')) {
          $('page-controls-button').focus();
        } else {
          $('fullscreen').focus();
        }
      } else if (this.phase === 'stopped' && this.module && !event.repeat && !event.ctrlKey && !event.altKey &&
                 !event.metaKey && !NOT_RESTARTING.has(event.key)) {
        event.preventDefault();
        this.startRun(null);
      } else if (!event.ctrlKey && !event.metaKey && this.setKey(event, true)) {
        event.preventDefault();
      }
    }

    listen() {
      window.addEventListener('keydown', (event) => this.keyDown(event));
      window.addEventListener('keyup', (event) => {
        // A key let go is always let go, even if the menu or a control took its press.
        if (this.setKey(event, false) && this.gameHasKeys()) event.preventDefault();
      });
      // Key releases are not seen while the page has no focus: nothing stays held.
      window.addEventListener('blur', () => this.releaseKeys());
      // A tab closed, reloaded or put away keeps the session as it is now.
      window.addEventListener('pagehide', () => this.saveSession());
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') this.saveSession();
      });
      window.addEventListener('pointerdown', (event) => {
        this.lastInput = 'pointer';
        this.sound.unlock();
        if (event.pointerType === 'touch' && !this.touchSeen) {
          this.touchSeen = true;
          this.applySettings();
        }
      }, {capture: true});

      this.listenToPageControls();
      $('restart').addEventListener('click', () => this.startRun(null));
      $('fullscreen').addEventListener('click', () => {
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else $('game-window').requestFullscreen?.().catch(() => {});
      });
      $('save-demo').addEventListener('click', () => this.saveDemo());
      $('watch-demo').addEventListener('click', () => $('open-demo').click());
      $('open-demo').addEventListener('change', (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (file) this.watchDemoFile(file);
      });
      $('picture-size').addEventListener('change', (event) => this.setSetting('size', event.target.value));
      $('sharp-scaling').addEventListener('change', (event) =>
        this.setSetting('scaling', event.target.checked ? 'sharp' : 'stretched'));
      $('touch-toggle').addEventListener('click', () =>
        this.setSetting('touchControls', this.touchControlsShown() ? 'off' : 'on'));
      $('demo-speed').addEventListener('change', (event) => {
        const speed = speedValue(event.target.value);
        this.setSetting('demoSpeed', speed);
        if (this.phase === 'watching') {
          this.speed = speed;
          this.frameCredits = 0;
          this.sliceStart = performance.now();
          this.showPhase();
        }
      });
      $('demo-pause').addEventListener('click', () => this.setPaused(!this.paused));
      $('continue').addEventListener('click', () => this.continueSession());
      $('keys').addEventListener('click', () => this.openKeyDialog());
      $('help-button').addEventListener('click', () => this.openHelp());
      $('say-status').addEventListener('click', () => this.sayStatus());
      // A tap anywhere closes the help, and goes no further (the help of a touch screen covers it all).
      window.addEventListener('pointerdown', (event) => {
        if (!this.helpShown()) return;
        event.preventDefault();
        event.stopPropagation();
        this.closeHelp();
        // Nor does the click that follows work the control under the finger.
        const swallow = (click) => {
          click.preventDefault();
          click.stopPropagation();
        };
        window.addEventListener('click', swallow, {capture: true, once: true});
        setTimeout(() => window.removeEventListener('click', swallow, {capture: true}), 1000);
      }, {capture: true});
      $('sound-on').addEventListener('change', (event) => this.setSoundOn(event.target.checked));
      $('volume').addEventListener('change', (event) => this.setSetting('volume', Number(event.target.value)));
      $('language').addEventListener('change', (event) => this.setSetting('language', event.target.value));

      // A control used with the mouse or a finger hands the keys back to the game; from the keyboard
      // the focus stays on it.
      for (const control of document.querySelectorAll('.toolbar button, .demo-bar button, #restart')) {
        control.addEventListener('click', (event) => { if (event.detail > 0) this.focusGame(); });
      }
      for (const control of document.querySelectorAll('.toolbar select, .toolbar input, .demo-bar select')) {
        control.addEventListener('change', () => { if (this.lastInput === 'pointer') this.focusGame(); });
      }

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
    }

    // "Options" in the caption of a narrow or low screen: shows and hides the page's controls. A tap
    // elsewhere or Esc inside them puts them away.
    listenToPageControls() {
      const button = $('page-controls-button');
      const controls = $('page-controls');
      const show = (open) => {
        controls.classList.toggle('open', open);
        button.setAttribute('aria-expanded', String(open));
      };
      this.tuckPageControls = () => show(false);
      button.addEventListener('click', () => show(!controls.classList.contains('open')));
      window.addEventListener('pointerdown', (event) => {
        if (controls.classList.contains('open') && !controls.contains(event.target) && !button.contains(event.target)) {
          show(false);
        }
      }, {capture: true});
      controls.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape' || !this.pageControlsTucked()) return;
        event.stopPropagation();
        show(false);
        button.focus();
      });
    }

    // Whether the page's controls wait behind "Options" (a narrow or low screen).
    pageControlsTucked() { return getComputedStyle($('page-controls-button')).display !== 'none'; }

    focusGame() { this.canvas.focus({preventScroll: true}); }

    command(name) {
      if (name === 'quit') {
        this.quit();
      } else if (name === 'enlarge' || name === 'shrink') {
        // The two fixed sizes are window sizes, as on the desktop: they leave fullscreen.
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        this.setSetting('size', name === 'enlarge' ? 'large' : 'small');
      } else if (name === 'sound') {
        this.setSoundOn(!this.settings.get('sound'));
      }
    }

    setSoundOn(on) {
      this.setSetting('sound', on);
      if (!on) this.sound.stop();
    }

    setSetting(name, value) {
      this.settings.set(name, value);
      this.applySettings();
    }

    // --- keys of one's own, help and language ---

    // Calls an export of the program that takes numbers and texts and returns a text. (Not through
    // ccall, which answers with a promise while the game is suspended in a wait.)
    callForText(name, ...args) {
      const allocated = [];
      const values = args.map((value) => {
        if (typeof value === 'number') return value;
        const bytes = new TextEncoder().encode(value);
        const address = this.module._malloc(bytes.length + 1);
        this.module.HEAPU8.set(bytes, address);
        this.module.HEAPU8[address + bytes.length] = 0;
        allocated.push(address);
        return address;
      });
      try {
        return this.module.UTF8ToString(this.module[`_${name}`](...values));
      } finally {
        allocated.forEach((address) => this.module._free(address));
      }
    }

    // Gives a game key a key by the program's rules (web_key_bindings.cpp): {bindings} when it may have it,
    // else {refused: 'windowKey' | 'notAGameKey' | 'usedByAnother', by: the game key that has it}.
    bindKey(bindings, flag, slot, keyName) {
      const [verdict, ...rest] = this.callForText('krast_bind_key', KW.keyLines(bindings), flag, slot, keyName)
        .split('\n');
      if (verdict === 'bound') return {bindings: KW.keyTable(rest.join('\n'))};
      const [, refused, by] = verdict.split(' ');
      return {refused, by};
    }

    // The bindings in use: the stored ones once the program has found them good, else the original's.
    keyBindings() { return this.settings.get('keys') || this.defaultKeys; }

    // Once the program has loaded: stored bindings it refuses are said once and the defaults used.
    checkKeyBindings() {
      this.defaultKeys = KW.keyTable(this.module.UTF8ToString(this.module._krast_default_key_bindings()));
      const stored = this.settings.get('keys');
      if (stored) {
        const problem = this.callForText('krast_check_key_bindings', KW.keyLines(stored));
        if (problem) {
          console.warn(`krast: stored setting keys: ${problem}; the default keys are used`);
          this.settings.values.keys = null;  // for this visit; the stored text stays until keys are set
        }
      }
      this.heldKeys.bind(this.keyBindings());
    }

    setKeyBindings(bindings) {
      const defaults = JSON.stringify(bindings) === JSON.stringify(this.defaultKeys);
      this.settings.set('keys', defaults ? null : bindings);
      this.heldKeys.bind(this.keyBindings());
      this.keysChanged();
    }

    openKeyDialog() {
      if (!this.module || this.keyDialog.open) return;
      this.closeHelp();
      this.tuckPageControls();
      this.releaseKeys();
      this.keyDialog.show(this.keyBindings(), this.settings.get('language'));
    }

    helpShown() { return !$('help').hidden; }

    openHelp() {
      if (!this.module || this.keyDialog.open) return;
      this.releaseKeys();  // what is held now would stay held for the game while the help is up
      this.tuckPageControls();
      $('help').hidden = false;
      this.help.show(this.keyBindings(), this.settings.get('language'),
        {touchOnly: KW.touchOnlyDevice() && !this.padUsed, pad: this.pads.connected});
    }

    closeHelp() {
      if (!this.helpShown()) return;
      this.help.hide();
      this.focusGame();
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
      const named = failures.slice(0, 3).map(({name, problem}) => `${name}: ${problem}`);
      if (failures.length > named.length) named.push(`and ${failures.length - named.length} more`);
      const count = failures.length === 1 ? 'One of the game\'s sounds' : `${failures.length} of the game's sounds`;
      this.setNotice('sound', `${count} could not be loaded (${named.join('; ')}). The game plays on without ` +
        `${failures.length === 1 ? 'it' : 'them'}; check the connection and reload the page to hear every sound.`);
    }

    // --- the session to continue ---

    // Keeps the game played now as the session, once it has been played inside a game (starting the page
    // and leaving it at the title keeps the last session). A storage that refuses it is said once.
    saveSession() {
      if (!this.module || this.runKind === 'watch' || !this.module._krast_session_started()) return;
      const reads = this.module._krast_key_reads();
      if (reads === this.sessionReads) return;  // nothing new since the last time
      this.sessionReads = reads;
      const hadSession = this.session.has();
      const problem = this.session.save(this.recordingText());
      if (problem !== this.sessionProblem) {
        this.setNotice('session', problem && `This game cannot be kept for Continue: ${problem}. The game goes on.`);
      }
      this.sessionProblem = problem;
      // Continue has something to continue once the first session is kept; the rest of the page stays.
      if (!hadSession) this.showPhase(null, {statusToo: false});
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

    // Replays the saved session without waits or sound and hands the keys over where it ends.
    async continueSession() {
      if (!this.module) return;
      if (this.run && this.runKind !== 'watch' && this.module._krast_session_started()) {
        $('status').textContent = 'This game is the one to continue: you are already where you left off.';
        return;
      }
      const text = this.session.load();
      if (text === null) {
        $('status').textContent = 'There is no game to continue yet.';
        return;
      }
      const bytes = new TextEncoder().encode(text);
      const error = this.loadDemo(bytes);
      if (error) {
        $('status').textContent = `The saved game cannot be continued (${error}); a new game goes on.`;
        return;
      }
      await this.startRun(bytes, {kind: 'continue', name: 'the saved game'});
    }

    touchControlsShown() { return KW.touchControlsWanted(this.settings, this.touchSeen, this.padUsed); }

    // Shows every setting on its control and puts it to work.
    applySettings() {
      const s = this.settings;
      this.sound.on = s.get('sound');
      this.sound.setVolume(s.get('volume'));
      $('sound-item').setAttribute('aria-checked', String(s.get('sound')));
      $('sound-on').checked = s.get('sound');
      $('volume').value = String(s.get('volume'));
      $('language').value = s.get('language');
      this.module?._krast_set_language(s.get('language') === 'en' ? 1 : 0);
      if (this.language !== s.get('language')) {
        this.language = s.get('language');
        KW.drawMenuGlyphs(document.querySelector('.menubar'), this.language).then(() => this.layout.update());
      }
      $('picture-size').value = s.get('size');
      $('sharp-scaling').checked = s.get('scaling') === 'sharp';
      $('demo-speed').value = String(s.get('demoSpeed'));
      const touch = this.touchControlsShown();
      $('touch-toggle').setAttribute('aria-pressed', String(touch));
      document.body.classList.toggle('touch', touch);
      this.layout.showTouchControls(touch);
    }

    setPaused(paused) {
      if (this.phase !== 'watching' || paused === this.paused) return;
      this.paused = paused;
      this.sound.pause(paused);
      if (!paused) {
        this.sliceStart = performance.now();
        this.wake(this.resumeWaiters);
      }
      this.showPhase();
    }

    // The status line, the overlay on the picture and the demo bar, as the phase and the demo are now.
    showPhase(message = null, {statusToo = true} = {}) {
      const demo = this.demo;
      let status = message;
      if (!status) {
        if (this.phase === 'loading') status = 'Loading the game…';
        else if (this.phase === 'playing') status = 'Playing. Save demo keeps what you have played.';
        else if (this.phase === 'watching' && this.paused) status = `Watching ${demo.name}: paused.`;
        else if (this.phase === 'watching') status = `Watching ${demo.name} at ${speedName(this.speed)}.`;
        else if (this.phase === 'continuing') status = 'Continuing where you left off…';
      }
      if (status !== null && statusToo) $('status').textContent = status;
      $('continue').disabled = !this.module || !this.session.has();
      $('demo-bar').hidden = !demo;
      $('demo-pause').disabled = this.phase !== 'watching';
      $('demo-pause').textContent = this.paused ? 'Go on' : 'Pause';
      $('demo-pause').setAttribute('aria-pressed', String(this.paused));
      $('save-demo').disabled = !(this.module && (this.run || this.phase === 'stopped'));
      $('watch-demo').disabled = !this.module;
      if (demo) this.showProgress();
    }

    showProgress() {
      const done = this.module ? this.module._krast_key_reads() : 0;
      const all = this.demo.reads;
      $('demo-progress').max = Math.max(all, 1);
      $('demo-progress').value = Math.min(done, all);
      $('demo-reads').textContent = `${done.toLocaleString('en')} of ${all.toLocaleString('en')} key reads`;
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
      const text = failure instanceof LoadFailure ? failure.message : `The game could not be loaded: ${failure}`;
      this.showStopped(text, text, {command: failure.command, restart: false});
    }

    quit() {
      if (!this.module) return;
      this.stopRun().then(() => this.showStopped('The game has ended.',
        'The game has ended. Press a key or Start again for a new game.'));
    }

    // Ends the game running now, if any, and resolves once it has unwound.
    async stopRun() {
      if (!this.run) return;
      this.quitRequested = true;
      this.paused = false;
      this.wake(this.tickWaiters);
      this.wake(this.keyWaiters);
      this.wake(this.resumeWaiters);
      this.soundStopWaiter?.();
      await this.run;
    }

    // Starts a fresh game (a new program start: the generator from its first state), live or from
    // demo bytes already found good; resolves when that game has stopped. Starts are taken one at a
    // time, so two games never run at once.
    // `kind`: 'live', 'watch' (the demo, then the game ends) or 'continue' (the demo replayed at once, then
    // the keys are the player's).
    async startRun(demoBytes, {speed = 1, name = 'demo', kind = demoBytes ? 'watch' : 'live'} = {}) {
      const launched = this.launching.then(() => this.launch(demoBytes, speed, name, kind));
      this.launching = launched.catch(() => {});
      const {run} = await launched;
      await run;
    }

    async launch(demoBytes, speed, name, kind) {
      await this.stopRun();
      this.demo = null;
      if (demoBytes) {
        this.loadDemo(demoBytes);
        if (kind === 'watch') this.demo = {name, reads: this.module._krast_loaded_demo_reads()};
      }
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.runKind = kind;
      this.handOverState = null;
      this.sessionReads = null;
      this.recordingCopy = null;   // the new game's recording is made afresh
      this.announcer.newGame();
      // Short presses no game has read (while a demo played) are not the new game's.
      for (const latch of [this.heldKeys.latch, this.touch.latch, this.pads.latch]) latch.clear();
      this.speed = kind === 'watch' ? speed : 1;
      this.paused = false;
      this.sound.pause(false);
      this.frameCredits = 0;
      this.sliceStart = performance.now();
      $('stopped').hidden = true;
      this.phase = {live: 'playing', watch: 'watching', continue: 'continuing'}[kind];
      const run = this.module.ccall('krast_run', null, ['number'], [RUN_KINDS[kind]], {async: true});
      this.run = Promise.resolve(run).then(() => this.ended(), (error) => this.ended(error));
      this.showPhase();
      return {run: this.run};  // wrapped, so the queue of starts does not wait for the game's end
    }

    ended(error) {
      this.saveSession();
      this.run = null;
      this.speed = 1;
      this.paused = false;
      this.sound.stop();
      this.sound.pause(false);
      // The last picture as the game left it.
      this.pixelsAddress = this.module._krast_back_buffer();
      this.present();
      const prompt = 'Press a key or Start again for a new game.';
      if (error) {
        this.showStopped('The game has stopped.', `The game stopped on an error: ${error}`);
      } else if (this.quitRequested) {
        // Replaced by another game, or quit: whoever stopped it tells what comes next.
      } else if (this.demo) {
        this.showStopped('The demo has ended.',
          `${this.demo.name} has ended after ${this.stateDump().keyReads.toLocaleString('en')} key reads. ${prompt}`);
      } else {
        this.showStopped('The game has stopped.', `The game has stopped. ${prompt}`);
      }
    }

    // Checks a demo; when it is good, watches it and resolves when it has ended. When it is not, the
    // game running now goes on and the error is returned.
    async playDemo(bytes, name, {speed = this.settings.get('demoSpeed')} = {}) {
      if (!this.module) return {error: 'the game has not loaded yet'};
      const error = this.loadDemo(bytes);
      if (error) {
        $('status').textContent = `${name}: ${error}`;
        return {error: `${name}: ${error}`};
      }
      await this.startRun(bytes, {speed, name});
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
      file.arrayBuffer().then((buffer) => this.playDemo(new Uint8Array(buffer), file.name));
    }

    stateDump() {
      if (!this.module) return null;
      const text = this.module.UTF8ToString(this.module._krast_state_dump());
      return text ? JSON.parse(text) : null;
    }

    recordedDemo() { return this.module ? this.module.UTF8ToString(this.module._krast_recorded_demo()) : ''; }

    saveDemo() {
      const text = this.recordedDemo();
      if (!text) return;
      const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
      link.download = `krast-${stamp}.kdemo`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }

    // Loads the program and starts the first game; a failure is shown on the picture and the status line.
    async boot() {
      this.showPhase();
      if (typeof window.createKrastModule !== 'function') {
        const fromFile = location.protocol === 'file:';
        throw new LoadFailure("The game's program (krast.js) could not be loaded. " + (fromFile
          ? `This page was opened from a file. ${SERVE_ADVICE}`
          : 'Reload the page; if this stays, the site lacks krast.js.'), fromFile ? SERVE_COMMAND : null);
      }
      let failure = null;
      const loaded = window.createKrastModule({
        krastPage: this,
        instantiateWasm: (imports, receive) => {
          instantiateProgram('krast.wasm', imports).then(
            ({instance, module}) => receive(instance, module),
            (error) => { failure = error; this.fail(error); });
          return {};
        },
      });
      this.module = await loaded.catch((error) => { throw failure || error; });
      this.checkKeyBindings();
      this.applySettings();
      this.layout.update();
      this.startRun(null);
    }
  }

  const page = new KrastPage();
  const ready = page.boot();
  ready.catch((error) => page.fail(error));

  // What scripts (and the browser tests) may call.
  window.krast = {
    ready,
    stateDump: () => page.stateDump(),
    recordedDemo: () => page.recordedDemo(),
    // Watches demo text at `speed` (1, 2, 4, 8 or 'end'; `fast` is 'end'), else at the page's speed.
    playDemo: (text, {fast, speed} = {}) => page.playDemo(new TextEncoder().encode(text), 'demo',
      speed !== undefined ? {speed} : fast !== undefined ? {speed: fast ? 'end' : 1} : {}),
    // Ends the game just before its next key read, as a headless run of its recording would.
    stopAtNextKeyRead: () => {
      page.stopAtKeyRead = true;
      return page.run || Promise.resolve();
    },
    isRunning: () => page.run !== null,
    // The keys held now (a keyboard press let go before the game read it is not among them).
    keysHeld: () => page.heldKeys.heldMask() | page.touch.mask() | page.pads.mask(),
    framesShown: () => page.screen.framesShown,
    firstFrameAt: () => page.screen.firstFrameAt,
    soundsHeard: () => page.sound.heard.slice(),
    soundsFetched: () => page.sound.fetched.slice(),
    pictureScale: () => page.layout.scale,
    tickCount: () => page.tickCount,
    setDemoPaused: (paused) => page.setPaused(paused),
    phase: () => page.phase,
    // The state dump at the moment the last continued session handed the keys over, or null.
    handOverState: () => page.handOverState,
    // The picture shown at that moment, as 0xRRGGBB numbers row by row.
    handOverPicture: () => page.handOverPicture && [...page.handOverPicture].map((p) =>
      ((p & 0xff) << 16) | (p & 0xff00) | ((p >>> 16) & 0xff)),
    soundVolume: () => page.sound.gain?.gain.value ?? page.sound.volume,
    keyBindings: () => page.keyBindings(),
    // When the offline copy is complete: resolves to the files the page asked the worker to keep.
    offlineFilled: () => page.offline ?? Promise.resolve(null),
  };
})();
