// The page's own controls (picture size, sound, language, demo speed, full screen, "Options" on a small
// screen, a demo file dropped) and the settings they put to work. Part of the page (krast_page.js).
'use strict';

(() => {
  const KW = window.KrastWeb;
  const $ = (id) => document.getElementById(id);
  const speedValue = (text) => (text === 'end' ? 'end' : Number(text));

  class PageControls {
    // The controls, listened to in the order they were always listened to (pointer-down listeners
    // run in it).
    listenToControls() {
      this.listenToPageControls();
      $('restart').addEventListener('click', () => this.startRun(null));
      $('replay-stop').addEventListener('click', () => this.stopContinuing());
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
      $('demo-speed').addEventListener('change', (event) => this.setWatchSpeed(speedValue(event.target.value)));
      $('continue').addEventListener('click', () => this.continueSession());
      $('kept-continue').addEventListener('click', () => this.continueSession());
      $('continue-kept').addEventListener('change', (event) => {
        if (event.target.value) this.continueKept(Number(event.target.value));
      });
      $('rewind').addEventListener('click', () => this.rewind());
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
      for (const control of document.querySelectorAll('.toolbar button, .demo-bar button, #restart, #kept-continue')) {
        control.addEventListener('click', (event) => { if (event.detail > 0) this.focusGame(); });
      }
      for (const control of document.querySelectorAll('.toolbar select, .toolbar input, .demo-bar input')) {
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
        // A folder comes as a file that cannot be read: its entry tells it apart.
        const folder = Boolean(event.dataTransfer?.items?.[0]?.webkitGetAsEntry?.()?.isDirectory);
        if (file) this.watchDemoFile(file, {folder});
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

    touchControlsShown() { return KW.touchControlsWanted(this.settings, this.touchSeen, this.padUsed); }

    // Once the program has loaded: the volume control offers the window's steps (web_volume_steps.cpp).
    takeVolumeSteps() {
      const steps = this.module.UTF8ToString(this.module._krast_volume_steps()).split(' ').map(Number);
      this.settings.takeChoices('volume', steps);
      $('volume').replaceChildren(...steps.map((step) => new Option(`${step} %`, String(step))));
    }

    // Once the program has loaded: the speeds of demos watched are its ladder (krast_timeline.js).
    takeSpeedLadder() {
      const speeds = this.speedLadder();
      this.settings.takeChoices('demoSpeed', [1, ...speeds.filter((speed) => speed !== 1)]);
      const fastest = KW.pageWords(this.settings.get('language')).fastest;
      $('demo-speed').replaceChildren(...speeds.map((speed) => {
        const option = new Option(speed === 'end' ? fastest : KW.speedShown(speed), String(speed));
        if (speed === 'end') option.dataset.words = 'fastest';
        return option;
      }));
    }

    // Shows every setting on its control and puts it to work.
    applySettings() {
      const s = this.settings;
      this.sound.on = s.get('sound');
      $('sound-item').setAttribute('aria-checked', String(s.get('sound')));
      $('sound-on').checked = s.get('sound');
      if (s.get('volume') !== null) {  // known once the program has loaded
        this.sound.setVolume(s.get('volume'));
        $('volume').value = String(s.get('volume'));
      }
      $('language').value = s.get('language');
      this.module?._krast_set_language(s.get('language') === 'en' ? 1 : 0);
      if (this.language !== s.get('language')) {
        this.language = s.get('language');
        KW.showPageWords(this.language, {touchOnly: KW.touchOnlyDevice()});
        if (this.phase !== 'stopped' && this.phase !== 'failed') this.showPhase();
        KW.drawMenuGlyphs(document.querySelector('.menubar'), this.language).then(() => this.layout.update());
      }
      $('picture-size').value = s.get('size');
      $('sharp-scaling').checked = s.get('scaling') === 'sharp';
      if (s.get('demoSpeed') !== null) $('demo-speed').value = String(s.get('demoSpeed'));
      const touch = this.touchControlsShown();
      $('touch-toggle').setAttribute('aria-pressed', String(touch));
      document.body.classList.toggle('touch', touch);
      this.layout.showTouchControls(touch);
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageControls});
})();
