// English on request: the game's messages in English in the same message box, drawn by the same code as
// the desktop's --language en (the pictures differ from the Japanese ones inside the box only, and the
// state not at all); the menu reads File, View, Sound; every word the page draws has its glyph.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after} from 'node:test';
import {canvasPixels, fixturesDir, gameFixture, launchChromium, openGame, pngPixels, repoRoot, runHeadless,
  saveScreenshot, serve, siteDir, test} from './support.mjs';

const game = gameFixture();

// The site served once more, for the tests that open browsers of their own.
let server = null;
async function siteUrl() {
  server ??= await serve(siteDir);
  return server.url;
}
after(() => server?.close());

// The message box, as the game draws it: x from 24 to 151, y from 32 to 55.
const insideBox = (x, y) => x >= 24 && x < 152 && y >= 32 && y < 56;

// The first `reads` key reads of demo text, as demo text.
function demoPrefix(text, reads) {
  const lines = ['KRAST-DEMO 1'];
  for (const line of text.split('\n').slice(1)) {
    const fields = line.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean).map(Number);
    if (fields.length !== 2 || reads === 0) continue;
    const count = Math.min(fields[1], reads);
    lines.push(`${fields[0]} ${count}`);
    reads -= count;
  }
  return `${lines.join('\n')}\n`;
}

// The fewest reads of a demo after which the game shows a message (the desktop's run, bisected).
function readsToFirstMessage(text) {
  let [low, high] = [1, 60000];
  assert.ok(runHeadless(demoPrefix(text, high)).state.messages.length > 0, 'no message in the demo');
  while (low < high) {
    const middle = Math.floor((low + high) / 2);
    if (runHeadless(demoPrefix(text, middle)).state.messages.length > 0) high = middle;
    else low = middle + 1;
  }
  return low;
}

async function playIn(language, demo) {
  await game.page.locator('#language').selectOption(language);
  assert.deepEqual(await game.page.evaluate((text) => window.krast.playDemo(text, {fast: true}), demo),
    {error: null});
  return {state: await game.page.evaluate(() => window.krast.stateDump()), picture: await canvasPixels(game.page)};
}

test('a message in English differs from the Japanese one only inside the box, as on the desktop', async () => {
  const guided = readFileSync(path.join(fixturesDir, 'demos', 'guided-6.kdemo'), 'utf8');
  const demo = demoPrefix(guided, readsToFirstMessage(guided));
  const japanese = await playIn('ja', demo);
  const english = await playIn('en', demo);
  await game.page.locator('#stopped').evaluate((overlay) => { overlay.hidden = true; });
  await saveScreenshot(game.page, 'message-english.png');

  assert.equal(english.state.messages.length, 1);
  assert.deepEqual(english.state, japanese.state);
  let inside = 0;
  english.picture.forEach((pixel, i) => {
    if (pixel === japanese.picture[i]) return;
    const [x, y] = [i % 320, Math.floor(i / 320)];
    assert.ok(insideBox(x, y), `the pictures differ outside the box at ${x}, ${y}`);
    ++inside;
  });
  assert.ok(inside > 100, 'the English message looks as the Japanese one');
  // Pixel for pixel the desktop's pictures in either language.
  for (const [played, options] of [[japanese, []], [english, ['--language', 'en']]]) {
    const desktop = runHeadless(demo, options);
    assert.deepEqual(played.state, desktop.state);
    const picture = await pngPixels(game.page, desktop.png);
    assert.ok(played.picture.every((p, i) => p === picture[i]), `differs from the desktop's ${options}`);
  }
  await game.page.locator('#language').selectOption('ja');
});

test('in English the menu reads File, View, Sound, with letters of their own', async () => {
  const titles = () => game.page.locator('.menu-title').allTextContents();
  assert.deepEqual((await titles()).map((t) => t.trim()), ['ファイル(F)', '表示(V)', 'サウンド(S)']);
  await game.page.locator('#language').selectOption('en');
  assert.deepEqual((await titles()).map((t) => t.trim()), ['File', 'View', 'Sound']);
  assert.deepEqual(await game.page.locator('.menu').evaluateAll((menus) => menus.map((m) => m.lang)),
    ['en', 'en', 'en']);
  await game.page.locator('#screen').focus();
  await game.page.keyboard.press('Alt+v');
  assert.equal(await game.page.locator('.menu-items [data-command="enlarge"]').isVisible(), true);
  await game.page.keyboard.press('e');  // Enlarge
  const box = await game.page.locator('#screen').boundingBox();
  assert.deepEqual([box.width, box.height], [640, 400]);
  await game.page.locator('#picture-size').selectOption('fit');
  await game.page.locator('#language').selectOption('ja');
  assert.deepEqual((await titles()).map((t) => t.trim()), ['ファイル(F)', '表示(V)', 'サウンド(S)']);
});

test('every word the page draws in glyphs has one', async () => {
  const glyphs = new Set(readFileSync(path.join(repoRoot, 'resources/menu/menu_glyphs.txt'), 'utf8').split('\n')[0]);
  const words = await game.page.evaluate(() => {
    const KW = window.KrastWeb;
    const texts = [];
    const gather = (value) => {
      if (typeof value === 'string') texts.push(value);
      else if (typeof value === 'function') texts.push(value('Key', 'Label'));
      else if (value && typeof value === 'object') Object.values(value).forEach(gather);
    };
    gather(KW.KEY_DIALOG_WORDS);
    gather(KW.GAME_KEY_LABELS);
    gather(KW.helpLines(window.krast.keyBindings(), 'ja'));
    gather(KW.helpLines(window.krast.keyBindings(), 'en'));
    gather(KW.helpLines(window.krast.keyBindings(), 'ja', {touchOnly: true}));
    gather(KW.helpLines(window.krast.keyBindings(), 'en', {touchOnly: true}));
    gather(KW.helpLines(window.krast.keyBindings(), 'ja', {pad: true}));
    gather(KW.helpLines(window.krast.keyBindings(), 'en', {pad: true}));
    document.querySelectorAll('[data-glyphs]').forEach((e) => texts.push(e.dataset.glyphs, e.dataset.glyphsEn));
    return texts.filter(Boolean);
  });
  for (const text of words) {
    const missing = [...text].filter((c) => c !== '&' && !glyphs.has(c));
    assert.deepEqual(missing, [], `"${text}" has no glyph for ${missing.join('')}`);
  }
});

test('with nothing stored, the language follows the browser\'s: Japanese for Japanese, else English', async (t) => {
  const browser = await launchChromium();
  try {
    const cases = [['ja-JP', 'ja', 'ファイル(F)'], ['ja', 'ja', 'ファイル(F)'], ['en-US', 'en', 'File'],
      ['fr-FR', 'en', 'File']];
    for (const [locale, language, file] of cases) {
      await t.test(locale, async () => {
        const context = await browser.newContext({locale, serviceWorkers: 'block'});
        try {
          const {page} = await openGame(context, await siteUrl());
          assert.equal(await page.evaluate(() => navigator.languages[0]), locale);
          assert.equal(await page.locator('#language').inputValue(), language);
          assert.equal((await page.locator('.menu-title').first().textContent()).trim(), file);
          // A language chosen is kept, whatever the browser's.
          const other = language === 'ja' ? 'en' : 'ja';
          await page.locator('#language').selectOption(other);
          await page.reload();
          await page.waitForFunction(() => window.krast?.framesShown() > 0);
          assert.equal(await page.locator('#language').inputValue(), other);
        } finally {
          await context.close();
        }
      });
    }
  } finally {
    await browser.close();
  }
});
