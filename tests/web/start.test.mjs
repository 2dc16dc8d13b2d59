// A light start: the title once the program, the page and its pictures are in; the sounds after it, in
// their compressed copies, the ending's tune only when the ending comes. Prints the bytes fetched before
// the title and in all, and the time to the title (and, apart, what the service worker fetches for its
// offline copy).
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';
import {gzipSync} from 'node:zlib';
import {holdKey, launchBrowser, openGame, repoRoot, serve, siteDir, test} from './support.mjs';

const TO_END = 1;
const game = {page: null};
const workerFetches = [];  // bytes of each response the service worker fetched for itself
let server;
let browser;

before(async () => {
  server = await serve(siteDir);
  browser = await launchBrowser();
  browser.context.on('requestfinished', (request) => {
    if (request.serviceWorker()) request.sizes().then((sizes) => workerFetches.push(sizes.responseBodySize));
  });
  ({page: game.page} = await openGame(browser.context, server.url));
}, {timeout: 60000});

after(async () => {
  await browser?.close();
  await server?.close();
}, {timeout: 60000});

// What the page has fetched so far: [{file, bytes, gzip, start}], `start` (when it was asked for) in the
// page's milliseconds.
async function fetched() {
  const entries = await game.page.evaluate(() => [...performance.getEntriesByType('navigation'),
    ...performance.getEntriesByType('resource')]
    .map((e) => ({url: e.name, bytes: e.encodedBodySize, start: e.startTime})));
  return entries.filter((e) => e.url.startsWith('http')).map(({url, bytes, start}) => {
    const file = decodeURIComponent(new URL(url).pathname).slice(1) || 'index.html';
    const gzip = gzipSync(readFileSync(path.join(siteDir, file)), {level: 9}).length;
    return {file, bytes, gzip, start};
  });
}

const total = (entries, field) => entries.reduce((sum, e) => sum + e[field], 0);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const figure = (entries) =>
  `${kib(total(entries, 'bytes'))} (${kib(total(entries, 'gzip'))} gzipped) in ${entries.length} files`;

test('a light start: the sounds after the title, compressed, the ending\'s tune when the ending comes', async (t) => {
  let beforeTitle;

  await t.test('the title comes before any sound is fetched', async () => {
    const titleAt = await game.page.evaluate(() => window.krast.firstFrameAt());
    beforeTitle = (await fetched()).filter((e) => e.start < titleAt);
    const files = beforeTitle.map((e) => e.file);
    assert.deepEqual(files.filter((file) => file.startsWith('SOUND/')), [], 'sounds fetched before the title');
    for (const file of ['index.html', 'krast.js', 'krast.wasm']) assert.ok(files.includes(file), `${file} missing`);
    t.diagnostic(`time to the title: ${titleAt.toFixed(0)} ms`);
    t.diagnostic(`asked for before the title: ${figure(beforeTitle)}`);
  });

  await t.test('after the title the sounds come in their compressed copies, all but the ending\'s tune', async () => {
    await game.page.waitForFunction(() => window.krast.soundsFetched().length >= 14, null, {timeout: 20000});
    await game.page.waitForTimeout(300);
    const sounds = await game.page.evaluate(() => window.krast.soundsFetched());
    const expected = Array.from({length: 14}, (_, n) => `SOUND/T${String(n).padStart(3, '0')}.opus`);
    assert.deepEqual([...sounds].sort(), expected);
    // Decoded and played: the new game's sound, to its end.
    await game.page.keyboard.press('Control');
    await holdKey(game.page, ' ');
    await game.page.waitForFunction(() => window.krast.stateDump().sounds.includes('wait 2'));
    assert.deepEqual(await game.page.evaluate(() => window.krast.soundsHeard()), [{slot: 2, mode: TO_END}]);
  });

  await t.test('the ending\'s tune is fetched when the ending comes', async () => {
    const ending = readFileSync(path.join(repoRoot, 'tests/ending/ending.kdemo'), 'utf8');
    assert.equal((await fetched()).some((e) => e.file.startsWith('SOUND/TEND')), false);
    await game.page.evaluate((text) => window.krast.playDemo(text, {speed: 'end'}), ending);
    const floor = await game.page.evaluate(() => window.krast.stateDump().floorNo);
    assert.equal(floor, 17, 'the demo did not reach the ending');
    await game.page.waitForFunction(() => window.krast.soundsFetched().includes('SOUND/TEND.opus'));
    await game.page.waitForFunction(() =>
      performance.getEntriesByType('resource').some((e) => e.name.endsWith('TEND.opus')));
    const all = await fetched();
    t.diagnostic(`fetched in all, the ending's tune included: ${figure(all)}`);
    t.diagnostic(`of which the sounds: ${figure(all.filter((e) => e.file.startsWith('SOUND/')))}`);
    t.diagnostic(`fetched by the service worker for its offline copy: ` +
      `${kib(workerFetches.reduce((sum, bytes) => sum + bytes, 0))} in ${workerFetches.length} files`);
  });
});
