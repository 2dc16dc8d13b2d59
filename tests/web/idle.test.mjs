// A page that idles: while nothing changes (at the title, or standing still in a game, which still takes
// every tick) the page draws nothing, changes nothing in the document and asks the browser for no game pad
// it has not told of. The time this costs is measured by bench/web_idle_figures.mjs, not here.
import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import {holdKey, launchBrowser, openGame, serve, siteDir, test} from './support.mjs';

const QUIET_TICKS = 40;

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

const sessionKeptAt = () => page.evaluate(() => window.krast.sessionKeptAt());
// Until the page has kept the session (or found nothing new to keep) after `since`.
const waitSessionKept = (since) =>
  page.waitForFunction((at) => window.krast.sessionKeptAt() > at, since, {polling: 50, timeout: 30000});

// What the page did over `n` ticks from now, and with `sessionKept` until it has kept the session once more.
async function doneOver(n, {sessionKept = false} = {}) {
  const before = await page.evaluate(() => ({...window.idleCounts, mutations: window.idleCounts.mutations.length}));
  const keptAt = await sessionKeptAt();
  await waitTicks(n);
  if (sessionKept) await waitSessionKept(keptAt);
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
    await holdKey(page, ' ');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {polling: 20, timeout: 20000});
    // The floor drawn, its sounds over and the first session kept (which enables Continue): the game rests.
    await page.waitForFunction(() => !document.getElementById('continue').disabled, null, {timeout: 30000});
    await page.waitForFunction(() => window.krast.restTicks() !== null, null, {polling: 20, timeout: 30000});
    const state = await page.evaluate(() => window.krast.stateDump());
    assert.deepEqual(await doneOver(QUIET_TICKS, {sessionKept: true}), {draws: 0, mutations: [], padLooks: 0});
    const after = await page.evaluate(() => window.krast.stateDump());
    assert.ok(after.keyReads > state.keyReads, 'the game did not go on reading the keys');
    assert.deepEqual([after.playerX, after.playerY, after.floorNo], [state.playerX, state.playerY, state.floorNo]);
  });
});
