// The page around the web version: its state, its start (the program loaded, the first game begun) and
// what scripts and the browser tests may read. What it does is in its parts, a file for each job: the host
// bridge (krast_host_bridge.js), the input router (krast_input_router.js), the session kept
// (krast_page_session.js), game runs and demos (krast_runs.js), the status line (krast_status_line.js), the
// page's controls (krast_page_controls.js), keys of one's own and help (krast_page_keys.js), the timeline of a
// demo watched (krast_timeline.js) and demos shared as links (krast_share.js); the program is loaded by
// krast_loader.js.
'use strict';

(() => {
  const KW = window.KrastWeb;
  const TICK_MS = 55;              // the game's tick, near the old 18.2 timer messages a second
  const HELP_HINT_MS = 10000;      // how long the first visit's caption says that F1 shows the keys
  const $ = (id) => document.getElementById(id);

  // The parts of the page, each in a file of its own, whose methods the page has.
  const PART_NAMES = ['PageHostBridge', 'PageInputRouter', 'PageSession', 'PageRuns', 'PageStatusLine',
    'PageControls', 'PageKeys', 'PageTimeline', 'PageShare'];

  // The page: the state its parts share, and its timers.
  class KrastPage {
    constructor() {
      this.canvas = $('screen');
      const storage = KW.browserStorage();
      this.settings = new KW.Settings(storage);
      this.session = new KW.SessionStore(storage);
      // Continue, and the title's note, once the browser has said what is kept.
      this.session.ready.then(() => {
        this.showPhase(null, {statusToo: false});
        this.showKeptGame();
        this.showKeptGames();
      });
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
      this.pads = new KW.Gamepads((buttons, x, y) => (this.module ? this.module._krast_pad_mask(buttons, x, y) : 0),
        () => this.watchPads());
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
        // Closed from the keyboard, back where it was opened, as any dialog does; with the mouse or a finger,
        // the keys go back to the game, as every other control gives them.
        onClose: (withPointer) => (withPointer ? this.focusGame() : $('keys').focus()),
      });
      this.defaultKeys = null;     // the original's keys, from the program
      this.runKind = 'live';
      this.tickCount = 0;
      this.presentPending = false;
      this.pixelsAddress = 0;
      this.tickWaiters = [];
      this.keyWaiters = [];
      this.caughtUpWaiters = [];   // resolved once the game has caught up the ticks of a rest
      this.restStart = null;       // when the rest under way began (performance.now), or null
      this.soundStopWaiter = null;
      this.quitRequested = false;
      this.stopAtKeyRead = false;
      this.lastKeysRead = null;    // the mask the game last read of the page's keys in this run's play
      this.loadedBytes = null;     // the demo bytes the program holds parsed for the next game, if any
      this.demo = null;            // the demo watched now or last: {name, reads}
      this.replay = null;          // the continue replayed now: {reads, start}
      this.speed = 1;              // game ticks per page tick (0.5: two page ticks a game tick), or 'end'
      this.seeking = false;        // a seek's quick replay is under way
      this.timelineIdle = 0;       // the timer that hides the demo's timeline while nothing moves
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
      this.sessionTimer = null;    // keeps the session every few seconds while the game is awake
      this.sessionKeptAt = performance.now();  // when the session was last kept (or found with nothing new)
      this.offline = null;         // the offline copy's promise, once the title is up
      this.sessionLock = null;     // this tab's hold on the session: asked, held or elsewhere (claimSession)
      this.sessionDeepest = 0;     // the deepest floor of the session kept, for its note
      this.keptGameLanguage = null;  // the language the title's note of the kept game was written in
      this.language = null;        // the language the menu is drawn in
      this.startTicking(TICK_MS);
      this.claimSession();
      this.keepSessionAwake();
      this.listen();
      if (this.pads.announced) this.watchPads();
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
      caption.textContent = `${title} - ${this.words().helpKeyHint}`;
      setTimeout(() => { caption.textContent = title; }, HELP_HINT_MS);
    }

    listen() {
      this.listenToInput();
      this.listenForLeaving();
      this.listenToControls();
      this.listenToTimeline();
      this.listenToShare();
    }

    // Loads the program and starts the first game; a failure is shown on the picture and the status line.
    async boot() {
      this.showPhase();
      if (typeof window.createKrastModule !== 'function') {
        const fromFile = location.protocol === 'file:';
        throw new KW.LoadFailure({why: fromFile ? 'fromFile' : 'missing', url: 'krast.js'},
          fromFile ? KW.SERVE_COMMAND : null);
      }
      let failure = null;
      const loaded = window.createKrastModule({
        krastPage: this,
        instantiateWasm: (imports, receive) => {
          KW.instantiateProgram('krast.wasm', imports).then(
            ({instance, module}) => receive(instance, module),
            (error) => { failure = error; this.fail(error); });
          return {};
        },
      });
      this.module = await loaded.catch((error) => { throw failure || error; });
      this.checkKeyBindings();
      this.takeVolumeSteps();
      this.takeSpeedLadder();
      this.applySettings();
      this.layout.update();
      if (!this.openSharedLink()) this.startRun(null);
    }
  }

  // Each part's methods become the page's; a part missing, or a name two parts give, is a mistake found at
  // once.
  for (const partName of PART_NAMES) {
    const part = KW[partName];
    if (!part) throw new Error(`krast: the page's part ${partName} did not load; reload the page`);
    for (const name of Object.getOwnPropertyNames(part.prototype)) {
      if (name === 'constructor') continue;
      if (Object.getOwnPropertyDescriptor(KrastPage.prototype, name)) {
        throw new Error(`krast: two parts of the page define ${name}`);
      }
      Object.defineProperty(KrastPage.prototype, name, Object.getOwnPropertyDescriptor(part.prototype, name));
    }
  }

  const page = new KrastPage();
  const ready = page.boot();
  ready.catch((error) => page.fail(error));

  // What scripts (and the browser tests) may call.
  window.krast = {
    ready,
    stateDump: () => page.stateDump(),
    savedSession: () => page.session.load(),  // a promise of the session kept, as its storage holds it
    recordedDemo: () => page.recordedDemo(),
    // Watches demo text at `speed` (1, 2, 4, 8 or 'end'; `fast` is 'end'), else at the page's speed.
    // Fast (or at speed 'end'), the game stops at the demo's end, as a headless run does, and the promise
    // resolves then (a player's demo waits at its end).
    playDemo: (text, {fast, speed} = {}) => page.playDemo(new TextEncoder().encode(text), 'demo', {
      ...(speed !== undefined ? {speed} : fast !== undefined ? {speed: fast ? 'end' : 1} : {}),
      stopAtEnd: fast === true || speed === 'end'}),
    // Ends the game just before its next key read, as a headless run of its recording would.
    stopAtNextKeyRead: () => {
      page.stopAtKeyRead = true;
      page.wake(page.keyWaiters);  // a rest under way ends for it
      return page.run || Promise.resolve();
    },
    isRunning: () => page.run !== null,
    // The narrator's last texts of the current or last game, in order (the live regions say them).
    spokenTexts: () => {
      const module = page.module;
      if (!module) return [];
      const texts = [];
      for (let index = Math.max(0, module._krast_spoken_count() - 64); index < module._krast_spoken_count(); ++index)
        texts.push(module.UTF8ToString(module._krast_spoken_text(index)));
      return texts;
    },
    // The page's keys as the game last read them in this run while playing, or null before its first such
    // read: 0 with nothing held now means a key pressed from now on is a new press (the title, game over and
    // the ending first wait for every key held from before to be let go).
    lastKeysRead: () => page.lastKeysRead,
    // The keys held now (a keyboard press let go before the game read it is not among them).
    keysHeld: () => page.heldKeys.heldMask() | page.touch.mask() | page.pads.mask(),
    framesShown: () => page.screen.framesShown,
    // The program's memory (its WebAssembly heap) in bytes: it grows, and never gives back.
    programMemory: () => page.module?.HEAPU8.length ?? 0,
    firstFrameAt: () => page.screen.firstFrameAt,
    soundsHeard: () => page.sound.heard.slice(),
    // The audio device: 'running', 'asleep' (let go after a silence), 'suspended' or 'none'.
    audioDevice: () => page.sound.deviceState(),
    soundsFetched: () => page.sound.fetched.slice(),
    // Resolves to true once the sounds fetched after the title are in (decoded or failed); false before the title.
    soundsLoaded: () => (page.sound.started ? page.sound.start().then(() => true) : Promise.resolve(false)),
    soundPlaying: () => page.sound.playing !== null,
    pictureScale: () => page.layout.scale,
    tickCount: () => page.tickCount,
    // When the page last kept the session, or found nothing new to keep (performance.now()).
    sessionKeptAt: () => page.sessionKeptAt,
    // The rest under way: the ticks begun in it so far (counted by tickCount when it ends), or null.
    restTicks: () => (page.restStart === null ? null : Math.floor((performance.now() - page.restStart) / page.tickMs)),
    setDemoPaused: (paused) => page.setPaused(paused),
    // The timeline of the demo watched: {position, length, paused, seeking, atEnd}, or null when none is watched.
    timeline: () => {
      const position = page.module ? page.module._krast_timeline_position() : -1;
      return position < 0 ? null : {position, length: page.module._krast_timeline_length(),
        paused: page.demoPaused(), seeking: page.seeking, atEnd: page.demoState() === 3};
    },
    // The game's back buffer now, as 0xRRGGBB numbers row by row.
    backBuffer: () => {
      const address = page.module?._krast_back_buffer();
      return address ? [...page.module.HEAPU32.subarray(address / 4, address / 4 + 320 * 200)].map((p) => p & 0xffffff)
        : null;
    },
    // Share's link to the demo watched, or to the game played so far: resolves to {link} or {error}.
    shareDemo: () => page.shareDemo(),
    // Check this run on the demo watched, or on the game played so far: resolves to {verdict} or {error}.
    checkRun: () => page.checkRun(),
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
