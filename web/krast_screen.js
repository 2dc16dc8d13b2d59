// The game's 320 by 200 picture on the page's canvas, fed from the game's back buffer.
'use strict';

(() => {
  class Screen {
    constructor(canvas) {
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(canvas.width, canvas.height);
      this.rgba = new Uint32Array(this.image.data.buffer);
      this.framesShown = 0;
      this.firstFrameAt = null;
      this.firstFrameListeners = [];
    }

    // Shows the back buffer at `pixelsAddress` (0x00RRGGBB pixels) of the program's memory.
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
      if (this.framesShown++ === 0) {
        this.firstFrameAt = performance.now();
        this.firstFrameListeners.splice(0).forEach((listener) => listener());
      }
    }

    // Calls `listener` once the first picture is on the canvas (at once if it is).
    onFirstFrame(listener) {
      if (this.framesShown > 0) listener();
      else this.firstFrameListeners.push(listener);
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {Screen});
})();
