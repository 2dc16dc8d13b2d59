// The timeline of a demo watched: the bar under the picture (where the demo is, pause, step, speed, jumps,
// seeking on the bar, taking over), its keys, and its hiding while nothing moves. What it asks for is carried
// out by the game at its next key read (web_entry.cpp). Part of the page (krast_page.js).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const IDLE_MS = 3000;            // the bar hides after this long without a pointer moving or a key

  const speedShown = (speed) => (speed === 'end' ? '∞' : speed === 0.5 ? '½×' : `${speed}×`);

  // The bar's words: [what it shows, what a screen reader and the tooltip say].
  const WORDS = {
    en: {start: ['|◀', 'To the start (Home)'], back: ['◀◀', 'Back five seconds (←)'],
      pause: ['Pause', 'Pause (Space)'], goOn: ['Go on', 'Go on (Space; at the end: again)'], step: ['Step', 'One key read on (.)'],
      forward: ['▶▶', 'On five seconds (→)'], end: ['▶|', 'To the end (End)'],
      floorBefore: ['⇤F', "To this floor's start, the floor before (PgUp)"], floorNext: ['F⇥', 'To the next floor (PgDn)'],
      slower: ['−', 'Slower (-)'],
      faster: ['+', 'Faster (+)'], takeOver: ['Take over', 'Take over: play on from here (T)'],
      share: ['Share', 'Share a link to this demo'], bar: 'Demo timeline', seek: 'Position in the demo',
      speed: (speed) => `Speed ${speed === 'end' ? 'fastest' : speedShown(speed)}`,
      reads: (done, all, percent) => `${done} of ${all} key reads (${percent} %)`,
      time: (done, all) => `${done} / ${all}`, timeSaid: (done, all, reads) => `${done} of ${all}, ${reads}`,
      floor: (floor, game) => `Floor ${floor}, game ${game}`},
    ja: {start: ['|◀', '最初へ (Home)'], back: ['◀◀', '5秒戻る (←)'], pause: ['一時停止', '一時停止 (Space)'],
      goOn: ['再生', '再生 (Space、最後では最初から)'], step: ['コマ送り', '1回分進める (.)'], forward: ['▶▶', '5秒進む (→)'],
      end: ['▶|', '最後へ (End)'], floorBefore: ['⇤階', 'この階の最初・前の階へ (PgUp)'], floorNext: ['階⇥', '次の階へ (PgDn)'],
      slower: ['−', '遅く (-)'], faster: ['+', '速く (+)'],
      takeOver: ['ここから操作', 'ここから自分で操作する (T)'], share: ['共有', 'このデモのリンクを共有'],
      bar: 'デモのタイムライン', seek: 'デモの位置',
      speed: (speed) => `速度 ${speed === 'end' ? '最速' : speedShown(speed)}`,
      reads: (done, all, percent) => `${done} / ${all} キー読み取り (${percent}%)`,
      time: (done, all) => `${done} / ${all}`, timeSaid: (done, all, reads) => `${done} / ${all}、${reads}`,
      floor: (floor, game) => `ゲーム${game} ${floor}階`},
  };
  const BUTTONS = {'demo-start': 'start', 'demo-back': 'back', 'demo-step': 'step', 'demo-forward': 'forward',
    'demo-end': 'end', 'demo-floor-before': 'floorBefore', 'demo-floor-next': 'floorNext', 'demo-slower': 'slower', 'demo-faster': 'faster', 'demo-take-over': 'takeOver',
    'demo-share': 'share'};

  class PageTimeline {
    timelineWords() { return WORDS[this.settings.get('language') === 'en' ? 'en' : 'ja']; }

    // One of the timeline's commands (theatre.cpp names them: 'pauseResume', 'backJump', 'takeOver', …), as
    // the demo's state allows; true when it was one now.
    timelineCommand(command) {
      if (!this.module || this.phase !== 'watching') return false;
      const done = this.callForText('krast_timeline_command', command) === 'done';
      this.timelineAsked();
      return done;
    }

    // The pointer on the seek bar.
    seekTo(read) {
      if (!this.module || this.phase !== 'watching') return;
      this.module._krast_timeline_seek(read);
      this.timelineAsked();
    }

    timelineAsked() {
      // A paused demo waits at a key read, or for a sound that pausing holds: it hears of it at once.
      this.soundStopWaiter?.();
      this.wake(this.keyWaiters);
      this.showTimeline();
    }

    // 0 nothing watched, 1 playing, 2 paused, 3 paused at the demo's end (theatre.h).
    demoState() { return this.module ? this.module._krast_timeline_state() : 0; }

    demoPaused() { return Boolean(this.module && this.module._krast_timeline_paused()); }

    // Pauses the demo watched, or lets it go on (a game played is never paused: it waits for keys).
    setPaused(paused) {
      if (this.phase !== 'watching' || paused === this.demoPaused()) return;
      this.timelineCommand('pauseResume');  // at the end: watched again from the start
      this.sound.pause(this.demoPaused());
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

    // The speeds, slowest first: the program's ladder (the game's ticks for each of the page's; 'end' the
    // fastest), known once it has loaded.
    speedLadder() {
      if (!this.speeds && this.module) {
        this.speeds = this.callForText('krast_speed_ladder').split(' ').map((v) => (v === 'end' ? v : Number(v)));
      }
      return this.speeds ?? [];
    }

    changeSpeed(by) {
      const speeds = this.speedLadder();
      const index = speeds.indexOf(this.speed) + by;
      if (index >= 0 && index < speeds.length) this.setWatchSpeed(speeds[index]);
    }

    jump(jumps) { this.timelineCommand(jumps < 0 ? 'backJump' : 'forwardJump'); }

    // A key while the demo is watched (the game's keys are the demo's): the timeline's, or nothing.
    // Returns whether it was the timeline's.
    // The keys are the theatre's table (theatre.cpp), by the names the key settings give keys.
    timelineKey(event) {
      const name = window.KrastWeb.keyName(event);
      const command = name && this.callForText('krast_timeline_command_of_key', name);
      if (!command) return false;
      this.wakeTimeline();
      if (event.repeat && ['pauseResume', 'takeOver'].includes(command)) return true;
      const actions = {
        pauseResume: () => this.setPaused(!this.demoPaused()),
        slower: () => this.changeSpeed(-1),
        faster: () => this.changeSpeed(1),
      };
      (actions[command] ?? (() => this.timelineCommand(command)))();
      return true;
    }

    listenToTimeline() {
      const handlers = {
        'demo-start': () => this.timelineCommand('toStart'),
        'demo-back': () => this.timelineCommand('backJump'),
        'demo-pause': () => this.setPaused(!this.demoPaused()),
        'demo-step': () => this.timelineCommand('stepForward'),
        'demo-forward': () => this.timelineCommand('forwardJump'),
        'demo-end': () => this.timelineCommand('toEnd'),
        'demo-floor-before': () => this.timelineCommand('previousFloor'),
        'demo-floor-next': () => this.timelineCommand('nextFloor'),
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
      seek.addEventListener('input', () => {
        this.seekTo(Number(seek.value));
        this.showTimeline();  // the floor under the pointer, at once
      });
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
      const reads = words.reads(done.toLocaleString('en'), all.toLocaleString('en'), percent);
      // Game time where the demo's is known (the program formats it), else the reads.
      const ticks = this.module._krast_timeline_ticks();
      const total = this.module._krast_timeline_total_ticks();
      const clock = (t) => this.callForText('krast_game_clock', t);
      const timed = ticks >= 0 && total >= 0;
      let shown = timed ? words.time(clock(ticks), clock(total)) : reads;
      const said = timed ? words.timeSaid(clock(ticks), clock(total), reads) : reads;
      if (this.seekDragged) {
        const [floor, game] = this.callForText('krast_timeline_floor_at', done).split(' ');
        if (floor) shown = `${words.floor(floor, game)} · ${shown}`;
      }
      bar.setAttribute('aria-label', words.bar);
      const seek = $('demo-seek');
      seek.max = String(Math.max(all, 1));
      if (!this.seekDragged && Number(seek.value) !== done) seek.value = String(done);
      seek.setAttribute('aria-label', words.seek);
      seek.setAttribute('aria-valuetext', said);
      seek.title = reads;
      const readsShown = $('demo-reads');
      readsShown.textContent = shown;
      readsShown.title = reads;
      this.showFloorMarks(all);
      for (const [id, word] of Object.entries({...BUTTONS, 'demo-pause': paused ? 'goOn' : 'pause'})) {
        const [shown, said] = words[word];
        const button = $(id);
        if (button.textContent !== shown) button.textContent = shown;
        button.setAttribute('aria-label', said);
        button.title = said;
      }
      $('demo-pause').setAttribute('aria-pressed', String(paused));
      $('demo-step').disabled = this.demoState() !== 2;  // at the end there is nothing to step to
      const speeds = this.speedLadder();
      $('demo-slower').disabled = this.speed === speeds[0];
      $('demo-faster').disabled = this.speed === speeds[speeds.length - 1];
      $('demo-speed-shown').textContent = speedShown(this.speed);
      $('demo-speed-shown').setAttribute('aria-label', words.speed(this.speed));
    }

    // A mark where each floor begins on the bar, once for each demo watched.
    showFloorMarks(all) {
      if (this.floorMarksOf === this.demo && this.floorMarksLength === all) return;
      this.floorMarksOf = this.demo;
      this.floorMarksLength = all;
      const floors = this.callForText('krast_timeline_floors');
      const marks = $('demo-marks');
      marks.replaceChildren(...floors.split('\n').filter(Boolean).map((line) => {
        const [read, , , start] = line.split(' ').map(Number);
        const mark = document.createElement('span');
        if (start) mark.className = 'game';
        mark.style.left = `${(100 * read) / Math.max(all, 1)}%`;
        return mark;
      }));
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageTimeline, speedShown});
})();
