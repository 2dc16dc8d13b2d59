// The help written for the device: on a touch screen alone it tells of the pad and the buttons, large
// enough to read, closes with a tap, and the page says nothing of keys; with a keyboard it lists the keys.
// Either way every word of it reads against its box.
import assert from 'node:assert/strict';
import {openGame, pointIn, savePageScreenshot, siteAndChromium, test, touchScreen} from './support.mjs';

const shared = siteAndChromium();
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const DESKTOP = {viewport: {width: 1280, height: 800}};
const GLYPH_HEIGHT = 8;       // picture pixels of a letter of the menu's glyphs
const READABLE_PX = 16;       // page pixels a letter of the help is at least tall on a phone
const FACE = 0xc0c0c0;
const HIGHLIGHT = 0x000080;

async function withGame(contextOptions, language, use) {
  const context = await shared.browser.newContext({...contextOptions, serviceWorkers: 'block'});
  try {
    await context.addInitScript((settings) => {
      if (!localStorage.getItem('krast.settings')) localStorage.setItem('krast.settings', settings);
    }, JSON.stringify({language, toldAboutHelp: true}));
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

// The contrast of two colours as readers' guidelines measure it: 1 (none) to 21 (black on white).
function contrast(a, b) {
  const luminance = (p) => [16, 8, 0].map((shift) => {
    const c = ((p >> shift) & 0xff) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// Inside the help box's edges and below its title strip, each pixel is the face or ink that reads on it.
async function assertEveryWordReads(page, what) {
  const {width, height, pixels} = await page.evaluate(() => {
    const canvas = document.getElementById('help');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const out = [];
    for (let i = 0; i < data.length; i += 4) out.push(data[i + 3] ? (data[i] << 16) | (data[i + 1] << 8) | data[i + 2] : -1);
    return {width: canvas.width, height: canvas.height, pixels: out};
  });
  const at = (x, y) => pixels[y * width + x];
  let [left, right, top, bottom] = [width, -1, height, -1];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (at(x, y) < 0) continue;
      [left, right, top, bottom] = [Math.min(left, x), Math.max(right, x), Math.min(top, y), Math.max(bottom, y)];
    }
  }
  assert.ok(left < right, `${what}: no help drawn`);
  let inked = 0;
  for (let y = top + 2; y <= bottom - 2; ++y) {
    if (at(left + 3, y) === HIGHLIGHT) continue;  // the title strip
    for (let x = left + 2; x <= right - 2; ++x) {
      const ink = at(x, y);
      if (ink === FACE) continue;
      ++inked;
      assert.ok(contrast(ink, FACE) >= 4.5,
        `${what}: #${ink.toString(16).padStart(6, '0')} at ${x},${y} gives ${contrast(ink, FACE).toFixed(1)}:1`);
    }
  }
  assert.ok(inked > 0, `${what}: no words in the box`);
}

const KEYBOARD_WORDS = /\b(F1|Esc|Ctrl\+Q|Alt)\b|kdemo|Press any key|どのキー/;

test('on a phone the help tells of the pad and the buttons, large enough to read, and a tap closes it', async (t) => {
  for (const language of ['en', 'ja']) {
    await t.test(language, async () => {
      await withGame(PHONE, language, async (page) => {
        const touch = await touchScreen(page);
        const visibleText = await page.evaluate(() => document.querySelector('main').innerText);
        assert.doesNotMatch(visibleText, KEYBOARD_WORDS, 'the page tells of keys on a touch screen');
        assert.match(visibleText, language === 'en' ? /the pad walks/ : /パッドで歩き/);

        await touch.tap(...await pointIn(page, '#page-controls-button'));  // where "Help" waits on a phone
        await touch.tap(...await pointIn(page, '#help-button'));
        await page.locator('#help').waitFor({state: 'visible'});
        const said = await page.locator('#help').getAttribute('aria-label');
        const expected = language === 'en'
          ? [/←↑→↓: Walk/, /Turn \+ ←↑→↓: Turn in place/, /Attack: Attack, start/, /Item: Next item/,
            /Use: Use the item/, /Tap the picture: Attack, start/, /Tap to close$/]
          : [/←↑→↓: 歩く/, /向き \+ ←↑→↓: 向きだけ変える/, /攻撃: 攻撃・開始/, /アイテム: アイテムを選ぶ/,
            /使う: アイテムを使う/, /タップで閉じます$/];
        for (const line of expected) assert.match(said, line);
        assert.doesNotMatch(said, KEYBOARD_WORDS);

        const box = await page.locator('#help').boundingBox();
        const scale = box.width / await page.evaluate(() => document.getElementById('help').width);
        assert.ok(GLYPH_HEIGHT * scale >= READABLE_PX, `the help's letters are ${GLYPH_HEIGHT * scale} page pixels tall`);
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= PHONE.viewport.width &&
          box.y + box.height <= PHONE.viewport.height, `the help is not wholly on the screen: ${JSON.stringify(box)}`);
        await assertEveryWordReads(page, `the phone's help in ${language}`);
        if (language === 'en') await savePageScreenshot(page, 'phone-help.png');

        // A tap, even on the pad, closes it and presses nothing.
        const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
        await touch.down(...await pointIn(page, '#touch-dpad', 0.12, 0.5));
        assert.equal(await page.locator('#help').isVisible(), false, 'a tap did not close the help');
        assert.equal(await page.evaluate(() => window.krast.keysHeld()), 0, 'the tap that closed the help reached the game');
        await touch.liftAll();
        await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 2, reads);
        const recording = await page.evaluate(() => window.krast.recordedDemo());
        assert.doesNotMatch(recording, /^1 /m, 'the game read the pad');
      });
    });
  }
});

test('with a keyboard the help lists the keys, and every word reads against its box', async () => {
  await withGame(DESKTOP, 'en', async (page) => {
    await page.keyboard.press('F1');
    await page.locator('#help').waitFor({state: 'visible'});
    const said = await page.locator('#help').getAttribute('aria-label');
    assert.match(said, /^Keys\. Game\. Left: Walk left/);
    assert.match(said, /F1: This help.*Ctrl\+Q: Quit.*Press any key to close this$/);
    await assertEveryWordReads(page, 'the help over the picture');
    assert.match(await page.evaluate(() => document.querySelector('main').innerText), /drop a \.kdemo file/);
  });
});
