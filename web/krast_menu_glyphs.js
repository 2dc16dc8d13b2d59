// The menu's labels drawn from the desktop menu's 8 by 8 bitmap glyphs (menu_glyphs.png, one cell per
// character of menu_glyphs.txt), so they read the same on every machine, Japanese fonts or not.
'use strict';

(() => {
  const CELL = 8;
  const LABEL_HEIGHT = CELL + 2;  // the glyphs, a clear row, then the mnemonic's underline
  const PIXEL = 2;                // page pixels per glyph pixel
  const CHECK_RISE = [2, 3, 4, 3, 2, 1, 0];  // the check mark's top row per column, three rows tall

  // Loads the strip; resolves to a Map from character to its glyph ({rows, advance}).
  async function loadGlyphs(pngUrl, charsUrl) {
    const [chars, image] = await Promise.all([
      fetch(charsUrl).then((response) => {
        if (!response.ok) throw new Error(`${charsUrl}: ${response.status}`);
        return response.text();
      }),
      new Promise((resolve, reject) => {
        const img = new Image();
        img.onload = () => resolve(img);
        img.onerror = () => reject(new Error(`${pngUrl} could not be loaded`));
        img.src = pngUrl;
      }),
    ]);
    const characters = [...chars.split('\n')[0]];
    if (image.height !== CELL || image.width !== CELL * characters.length) {
      throw new Error(`${pngUrl} does not hold one ${CELL} by ${CELL} cell per character of ${charsUrl}`);
    }
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const alpha = context.getImageData(0, 0, image.width, image.height).data;
    const glyphs = new Map();
    characters.forEach((character, n) => {
      const rows = [];
      for (let y = 0; y < CELL; ++y) {
        let bits = 0;
        for (let x = 0; x < CELL; ++x) if (alpha[(y * image.width + n * CELL + x) * 4 + 3] >= 128) bits |= 1 << x;
        rows.push(bits);
      }
      glyphs.set(character, {rows, advance: character.codePointAt(0) < 0x80 ? CELL / 2 : CELL});
    });
    return glyphs;
  }

  // A canvas of `width` by `height` glyph pixels shown `PIXEL` times as large, inked by `ink(dot)`.
  function pixelCanvas(width, height, ink) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width * PIXEL}px`;
    canvas.style.height = `${height * PIXEL}px`;
    canvas.setAttribute('aria-hidden', 'true');
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    ink((x, y, w = 1, h = 1) => context.fillRect(x, y, w, h));
    return canvas;
  }

  // The label text as the desktop menu writes it: '&' marks the underlined character.
  function labelCanvas(glyphs, text) {
    const characters = [...text];
    let width = 0;
    for (const c of characters) if (c !== '&') width += glyphs.get(c)?.advance ?? CELL;
    return pixelCanvas(width, LABEL_HEIGHT, (dot) => {
      let x = 0;
      let underline = false;
      for (const c of characters) {
        if (c === '&') {
          underline = true;
          continue;
        }
        const glyph = glyphs.get(c);
        const advance = glyph?.advance ?? CELL;
        glyph?.rows.forEach((bits, y) => {
          for (let col = 0; col < CELL; ++col) if (bits & (1 << col)) dot(x + col, y);
        });
        if (underline) dot(x, CELL + 1, advance - 1, 1);
        underline = false;
        x += advance;
      }
    });
  }

  function checkCanvas() {
    return pixelCanvas(CHECK_RISE.length, 7, (dot) => CHECK_RISE.forEach((top, x) => dot(x, top, 1, 3)));
  }

  // Draws every element's data-glyphs text over it; its own text stays for screen readers. Elements
  // of class "check" get the desktop's check mark. Resolves to whether the glyphs could be used.
  async function drawMenuGlyphs(root, pngUrl, charsUrl) {
    let glyphs;
    try {
      glyphs = await loadGlyphs(pngUrl, charsUrl);
    } catch (error) {
      console.warn(`The menu keeps the browser's font: ${error.message}`);
      return false;
    }
    for (const element of root.querySelectorAll('[data-glyphs]')) {
      element.after(labelCanvas(glyphs, element.dataset.glyphs));
      element.classList.add('glyph-drawn');
    }
    for (const check of root.querySelectorAll('.check')) check.append(checkCanvas());
    root.classList.add('glyphs-drawn');
    return true;
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {drawMenuGlyphs});
})();
