// Text drawn from the desktop menu's 8 by 8 bitmap glyphs (menu_glyphs.png, one cell per character of
// menu_glyphs.txt), so the menu, the key settings and the help read the same on every machine, Japanese
// fonts or not.
'use strict';

(() => {
  const CELL = 8;
  const LABEL_HEIGHT = CELL + 2;  // the glyphs, a clear row, then the mnemonic's underline
  const PIXEL = 2;                // page pixels per glyph pixel in labels
  const CHECK_RISE = [2, 3, 4, 3, 2, 1, 0];  // the check mark's top row per column, three rows tall

  // A Map from character to its glyph ({rows, advance}), read from the strip.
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

  // The width of a text in glyph pixels; '&' (the mnemonic's mark) takes no room.
  function textWidth(glyphs, text) {
    let width = 0;
    for (const c of text) if (c !== '&') width += glyphs.get(c)?.advance ?? CELL;
    return width;
  }

  // Draws a text with its top left at (x, y) through `dot(x, y, w, h)`, underlining the character after '&'
  // two rows below the glyphs, as the desktop menu writes its labels.
  function inkText(glyphs, text, x, y, dot) {
    let underline = false;
    for (const c of text) {
      if (c === '&') {
        underline = true;
        continue;
      }
      const glyph = glyphs.get(c);
      const advance = glyph?.advance ?? CELL;
      glyph?.rows.forEach((bits, row) => {
        for (let col = 0; col < CELL; ++col) if (bits & (1 << col)) dot(x + col, y + row, 1, 1);
      });
      if (underline) dot(x, y + CELL + 1, advance - 1, 1);
      underline = false;
      x += advance;
    }
  }

  // Draws a text on a 2D context in glyph pixels of the context's own size.
  function drawText(context, glyphs, text, x, y, color) {
    context.fillStyle = color;
    inkText(glyphs, text, x, y, (dx, dy, w, h) => context.fillRect(dx, dy, w, h));
  }

  // A canvas of `width` by `height` glyph pixels shown `PIXEL` times as large, inked by `ink(dot)`.
  function pixelCanvas(width, height, ink, color = '#000') {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width * PIXEL}px`;
    canvas.style.height = `${height * PIXEL}px`;
    canvas.setAttribute('aria-hidden', 'true');
    const context = canvas.getContext('2d');
    context.fillStyle = color;
    ink((x, y, w = 1, h = 1) => context.fillRect(x, y, w, h));
    return canvas;
  }

  function labelCanvas(glyphs, text, color) {
    return pixelCanvas(textWidth(glyphs, text), LABEL_HEIGHT, (dot) => inkText(glyphs, text, 0, 0, dot), color);
  }

  function checkCanvas() {
    return pixelCanvas(CHECK_RISE.length, 7, (dot) => CHECK_RISE.forEach((top, x) => dot(x, top, 1, 3)));
  }

  // The label text as the page shows it to screen readers (and without glyphs): '&X' becomes X underlined.
  function setLabelHtml(element, text) {
    element.replaceChildren();
    const parts = text.split(/&(.)/u);
    parts.forEach((part, n) => {
      if (n % 2 === 0) {
        if (part) element.append(part);
      } else {
        const underlined = document.createElement('u');
        underlined.textContent = part;
        element.append(underlined);
      }
    });
  }

  // Gives an element the text `text` ('&' before the underlined character): its own text for screen
  // readers and, when the glyphs are loaded, their drawing after it in its place, in `color`.
  function labelWithGlyphs(element, glyphs, text, color = '#000') {
    setLabelHtml(element, text);
    if (element.nextElementSibling?.classList.contains('glyph-label')) element.nextElementSibling.remove();
    if (!glyphs) return;
    const canvas = labelCanvas(glyphs, text, color);
    canvas.classList.add('glyph-label');
    element.after(canvas);
    element.classList.add('glyph-drawn');
  }

  // Loads the glyphs once for the page; resolves to them, or to null (said on the console) when they
  // cannot be loaded and the browser's font must do.
  let loaded = null;
  function pageGlyphs(pngUrl = 'menu_glyphs.png', charsUrl = 'menu_glyphs.txt') {
    loaded ??= loadGlyphs(pngUrl, charsUrl).catch((error) => {
      console.warn(`The menu keeps the browser's font: ${error.message}`);
      return null;
    });
    return loaded;
  }

  // Labels every element of `root` with a data-glyphs text (data-glyphs-en in English) in that language,
  // and its mnemonic (data-mnemonic-en in English); elements of class "check" get the desktop's check
  // mark. Resolves to whether the glyphs could be used.
  async function drawMenuGlyphs(root, language = 'ja') {
    const glyphs = await pageGlyphs();
    for (const element of root.querySelectorAll('[data-glyphs]')) {
      const english = language === 'en' && element.dataset.glyphsEn;
      labelWithGlyphs(element, glyphs, english || element.dataset.glyphs);
    }
    for (const element of root.querySelectorAll('[data-mnemonic-en]')) {
      element.dataset.mnemonicJa ??= element.dataset.mnemonic;
      element.dataset.mnemonic = language === 'en' ? element.dataset.mnemonicEn : element.dataset.mnemonicJa;
    }
    for (const menu of root.querySelectorAll('.menu')) menu.lang = language;
    if (!glyphs) return false;
    for (const check of root.querySelectorAll('.check')) if (!check.firstChild) check.append(checkCanvas());
    root.classList.add('glyphs-drawn');
    return true;
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {
    drawMenuGlyphs, pageGlyphs, labelWithGlyphs, textWidth, drawText, GLYPH_CELL: CELL,
  });
})();
