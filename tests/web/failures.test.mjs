// Failures shown and the state told truly: nothing to save before there is a game, a program that does not
// load says what failed and what to do (opened from a file: serve the folder over HTTP), and the status
// line follows the game from a demo's end to a new game.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before} from 'node:test';
import {fixturesDir, launchChromium, openGame, serve, siteDir, test} from './support.mjs';

let browser;
before(async () => { browser = await launchChromium(); }, {timeout: 60000});
after(async () => { await browser?.close(); }, {timeout: 60000});

// Runs `use(page, errors, url)` in a fresh browser context on the page served as `extraFiles` say (see serve).
async function withPage(extraFiles, use, contextOptions = {}) {
  const server = await serve(siteDir, extraFiles);
  // In English, the language of the texts these tests read.
  const context = await browser.newContext({locale: 'en-US', ...contextOptions});
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await use(page, errors, server.url);
  } finally {
    await context.close();
    await server.close();
  }
}

const statusText = (page) => page.locator('#status').textContent();

test('"Save demo" waits for a game: disabled while the program loads, and no error when pressed', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const wasm = readFileSync(path.join(siteDir, 'krast.wasm'));
  await withPage({'/krast.wasm': () => held.then(() => wasm)}, async (page, errors, url) => {
    await page.goto(url);
    assert.equal(await page.locator('#save-demo').isDisabled(), true, '"Save demo" is enabled before the game');
    assert.match(await statusText(page), /^Loading/);
    await page.locator('#save-demo').dispatchEvent('click');
    release();
    await page.waitForFunction(() => window.krast.framesShown() > 0);
    assert.equal(await page.locator('#save-demo').isDisabled(), false);
    assert.match(await statusText(page), /^Playing/);
    assert.deepEqual(errors, []);
  });
});

test('a program that does not load says what failed and what to do', async (t) => {
  const cases = [
    {what: 'krast.wasm missing', files: {'/krast.wasm': null},
      message: /krast\.wasm\) could not be loaded: the server answered 404.*lacks krast\.wasm/},
    {what: 'krast.wasm damaged', files: {'/krast.wasm': Buffer.from('not a program')},
      message: /krast\.wasm\) could not be started: .*damaged/},
    {what: 'krast.js missing', files: {'/krast.js': null}, message: /krast\.js\) could not be loaded.*lacks krast\.js/},
  ];
  for (const {what, files, message} of cases) {
    await t.test(what, async () => {
      await withPage(files, async (page, errors, url) => {
        await page.goto(url);
        await page.locator('#stopped').waitFor({state: 'visible'});
        assert.match(await page.locator('#stopped p').textContent(), message);
        assert.match(await statusText(page), message);
        assert.equal(await page.locator('#restart').isVisible(), false, 'a new start is offered without a program');
        assert.equal(await page.locator('#save-demo').isDisabled(), true);
        assert.equal(await page.locator('#watch-demo').isDisabled(), true);
        assert.deepEqual(errors, []);
      });
    });
  }

  await t.test('the page opened from a file', async () => {
    await withPage({}, async (page, errors) => {
      await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
      await page.locator('#stopped').waitFor({state: 'visible'});
      assert.match(await page.locator('#stopped p').textContent(), /opened from a file.*Serve this folder over HTTP/);
      assert.equal(await page.locator('#stopped code').textContent(), 'python3 -m http.server 8080');
      assert.match(await statusText(page), /Serve this folder over HTTP/);
      assert.deepEqual(errors, []);
    });
  });
});

test('a download of the program that stalls is given up after a while, saying what to do', async () => {
  await withPage({}, async (page, errors, url) => {
    // The page waits this long for a byte (20 s for players).
    await page.addInitScript(() => { window.krastTestHooks = {loadStallMs: 400}; });
    await page.route('**/krast.wasm', () => {});  // never answered
    await page.goto(url);
    await page.locator('#stopped').waitFor({state: 'visible', timeout: 20000});
    const said = /krast\.wasm\) could not be loaded: its download stalled, with nothing received for 0\.4 s\. Check the connection and reload the page\./;
    assert.match(await page.locator('#stopped p').textContent(), said);
    assert.match(await statusText(page), said);
    assert.deepEqual(errors, []);
  }, {serviceWorkers: 'block'});
});

test('a sound that does not load is told, and the game plays on without it', async (t) => {
  const cases = [
    ['missing', (route) => route.fulfill({status: 404, body: ''}), /SOUND\/T005\.wav: the server answered 404/],
    ['cut off', (route) => route.abort('connectionreset'), /SOUND\/T005\.wav: the connection failed/],
  ];
  for (const [what, answer, said] of cases) {
    await t.test(what, async () => {
      await withPage({}, async (page, errors, url) => {
        await page.route('**/SOUND/T005.*', answer);
        await page.goto(url);
        await page.locator('#notice').waitFor({state: 'visible', timeout: 20000});
        const notice = await page.locator('#notice').textContent();
        assert.match(notice, /^One of the game's sounds could not be loaded \(/);
        assert.match(notice, said);
        assert.match(notice, /The game plays on without it; check the connection and reload the page/);
        assert.match(await statusText(page), /^Playing/);
        assert.equal(await page.evaluate(() => window.krast.isRunning()), true);
        assert.deepEqual(errors, []);
      }, {serviceWorkers: 'block'});
    });
  }
});

test('the status line follows the game: a demo watched, its end, taken over, a quit, a new game', async () => {
  const demo = readFileSync(path.join(fixturesDir, 'demos', 'mash-2.kdemo'), 'utf8');
  await withPage({}, async (page, errors, url) => {
    await openGame(page.context(), url);
    assert.match(await statusText(page), /^Playing/);
    await page.locator('#demo-speed').selectOption('end');
    const file = {name: 'mash-2.kdemo', mimeType: 'text/plain', buffer: Buffer.from(demo)};
    await page.locator('#open-demo').setInputFiles(file);
    await page.waitForFunction(() => /has ended/.test(document.getElementById('status').textContent), null,
      {timeout: 60000});
    assert.match(await statusText(page), /^mash-2\.kdemo has ended after 20,?000 key reads/);

    await page.locator('#demo-take-over').click();  // at its end the demo waits: T or the button plays on
    await page.waitForFunction(() => window.krast.phase() === 'playing');
    assert.match(await statusText(page), /^You have taken over/, 'the status says the keys are the player\'s');
    assert.equal(await page.locator('#demo-bar').isVisible(), false, 'the demo\'s bar stays');

    await page.keyboard.press('Control+q');
    await page.locator('#restart').waitFor({state: 'visible'});
    assert.match(await statusText(page), /^The game has ended/);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.krast.isRunning());
    assert.match(await statusText(page), /^Playing/);
    assert.deepEqual(errors, []);
  });
});
