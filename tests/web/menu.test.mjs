// The page's menu and controls: texts with their mnemonics, the sound check mark, the two sizes, Quit
// and starting again, and game keys kept from scrolling the game.page.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {gameFixture, gameWaitsForPress, pngPixels, repoRoot, saveScreenshot, test} from './support.mjs';

const game = gameFixture();

const menuTitle = (text) => game.page.locator('.menu-title', {hasText: text});
const menuItem = (text) => game.page.locator('.menu-items [data-command]', {hasText: text});
const canvasSize = async () => {
  const box = await game.page.locator('#screen').boundingBox();
  return [box.width, box.height];
};

test('the menu shows its texts with the mnemonic letter underlined', async () => {
  const expected = [['ファイル(F)', 'F', ['終了(Q)']], ['表示(V)', 'V', ['拡大(B)', '縮小(S)']],
    ['サウンド(S)', 'S', ['再生する(S)']]];
  for (const [title, letter, items] of expected) {
    const titleButton = menuTitle(title);
    assert.equal((await titleButton.textContent()).trim(), title);
    assert.equal(await titleButton.locator('u').textContent(), letter);
    await titleButton.click();
    for (const item of items) {
      assert.equal(await menuItem(item).isVisible(), true, `${item} not shown`);
      assert.equal(await menuItem(item).locator('u').count(), 1);
    }
    await game.page.keyboard.press('Escape');
    assert.equal(await menuItem(items[0]).isVisible(), false, `${title} stayed open`);
  }
});

test('the sound item toggles its check mark, drawn as the desktop draws it', async () => {
  const checkMark = () => game.page.locator('#sound-item').evaluate((item) => {
    const mark = item.querySelector('.check canvas');
    return {checked: item.getAttribute('aria-checked'), shown: getComputedStyle(mark).visibility === 'visible'};
  });
  assert.deepEqual(await checkMark(), {checked: 'true', shown: true});
  for (const expected of [{checked: 'false', shown: false}, {checked: 'true', shown: true}]) {
    await menuTitle('サウンド').click();
    await menuItem('再生する').click();
    assert.deepEqual(await checkMark(), expected);
    assert.equal(await menuItem('再生する').isVisible(), false, 'the menu stayed open');
  }
});

test('enlarge and shrink switch the canvas to 640 by 400 and 320 by 200, with crisp pixels', async () => {
  const fitting = await canvasSize();
  const steps = [['拡大', [640, 400]], ['拡大', [640, 400]], ['縮小', [320, 200]], ['縮小', [320, 200]]];
  for (const [item, size] of steps) {
    await menuTitle('表示').click();
    await menuItem(item).click();
    assert.deepEqual(await canvasSize(), size, `after ${item}`);
  }
  // From the keyboard: Alt+V opens the view menu, B picks Enlarge.
  await game.page.keyboard.press('Alt+v');
  await game.page.keyboard.press('b');
  assert.deepEqual(await canvasSize(), [640, 400]);
  await game.page.keyboard.press('Alt+v');
  await game.page.keyboard.press('s');
  assert.deepEqual(await canvasSize(), [320, 200]);
  assert.equal(await game.page.locator('#screen').evaluate((c) => getComputedStyle(c).imageRendering), 'pixelated');
  // Back to fitting the page, as at the start.
  await game.page.locator('#picture-size').selectOption('fit');
  assert.deepEqual(await canvasSize(), fitting);
});

test('game keys do not reach the page (no scrolling, no focus moving); other keys do', async () => {
  const prevented = await game.page.evaluate(() => ['ArrowDown', 'ArrowUp', ' ', 'Tab', 'Enter', 'Shift', 'a', 'F5']
    .map((key) => {
      const event = new KeyboardEvent('keydown', {key, cancelable: true, bubbles: true});
      window.dispatchEvent(event);
      window.dispatchEvent(new KeyboardEvent('keyup', {key, cancelable: true, bubbles: true}));
      return [key, event.defaultPrevented];
    }));
  assert.deepEqual(prevented, [['ArrowDown', true], ['ArrowUp', true], [' ', true], ['Tab', true],
    ['Enter', true], ['Shift', true], ['a', false], ['F5', false]]);
});

test('quit ends the game and offers a new start from the title screen', async (t) => {
  const quits = [
    ['the menu', async () => {
      await menuTitle('ファイル').click();
      await menuItem('終了').click();
    }],
    ['Ctrl+Q', () => game.page.keyboard.press('Control+q')],
  ];
  for (const [how, quit] of quits) {
    await t.test(how, async () => {
      await gameWaitsForPress(game.page);
      await game.page.keyboard.down(' ');  // leave the title: the new start must come back to it
      await game.page.waitForFunction(() => window.krast.stateDump().keyReads > 3);
      await quit();
      await game.page.keyboard.up(' ');
      await game.page.locator('#restart').waitFor({state: 'visible'});
      assert.equal(await game.page.evaluate(() => window.krast.isRunning()), false);
      const stopped = await game.page.evaluate(() => window.krast.stateDump().keyReads);
      // Each of the page's ticks wakes a game waiting for one: a few of them, and a game going on would read.
      const ticks = await game.page.evaluate(() => window.krast.tickCount());
      await game.page.waitForFunction((n) => window.krast.tickCount() >= n + 4, ticks);
      assert.equal(await game.page.evaluate(() => window.krast.stateDump().keyReads), stopped, 'the game went on');

      await game.page.locator('#restart').click();
      assert.equal(await game.page.locator('#restart').isVisible(), false);
      await game.page.waitForFunction(() => window.krast.isRunning() && window.krast.stateDump().keyReads > 0);
      const fresh = await game.page.evaluate(() => window.krast.stateDump());
      assert.equal(fresh.floorNo, 0);
      assert.ok(fresh.keyReads < stopped, 'the new game did not start afresh');
    });
  }
});

