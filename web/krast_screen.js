// The game's 320 by 200 picture on the page's canvas, fed from the game's back buffer.
'use strict';

(() => {
  // Whether the memory at `address` of `buffer` holds the same bits as `words`. Compared as 64-bit
  // floats where the address allows: a pixel's top byte is 0, so no pair of pixels reads as a NaN or a
  // negative zero, and two pairs compare equal exactly when their bits are equal.
  function sameWords(buffer, address, words) {
    if (address % 8 === 0 && words.length % 8 === 0) {
      const now = new Float64Array(buffer, address, words.length / 2);
      const before = new Float64Array(words.buffer, words.byteOffset, words.length / 2);
      // Four at a time: a third quicker than one at a time in V8.
      for (let i = 0; i < now.length; i += 4) {
        if (now[i] !== before[i] || now[i + 1] !== before[i + 1] || now[i + 2] !== before[i + 2] ||
            now[i + 3] !== before[i + 3]) {
          return false;
        }
      }
      return true;
    }
    const now = new Uint32Array(buffer, address, words.length);
    for (let i = 0; i < now.length; ++i) if (now[i] !== words[i]) return false;
    return true;
  }

  class Screen {
    constructor(canvas) {
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(canvas.width, canvas.height);
      this.rgba = new Uint32Array(this.image.data.buffer);
      this.shownPixels = new Uint32Array(this.rgba.length);  // the back buffer as last shown
      this.shownAddress = 0;
      this.framesShown = 0;
      this.firstFrameAt = null;
      this.firstFrameListeners = [];
    }

    // Shows the back buffer at `pixelsAddress` (0x00RRGGBB pixels) of the program's memory. The game hands
    // over a picture every tick, most often the one shown already: that is found by comparing the buffer
    // with a copy of it as it was last shown, eight bytes at a time, and the canvas is left alone.
    show(heap, pixelsAddress) {
      const count = this.rgba.length;
      const same = this.framesShown > 0 && pixelsAddress === this.shownAddress &&
        sameWords(heap.buffer, pixelsAddress, this.shownPixels);
      if (!same) {
        const pixels = heap.subarray(pixelsAddress >>> 2, (pixelsAddress >>> 2) + count);
        this.shownPixels.set(pixels);
        this.shownAddress = pixelsAddress;
        const rgba = this.rgba;
        for (let i = 0; i < count; ++i) {
          const p = pixels[i];
          rgba[i] = (0xff000000 | ((p & 0xff) << 16) | (p & 0xff00) | ((p >>> 16) & 0xff)) >>> 0;
        }
        this.context.putImageData(this.image, 0, 0);
      }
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
