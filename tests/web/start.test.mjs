// A light start: the title once the program, the page and its pictures are in; the sounds after it, in
// their compressed copies, the ending's tune only when the ending comes; the service worker only after
// the title, and then the sounds of this browser's format one at a time. Prints the bytes fetched before
// the title and in all, the time to the title, and what the service worker fetches for its offline copy,
// and when.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';
import {gzipSync} from 'node:zlib';
import {holdKey, launchBrowser, openGame, repoRoot, serve, siteDir, test} from './support.mjs';

const TO_END = 1;
const game = {page: null};
// Every request as the browser made it: {file, byWorker, startedAt, endedAt (ms since the epoch), bytes,
// done (a promise: the request has finished, its size taken, or failed)}.
const requests = [];
const served = [];  // as the server saw them
let server;
let browser;

before(async () => {
  server = await serve(siteDir, {}, {log: served});
  browser = await launchBrowser();
  const seen = new Map();
  browser.context.on('request', (request) => {
    const entry = {file: decodeURIComponent(new URL(request.url()).pathname).slice(1) || 'index.html',
      byWorker: Boolean(request.serviceWorker()), startedAt: Date.now(), endedAt: null, bytes: 0};
    entry.done = new Promise((resolve) => { entry.finish = resolve; });
    seen.set(request, entry);
    requests.push(entry);
  });
  browser.context.on('requestfinished', async (request) => {
    const entry = seen.get(request);
    if (!entry) return;
    entry.endedAt = Date.now();
    try {
      entry.bytes = (await request.sizes()).responseBodySize;
    } finally {
      entry.finish();
    }
  });
  browser.context.on('requestfailed', (request) => {
    const entry = seen.get(request);
    if (!entry) return;
    entry.endedAt = Date.now();
    entry.finish();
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
    // Once they are in, nothing more is fetched until a sound not loaded yet is played.
    assert.equal(await game.page.evaluate(() => window.krast.soundsLoaded()), true);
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
  });
});

test('the service worker comes after the title, and keeps the sounds of one format, one at a time', async (t) => {
  const kept = await game.page.evaluate(() => window.krast.offlineFilled());
  const titleAt = await game.page.evaluate(() => performance.timeOrigin + window.krast.firstFrameAt());
  const expected = ['T000', 'T001', 'T002', 'T003', 'T004', 'T005', 'T006', 'T007', 'T008', 'T009', 'T010', 'T011',
    'T012', 'T013', 'TEND'].map((stem) => `SOUND/${stem}.opus`);
  assert.deepEqual(kept, expected);
  await Promise.all(requests.filter((r) => r.byWorker).map((r) => r.done));  // the last responses' sizes come in
  const registration = requests.find((r) => r.file === 'service_worker.js');
  assert.ok(registration.startedAt >= titleAt, 'the worker was registered before the title');
  const pageSounds = requests.filter((r) => !r.byWorker && /^SOUND\/T0/.test(r.file));
  assert.ok(pageSounds.every((r) => r.endedAt <= registration.startedAt), 'the worker came before the page\'s sounds');
  const byWorker = requests.filter((r) => r.byWorker);
  assert.deepEqual(byWorker.filter((r) => /\.wav$/i.test(r.file)), [], 'the worker fetched WAVs as well');
  const sounds = byWorker.filter((r) => r.file.startsWith('SOUND/'));
  const shell = byWorker.filter((r) => !r.file.startsWith('SOUND/'));
  // One at a time, as the server saw the worker's requests (the browser's events may come in another order).
  const workerSounds = served.filter((r) => r.file.startsWith('SOUND/') && /service_worker\.js$/.test(r.referer));
  assert.deepEqual(workerSounds.map((r) => r.file).sort(), sounds.map((r) => r.file).sort());
  for (let n = 1; n < workerSounds.length; ++n) {
    assert.ok(workerSounds[n].arrivedAt >= workerSounds[n - 1].answeredAt,
      `${workerSounds[n].file} fetched beside ${workerSounds[n - 1].file}`);
  }
  const sum = (entries) => kib(entries.reduce((total, r) => total + r.bytes, 0));
  const after = (entries) => `${(Math.min(...entries.map((r) => r.startedAt)) - titleAt).toFixed(0)} to ` +
    `${(Math.max(...entries.map((r) => r.endedAt)) - titleAt).toFixed(0)} ms after the title`;
  t.diagnostic(`the service worker fetched at install: ${sum(shell)} in ${shell.length} files, ${after(shell)}`);
  t.diagnostic(`then the sounds, one at a time: ${sum(sounds)} in ${sounds.length} files, ${after(sounds)}`);
});
