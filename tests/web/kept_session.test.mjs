// The game kept to continue, on the page: the title says so over the picture with a Continue button, seen
// without opening Options on a phone too, in the page's language; the picture under it is the game's; and
// of two tabs only the first keeps its game, the second says so.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {canvasPixels, fixturesDir, holdKey, openGame, savePageScreenshot, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const keptGame = readFileSync(path.join(fixturesDir, 'demos/guided-6.kdemo'), 'utf8');
const savedSession = (page) => page.evaluate(() => window.krast.savedSession());

// A fresh browser profile holding a kept game (and its note), in `language`.
async function withKeptGame(language, contextOptions, body) {
  const context = await shared.browser.newContext(contextOptions);
  try {
    await context.addInitScript(([text, lang]) => {
      if (sessionStorage.getItem('seeded')) return;  // once: a reload keeps what the page wrote
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('krast.session', text);
      localStorage.setItem('krast.session.note', JSON.stringify({floor: 4, deepest: 5, savedAt: Date.UTC(2027, 0, 4, 14, 25)}));
      localStorage.setItem('krast.settings', JSON.stringify({language: lang, toldAboutHelp: true}));
    }, [keptGame, language]);
    const game = await openGame(context, shared.server.url);
    await body(game.page, context);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
}

const noteShown = (page) => page.waitForFunction(() => !document.getElementById('kept-game').hidden, null,
  {timeout: 20000});

test('At the title the kept game is said over the picture, with a Continue button that continues it', async (t) => {
  for (const [language, words, button] of [['en', /floor 4, deepest 5/, 'Continue'], ['ja', /地下4階/, '続きから']]) {
    await t.test(language, async () => {
      await withKeptGame(language, {}, async (page) => {
        await noteShown(page);
        assert.match(await page.locator('#kept-game-text').textContent(), words);
        assert.equal(await page.locator('#kept-continue').textContent(), button);
        await savePageScreenshot(page, `kept-game-${language}.png`);
        await page.locator('#kept-continue').click();
        await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
        assert.equal(await page.locator('#kept-game').isHidden(), true, 'the note stays after Continue');
      });
    });
  }
});

test('The note is the page\'s, over the game\'s own title: the picture under it is the same', async () => {
  let plain;
  const context = await shared.browser.newContext();
  try {
    const game = await openGame(context, shared.server.url);
    plain = await canvasPixels(game.page);
    assert.equal(await game.page.locator('#kept-game').isHidden(), true, 'a note with nothing kept');
  } finally {
    await context.close();
  }
  await withKeptGame('en', {}, async (page) => {
    await noteShown(page);
    assert.deepEqual(await canvasPixels(page), plain);
  });
});

test('On a phone the note and its Continue button are on the screen without opening Options', async () => {
  const phone = {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
  await withKeptGame('en', phone, async (page) => {
    await noteShown(page);
    const box = await page.locator('#kept-continue').boundingBox();
    assert.ok(box && box.y >= 0 && box.y + box.height <= 844 && box.x >= 0 && box.x + box.width <= 390,
      `the button is off the screen: ${JSON.stringify(box)}`);
    await savePageScreenshot(page, 'kept-game-phone.png');
  });
});

test('Two tabs: the second says its game is not kept, and leaves the first one\'s session alone', async () => {
  await withKeptGame('en', {}, async (first, context) => {
    const second = await context.newPage();  // openGame would take the first tab again
    await second.goto(shared.server.url);
    await second.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
    await second.waitForFunction(() => /not kept to continue/.test(document.getElementById('notice').textContent),
      null, {timeout: 10000});
    assert.equal(await first.locator('#notice').isHidden(), true, 'the first tab says it too');
    const before = await savedSession(first);
    await holdKey(second, ' ');
    await second.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
    for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight']) await holdKey(second, key);
    await second.close({runBeforeUnload: true});
    assert.equal(await savedSession(first), before, 'the second tab wrote its game over the first one\'s');
    // The first tab's own game is kept as ever.
    await holdKey(first, ' ');
    await first.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
    await holdKey(first, 'ArrowLeft');
    // Kept every few seconds: the first keeping begun after the press was read has it, and the storage
    // answers a read asked after that keeping began with what it wrote.
    const pressRead = await first.evaluate(() => performance.now());
    await first.waitForFunction((at) => window.krast.sessionKeptAt() > at, pressRead, {timeout: 15000});
    assert.notEqual(await savedSession(first), before, 'the first tab\'s game is not kept');
  });
});

test('A session an earlier page kept in localStorage is moved once, and still continues after a reload', async () => {
  await withKeptGame('en', {}, async (page) => {
    await page.waitForFunction(() => localStorage.getItem('krast.session') === null, null, {timeout: 10000});
    assert.equal(await savedSession(page), keptGame);
    assert.equal(await page.evaluate(() => localStorage.getItem('krast.session.note')), null);
    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
    await noteShown(page);
    assert.match(await page.locator('#kept-game-text').textContent(), /floor 4, deepest 5/, 'the note was lost');
    await page.locator('#kept-continue').click();
    await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
  });
});

test('The storage keeps a session past what localStorage holds (the desktop\'s 64 MiB)', async () => {
  const context = await shared.browser.newContext();
  try {
    const page = (await openGame(context, shared.server.url)).page;
    // Over 20 MiB of demo lines: more than localStorage's five million characters, four times over.
    const lines = 2500000;
    const problem = await page.evaluate(async (count) => {
      const store = new window.KrastWeb.SessionStore(localStorage);
      return store.save('KRAST-DEMO 1\n' + '16 1\n0 1\n'.repeat(count));
    }, lines);
    assert.equal(problem, null);
    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
    const length = await page.evaluate(async () => (await window.krast.savedSession()).length);
    assert.equal(length, 'KRAST-DEMO 1\n'.length + lines * '16 1\n0 1\n'.length);
  } finally {
    await context.close();
  }
});

test('A new game keeps the one it replaces, and the Continue control continues it in the session\'s place', async () => {
  await withKeptGame('en', {}, async (page) => {
    await noteShown(page);
    await holdKey(page, ' ');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
    await holdKey(page, 'ArrowLeft');
    // Kept every few seconds: the first keeping of the new game moves the old one to the games kept.
    await page.locator('#continue-kept').waitFor({state: 'visible', timeout: 15000});
    const options = await page.locator('#continue-kept option').allTextContents();
    assert.equal(options.length, 2, options.join(' | '));
    assert.match(options[1], /floor 5/);
    const newGame = await savedSession(page);
    assert.notEqual(newGame, keptGame);
    // Played on in this run, the new game is the session: an earlier one is chosen at the title.
    await page.locator('button#restart').evaluate((button) => button.click());
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 0, null, {timeout: 20000});
    await page.locator('#continue-kept').selectOption({index: 1});
    await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
    assert.equal((await savedSession(page)).startsWith(keptGame.slice(0, 2000)), true, 'the kept game is not the session');
    const kept = await page.evaluate(async () => (await new window.KrastWeb.SessionStore(localStorage).listKept()).length);
    assert.equal(kept, 1, 'the session replaced by the kept game is not kept in its place');
  });
});
