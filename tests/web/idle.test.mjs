// A page that idles: while nothing changes (at the title, or standing still in a game, which still takes
// every tick) the page draws nothing, changes nothing in the document and asks the browser for no game pad
// it has not told of. The time this costs is measured by bench/web_idle_figures.mjs, not here.
import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import {launchBrowser, openGame, serve, siteDir, test} from './support.mjs';

const QUIET_TICKS = 40;
const SESSION_SAVE_MS = 5000;  // the page keeps the session this often

let server;
let browser;
let page;

before(async () => {
  server = await serve(siteDir);
  browser = await launchBrowser();
  await browser.context.addInitScript(() => {
    // What the page does to the canvas, the document and the pads, counted.
    window.idleCounts = {draws: 0, mutations: [], padLooks: 0};
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      ++window.idleCounts.draws;
      return putImageData.apply(this, args);
    };
    const getGamepads = navigator.getGamepads?.bind(navigator);
    navigator.getGamepads = () => {
      ++window.idleCounts.padLooks;
      return getGamepads ? getGamepads() : [];
    };
    addEventListener('DOMContentLoaded', () => {
      new MutationObserver((records) => {
        for (const r of records) {
          window.idleCounts.mutations.push(`${r.type} ${r.target.id || r.target.nodeName} ${r.attributeName ?? ''}`);
        }
      }).observe(document.body, {subtree: true, childList: true, attributes: true, characterData: true});
    });
  });
  ({page} = await openGame(browser.context, server.url));
}, {timeout: 60000});

after(async () => {
  await browser?.close();
  await server?.close();
}, {timeout: 60000});

const ticks = () => page.evaluate(() => window.krast.tickCount());
const waitTicks = async (n) => {
  const from = await ticks();
  await page.waitForFunction((until) => window.krast.tickCount() >= until, from + n, {polling: 50, timeout: 30000});
};

// What the page did over `n` ticks (and at least `ms` milliseconds) from now.
async function doneOver(n, ms = 0) {
  const before = await page.evaluate(() => ({...window.idleCounts, mutations: window.idleCounts.mutations.length}));
  const start = Date.now();
  await waitTicks(n);
  if (Date.now() - start < ms) await page.waitForTimeout(ms - (Date.now() - start));
  await waitTicks(1);
  return page.evaluate((b) => ({
    draws: window.idleCounts.draws - b.draws,
    mutations: window.idleCounts.mutations.slice(b.mutations),
    padLooks: window.idleCounts.padLooks - b.padLooks,
  }), before);
}

test('a page left alone does nothing a tick need not do', async (t) => {
  await t.test('at the title: no drawing, no change of the document, no look at game pads', async () => {
    await waitTicks(QUIET_TICKS);  // the title and the page's first settings are in place
    // and the first visit's word in the caption that F1 shows the keys is gone again
    await page.waitForFunction(() => !document.querySelector('#game-window .caption-text').textContent.includes('F1'),
      null, {polling: 100, timeout: 30000});
    assert.deepEqual(await doneOver(QUIET_TICKS), {draws: 0, mutations: [], padLooks: 0});
  });

  await t.test('standing still in a game, the session kept meanwhile: still nothing', async () => {
    const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
    await page.keyboard.down(' ');
    await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 1, reads, {polling: 10});
    await page.keyboard.up(' ');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {polling: 20, timeout: 20000});
    // The floor drawn, its sounds over and the first session kept (which enables Continue).
    await page.waitForTimeout(SESSION_SAVE_MS + 1000);
    const state = await page.evaluate(() => window.krast.stateDump());
    assert.deepEqual(await doneOver(QUIET_TICKS, SESSION_SAVE_MS + 500), {draws: 0, mutations: [], padLooks: 0});
    const after = await page.evaluate(() => window.krast.stateDump());
    assert.ok(after.keyReads > state.keyReads, 'the game did not go on reading the keys');
    assert.deepEqual([after.playerX, after.playerY, after.floorNo], [state.playerX, state.playerY, state.floorNo]);
  });
});