test('the fullscreen button shows the game alone on the screen', async () => {
  await game.page.locator('#fullscreen').click();
  await game.page.waitForFunction(() => document.fullscreenElement?.id === 'game-window');
  await game.page.evaluate(() => document.exitFullscreen());
  await game.page.waitForFunction(() => document.fullscreenElement === null);
});

// The desktop menu's glyph strip as rows of ink: one 8 by 8 cell per character of menu_glyphs.txt.
async function glyphCells(page) {
  const characters = [...readFileSync(path.join(repoRoot, 'resources/menu/menu_glyphs.txt'), 'utf8').split('\n')[0]];
  const png = readFileSync(path.join(repoRoot, 'resources/menu/menu_glyphs.png'));
  const alpha = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    canvas.getContext('2d').drawImage(image, 0, 0);
    const rgba = canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    return [...rgba].filter((_, i) => i % 4 === 3);
  }, `data:image/png;base64,${png.toString('base64')}`);
  const width = 8 * characters.length;
  return new Map(characters.map((c, n) => [c, (x, y) => alpha[y * width + n * 8 + x] >= 128]));
}

// The ink a menu text leaves as the desktop draws it: glyphs side by side (half-width ones 4 wide), the
// character after '&' underlined two rows below the glyphs. Returns rows of '#' and '.'.
function desktopInk(cells, text) {
  const rows = Array.from({length: 10}, () => []);
  let underline = false;
  for (const c of text) {
    if (c === '&') {
      underline = true;
      continue;
    }
    const advance = c.codePointAt(0) < 0x80 ? 4 : 8;
    for (let y = 0; y < 8; ++y) {
      for (let x = 0; x < advance; ++x) rows[y].push(cells.get(c)(x, y) ? '#' : '.');
    }
    rows[8].push(...'.'.repeat(advance));
    rows[9].push(...(underline ? '#'.repeat(advance - 1) + '.' : '.'.repeat(advance)));
    underline = false;
  }
  return trimInk(rows.map((row) => row.join('')));
}

function trimInk(rows) {
  const inked = rows.map((row, y) => (row.includes('#') ? y : -1)).filter((y) => y >= 0);
  const kept = rows.slice(inked[0], inked.at(-1) + 1);
  const left = Math.min(...kept.map((row) => row.indexOf('#')).filter((x) => x >= 0));
  const right = Math.max(...kept.map((row) => row.lastIndexOf('#')));
  return kept.map((row) => row.slice(left, right + 1));
}

// The ink of an element on the screen, one glyph pixel being `scale` by `scale` page pixels.
async function screenInk(locator, scale) {
  const box = await locator.boundingBox();
  const pixels = await pngPixels(game.page, await locator.screenshot());
  const width = Math.round(box.width);
  const rows = [];
  for (let y = 0; y + scale <= Math.round(box.height); y += 1) {
    let row = '';
    for (let x = 0; x < width; ++x) row += (pixels[y * width + x] & 0xff) < 0x40 ? '#' : '.';
    rows.push(row);
  }
  const trimmed = trimInk(rows);
  // Down to glyph pixels: every page pixel of a glyph pixel must agree.
  const glyphRows = [];
  for (let y = 0; y < trimmed.length; y += scale) {
    let row = '';
    for (let x = 0; x < trimmed[y].length; x += scale) row += trimmed[y][x];
    glyphRows.push(row);
    for (let dy = 0; dy < scale; ++dy) {
      for (let x = 0; x < trimmed[y].length; ++x) {
        assert.equal(trimmed[y + dy]?.[x], trimmed[y][x - (x % scale)], 'the ink is not made of whole glyph pixels');
      }
    }
  }
  return glyphRows;
}

test('the menu texts are the desktop menu\'s glyphs, Japanese fonts or not, and are marked as Japanese', async () => {
  const cells = await glyphCells(game.page);
  const texts = [['ファイル(&F)', '#menu-file'], ['表示(&V)', '#menu-view'], ['サウンド(&S)', '#menu-sound']];
  for (const [text, title] of texts) {
    assert.deepEqual(await screenInk(game.page.locator(title), 2), desktopInk(cells, text), text);
  }
  await menuTitle('表示').click();
  for (const [text, item] of [['拡大(&B)', '拡大'], ['縮小(&S)', '縮小']]) {
    const label = menuItem(item);
    await label.hover();  // highlighted: white on blue
    const highlighted = await screenInk(label, 2);
    await game.page.mouse.move(0, 0);
    const ink = await screenInk(label, 2);
    assert.deepEqual(ink, desktopInk(cells, text), text);
    assert.notDeepEqual(highlighted, ink, `${text}: the highlight does not turn the text white`);
  }
  await saveScreenshot(game.page, 'menus-without-japanese-fonts.png');
  await game.page.keyboard.press('Escape');

  const languages = await game.page.evaluate(() => {
    const of = (element) => element.closest('[lang]').lang;
    return {
      page: document.documentElement.lang,
      menus: [...document.querySelectorAll('.menu-title, .menu-items [data-command]')].map(of),
      controls: [...document.querySelectorAll('.toolbar button, .controls, #status')].map(of),
    };
  });
  // The page's own words are in the language chosen, and say so; the menu is the desktop's Japanese.
  const chosen = await game.page.locator('#language').inputValue();
  assert.equal(languages.page, chosen);
  assert.ok(languages.menus.length === 7 && languages.menus.every((lang) => lang === 'ja'), languages.menus.join());
  assert.ok(languages.controls.every((lang) => lang === chosen), languages.controls.join());
});
