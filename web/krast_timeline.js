// The timeline of a demo watched: the bar under the picture (where the demo is, pause, step, speed, jumps,
// seeking on the bar, taking over), its keys, and its hiding while nothing moves. What it asks for is carried
// out by the game at its next key read (web_entry.cpp). Part of the page (krast_page.js).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const IDLE_MS = 3000;            // the bar hides after this long without a pointer moving or a key
  const SPEEDS = [0.5, 1, 2, 4, 8, 'end'];
  const MINUTE_JUMPS = 12;         // jumps of about five seconds in a minute
  // krast_timeline's commands (web_entry.cpp).
  const COMMAND = {seekTo: 0, seekBy: 1, togglePause: 2, stepOne: 3, takeOver: 4};

  const speedShown = (speed) => (speed === 'end' ? '∞' : speed === 0.5 ? '½×' : `${speed}×`);

  // The bar's words: [what it shows, what a screen reader and the tooltip say].
  const WORDS = {
    en: {start: ['|◀', 'To the start (Home)'], back: ['◀◀', 'Back five seconds (←)'],
      pause: ['Pause', 'Pause (Space)'], goOn: ['Go on', 'Go on (Space)'], step: ['Step', 'One key read on (.)'],
      forward: ['▶▶', 'On five seconds (→)'], end: ['▶|', 'To the end (End)'], slower: ['−', 'Slower (-)'],
      faster: ['+', 'Faster (+)'], takeOver: ['Take over', 'Take over: play on from here (T or Enter)'],
      share: ['Share', 'Share a link to this demo'], bar: 'Demo timeline', seek: 'Position in the demo',
      speed: (speed) => `Speed ${speed === 'end' ? 'fastest' : speedShown(speed)}`,
      reads: (done, all, percent) => `${done} of ${all} key reads (${percent} %)`},
    ja: {start: ['|◀', '最初へ (Home)'], back: ['◀◀', '5秒戻る (←)'], pause: ['一時停止', '一時停止 (Space)'],
      goOn: ['再生', '再生 (Space)'], step: ['コマ送り', '1回分進める (.)'], forward: ['▶▶', '5秒進む (→)'],
      end: ['▶|', '最後へ (End)'], slower: ['−', '遅く (-)'], faster: ['+', '速く (+)'],
      takeOver: ['ここから操作', 'ここから自分で操作する (T または Enter)'], share: ['共有', 'このデモのリンクを共有'],
      bar: 'デモのタイムライン', seek: 'デモの位置',
      speed: (speed) => `速度 ${speed === 'end' ? '最速' : speedShown(speed)}`,
      reads: (done, all, percent) => `${done} / ${all} キー読み取り (${percent}%)`},
  };
  const BUTTONS = {'demo-start': 'start', 'demo-back': 'back', 'demo-step': 'step', 'demo-forward': 'forward',
    'demo-end': 'end', 'demo-slower': 'slower', 'demo-faster': 'faster', 'demo-take-over': 'takeOver',
    'demo-share': 'share'};

  class PageTimeline {
    timelineWords() { return WORDS[this.settings.get('language') === 'en' ? 'en' : 'ja']; }

    timelineCommand(command, value = 0) {
      if (!this.module || this.phase !== 'watching') return;
      this.module._krast_timeline(COMMAND[command], value);
      // A paused demo waits at a key read, or for a sound that pausing holds: it hears of it at once.
      this.soundStopWaiter?.();
      this.wake(this.keyWaiters);
      this.showTimeline();
    }

    demoPaused() { return Boolean(this.module && this.module._krast_timeline_paused()); }

    // Pauses the demo watched, or lets it go on (a game played is never paused: it waits for keys).
    setPaused(paused) {
      if (this.phase !== 'watching' || paused === this.demoPaused()) return;
      this.timelineCommand('togglePause');
      this.sound.pause(paused);
      this.wakeTimeline();
      this.showPhase();
    }

    // The speed of the demo watched now (and of the next ones).
    setWatchSpeed(speed) {
      this.setSetting('demoSpeed', speed);
      if (this.phase !== 'watching') return;
      this.speed = speed;
      this.frameCredits = 0;
      this.sliceStart = performance.now();
      this.showPhase();
    }

    changeSpeed(by) {
      const index = SPEEDS.indexOf(this.speed) + by;
      if (index >= 0 && index < SPEEDS.length) this.setWatchSpeed(SPEEDS[index]);
    }

    jump(jumps) { this.timelineCommand('seekBy', jumps * this.module._krast_reads_per_jump()); }

    // A key while the demo is watched (the game's keys are the demo's): the timeline's, or nothing.
    // Returns whether it was the timeline's.
    timelineKey(event) {
      const length = this.module._krast_timeline_length();
      const actions = {
        ' ': () => this.setPaused(!this.demoPaused()),
        ArrowLeft: () => this.jump(-1),
        ArrowRight: () => this.jump(1),
        ArrowDown: () => this.jump(-MINUTE_JUMPS),
        ArrowUp: () => this.jump(MINUTE_JUMPS),
        PageDown: () => this.jump(-MINUTE_JUMPS),
        PageUp: () => this.jump(MINUTE_JUMPS),
        Home: () => this.timelineCommand('seekTo', 0),
        End: () => this.timelineCommand('seekTo', length),
        '.': () => this.timelineCommand('stepOne'),
        ',': () => { if (this.demoPaused()) this.timelineCommand('seekBy', -1); },
        '-': () => this.changeSpeed(-1),
        '+': () => this.changeSpeed(1),
        '=': () => this.changeSpeed(1),
        Enter: () => this.timelineCommand('takeOver'),
        t: () => this.timelineCommand('takeOver'),
        T: () => this.timelineCommand('takeOver'),
      };
      const action = actions[event.key];
      if (!action) return false;
      this.wakeTimeline();
      if (!event.repeat || !['Enter', 't', 'T', ' '].includes(event.key)) action();
      return true;
    }

    listenToTimeline() {
      const handlers = {
        'demo-start': () => this.timelineCommand('seekTo', 0),
        'demo-back': () => this.jump(-1),
        'demo-pause': () => this.setPaused(!this.demoPaused()),
        'demo-step': () => this.timelineCommand('stepOne'),
        'demo-forward': () => this.jump(1),
        'demo-end': () => this.timelineCommand('seekTo', this.module._krast_timeline_length()),
        'demo-slower': () => this.changeSpeed(-1),
        'demo-faster': () => this.changeSpeed(1),
        'demo-take-over': () => this.timelineCommand('takeOver'),
        'demo-share': () => this.shareDemo(),
      };
      for (const [id, handler] of Object.entries(handlers)) $(id).addEventListener('click', handler);
      const seek = $('demo-seek');
      this.seekDragged = false;
      seek.addEventListener('pointerdown', () => { this.seekDragged = true; });
      window.addEventListener('pointerup', () => { this.seekDragged = false; });
      seek.addEventListener('input', () => this.timelineCommand('seekTo', Number(seek.value)));
      // On the bar, the arrows jump as they do over the picture (a read at a time would never get far).
      seek.addEventListener('keydown', (event) => {
        if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']
          .includes(event.key)) return;
        event.preventDefault();
        event.stopPropagation();
        this.timelineKey(event);
      });
      for (const kind of ['pointermove', 'pointerdown', 'keydown']) {
        window.addEventListener(kind, () => this.wakeTimeline(), {capture: true, passive: true});
      }
      $('demo-bar').addEventListener('focusin', () => this.wakeTimeline());
    }

    // Something moved: the bar shows, and hides again after a while of nothing (as a video player's does),
    // unless the demo is paused, or the bar has the focus or the pointer.
    wakeTimeline() {
      const bar = $('demo-bar');
      bar.classList.remove('idle');
      clearTimeout(this.timelineIdle);
      this.timelineIdle = setTimeout(() => {
        if (this.phase !== 'watching' || this.demoPaused() || this.seekDragged || bar.contains(document.activeElement) ||
            bar.matches(':hover')) return;
        bar.classList.add('idle');
      }, IDLE_MS);
    }

    // The bar as the demo is now: shown only while a demo is watched.
    showTimeline() {
      const bar = $('demo-bar');
      const watching = Boolean(this.demo && this.phase === 'watching' && this.module);
      if (bar.hidden === watching) {
        bar.hidden = !watching;
        if (watching) this.wakeTimeline();
      }
      if (!watching) return;
      const words = this.timelineWords();
      const position = this.module._krast_timeline_position();
      const done = Math.max(0, position);
      const all = this.module._krast_timeline_length() || this.demo.reads;
      const paused = this.demoPaused();
      const percent = all > 0 ? Math.floor((100 * done) / all) : 0;
      const text = words.reads(done.toLocaleString('en'), all.toLocaleString('en'), percent);
      bar.setAttribute('aria-label', words.bar);
      const seek = $('demo-seek');
      seek.max = String(Math.max(all, 1));
      if (!this.seekDragged && Number(seek.value) !== done) seek.value = String(done);
      seek.setAttribute('aria-label', words.seek);
      seek.setAttribute('aria-valuetext', text);
      $('demo-reads').textContent = text;
      for (const [id, word] of Object.entries({...BUTTONS, 'demo-pause': paused ? 'goOn' : 'pause'})) {
        const [shown, said] = words[word];
        const button = $(id);
        if (button.textContent !== shown) button.textContent = shown;
        button.setAttribute('aria-label', said);
        button.title = said;
      }
      $('demo-pause').setAttribute('aria-pressed', String(paused));
      $('demo-step').disabled = !paused;
      $('demo-slower').disabled = this.speed === SPEEDS[0];
      $('demo-faster').disabled = this.speed === SPEEDS[SPEEDS.length - 1];
      $('demo-speed-shown').textContent = speedShown(this.speed);
      $('demo-speed-shown').setAttribute('aria-label', words.speed(this.speed));
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageTimeline});
})();
