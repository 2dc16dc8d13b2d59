// The picture's size on the page: the largest whole-number scale that fits (or all the room, stretched),
// Shrink's and Enlarge's fixed sizes, fullscreen, and where the touch controls go, at any window size.
'use strict';

(() => {
  const WIDTH = 320;
  const HEIGHT = 200;
  const SMALLEST_SCALE = 0.25;  // keeps the picture visible however little room there is
  const FIXED_SCALES = {small: 1, large: 2};
  const LARGEST_TOUCH_SCALE = 1.5;  // the touch controls below the picture, grown into the room left below it

  // Page pixels per picture pixel for the room given. Sharp scales are whole numbers of the screen's own
  // pixels (devicePixelRatio of them per page pixel); when that would show the picture smaller than 1:1
  // on the page, it is stretched instead (a phone's 1 screen pixel per picture pixel is too small to play).
  function pictureScale(roomWidth, roomHeight, {size, scaling, devicePixelRatio}) {
    const fits = Math.max(SMALLEST_SCALE, Math.min(roomWidth / WIDTH, roomHeight / HEIGHT));
    if (size in FIXED_SCALES) return Math.min(FIXED_SCALES[size], fits);
    if (scaling === 'sharp') {
      const whole = Math.floor(fits * devicePixelRatio + 1e-6);
      if (whole >= devicePixelRatio) return whole / devicePixelRatio;
    }
    return fits;
  }

  const px = (value) => parseFloat(value) || 0;

  // Border and padding of an element along one axis.
  function edges(element, horizontal) {
    const style = getComputedStyle(element);
    const sides = horizontal ? ['Left', 'Right'] : ['Top', 'Bottom'];
    return sides.reduce((sum, side) => sum + px(style[`border${side}Width`]) + px(style[`padding${side}`]), 0);
  }

  // The parts of the page the layout sizes or measures.
  function pictureParts() {
    const $ = (id) => document.getElementById(id);
    return {
      main: document.querySelector('main'),
      gameWindow: $('game-window'),
      caption: document.querySelector('#game-window .caption'),
      menubar: document.querySelector('.menubar'),
      stage: $('stage'),
      client: $('client'),
      canvas: $('screen'),
      dpad: $('touch-dpad'),
      buttons: $('touch-buttons'),
      // Below the window on a small screen (not yet there when the window is laid out early).
      below: [$('demo-bar'), $('status')].filter(Boolean),
    };
  }

  // The height an element takes in the page's column, margins included (nothing when it is not shown).
  function outerHeight(element) {
    if (element.hidden || !element.offsetParent) return 0;
    const style = getComputedStyle(element);
    return element.offsetHeight + px(style.marginTop) + px(style.marginBottom);
  }

  // Whether the touch controls are shown: as set, or on "auto" on a touch screen or once a touch was seen,
  // until a game pad is used.
  function touchControlsWanted(settings, touchSeen = false, padUsed = false) {
    const choice = settings.get('touchControls');
    if (choice !== 'auto') return choice === 'on';
    return !padUsed && (touchSeen || window.matchMedia('(any-pointer: coarse)').matches);
  }

  // A touch screen without a mouse or touchpad: most likely no keyboard either, so no words about keys.
  function touchOnlyDevice() {
    return window.matchMedia('(any-pointer: coarse)').matches && !window.matchMedia('(any-pointer: fine)').matches;
  }

  class PictureLayout {
    // `parts`: main, gameWindow (the fullscreen element), caption, menubar, stage, client, canvas, dpad,
    // buttons (the two touch control groups). `follow`: laid out again as the window changes.
    constructor(parts, settings, {follow = true} = {}) {
      this.parts = parts;
      this.settings = settings;
      this.touchShown = false;
      if (!follow) return;
      window.addEventListener('resize', () => this.update());
      document.addEventListener('fullscreenchange', () => this.update());
      // What comes below the window changes its height (the timeline shown, the status line wrapping): laid
      // out again at the next frame, not within the observer's own round.
      let pending = false;
      const observer = new ResizeObserver(() => {
        if (pending) return;
        pending = true;
        requestAnimationFrame(() => {
          pending = false;
          this.update();
        });
      });
      for (const element of parts.below || []) observer.observe(element);
    }

    isFullscreen() { return document.fullscreenElement === this.parts.gameWindow; }

    showTouchControls(shown) {
      this.touchShown = shown;
      this.update();
    }

    update() {
      const {main, gameWindow, caption, menubar, stage, client, canvas, dpad, buttons, below = []} = this.parts;
      const fullscreen = this.isFullscreen();
      const viewWidth = fullscreen ? gameWindow.clientWidth : document.documentElement.clientWidth;
      const viewHeight = fullscreen ? gameWindow.clientHeight : window.innerHeight;
      // Touch controls beside the picture when the room is wider than tall, below it otherwise.
      const beside = this.touchShown && viewWidth > viewHeight;
      dpad.hidden = !this.touchShown;
      buttons.hidden = !this.touchShown;
      stage.classList.toggle('touch-beside', beside);
      stage.classList.toggle('touch-below', this.touchShown && !beside);

      // Everything around the canvas, added up from the parts (not from their sizes now, which follow
      // the canvas).
      const stageStyle = getComputedStyle(stage);
      let aroundWidth = edges(client, true) + edges(stage, true) + edges(gameWindow, true);
      let aroundHeight = edges(client, false) + edges(stage, false) + edges(gameWindow, false) +
        caption.offsetHeight + menubar.offsetHeight;
      if (!fullscreen) {
        aroundWidth += edges(main, true);
        aroundHeight += edges(main, false);
        // On a small screen the style sheet puts the demo's timeline and the status line right below the
        // window: the picture leaves them their room, so that they are on the screen with it.
        if (getComputedStyle(main).getPropertyValue('--room-below').trim() === 'kept') {
          aroundHeight += below.reduce((sum, element) => sum + outerHeight(element), 0);
        }
      }
      if (beside) aroundWidth += dpad.offsetWidth + buttons.offsetWidth + 2 * px(stageStyle.columnGap);
      // The touch controls' height at their own size (they may be grown now, see below).
      const touchScale = px(stage.style.getPropertyValue('--touch-scale')) || 1;
      const touchHeight = Math.max(dpad.offsetHeight, buttons.offsetHeight) / touchScale;
      if (this.touchShown && !beside) aroundHeight += touchHeight + px(stageStyle.rowGap);

      const scale = pictureScale(viewWidth - aroundWidth, viewHeight - aroundHeight, {
        size: fullscreen ? 'fit' : this.settings.get('size'),
        scaling: this.settings.get('scaling'),
        devicePixelRatio: window.devicePixelRatio || 1,
      });
      canvas.style.width = `${WIDTH * scale}px`;
      canvas.style.height = `${HEIGHT * scale}px`;
      this.scale = scale;
      // Upright, a phone's picture takes the width and leaves room below: the touch controls grow into it
      // (larger targets for the fingers), as far as the width and the room allow.
      let grown = 1;
      if (this.touchShown && !beside && !fullscreen) {
        const roomBelow = viewHeight - aroundHeight - HEIGHT * scale;
        const widest = (viewWidth - aroundWidth) / (dpad.offsetWidth / touchScale + buttons.offsetWidth / touchScale +
          px(stageStyle.columnGap));
        grown = Math.max(1, Math.min(LARGEST_TOUCH_SCALE, 1 + roomBelow / touchHeight, widest));
      }
      stage.style.setProperty('--touch-scale', String(grown));
      this.touchScale = grown;
    }
  }

  // Called by the page as soon as the game window is parsed, before its first paint: the picture takes
  // its room at once, so nothing below it moves when the game starts.
  function layOutEarly() {
    document.body.classList.toggle('touch-only-device', touchOnlyDevice());
    const settings = new window.KrastWeb.Settings(window.KrastWeb.browserStorage(), () => {});
    const touch = touchControlsWanted(settings);
    document.body.classList.toggle('touch', touch);  // the touch words shown from the start too
    new PictureLayout(pictureParts(), settings, {follow: false}).showTouchControls(touch);
    // The window is shown once it has its size: a browser that paints before this (a slow machine) would
    // otherwise show it small first and then jump.
    document.documentElement.classList.add('laid-out');
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {
    PictureLayout, pictureScale, pictureParts, touchControlsWanted, touchOnlyDevice, layOutEarly,
  });
})();
