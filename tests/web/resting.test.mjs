// While the game stands still, the page rests for up to five seconds and the game reads those ticks only when
// the rest ends. The session is kept as each rest begins, and whatever the page takes of the game during a
// rest (the session when the tab is put away or left, Save demo, Share, Rewind, the game ended for another)
// first has the rest's ticks read: it holds every read up to then, in the game the desktop replays.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {inflateRawSync} from 'node:zlib';
import {holdKey, keyReadsOf, openGame, runHeadless, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();

const savedSession = (page) => page.evaluate(() => window.krast.savedSession());

// The key reads of demo text.
const readsOf = (text) => keyReadsOf(text).split('\n').slice(1).filter((line) => line.trim())
  .reduce((sum, line) => sum + Number(line.split(' ')[1]), 0);

// A new game and a few steps, then standing still until a rest is a few ticks in (not near its end, so that
// it is still under way when taken from): the game's state as the rest began.
async function standUntilARestIsUnderWay(page) {
  await holdKey(page, ' ');
  await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight']) await holdKey(page, key);
  const state = await page.waitForFunction(() => {
    const ticks = window.krast.restTicks();
    return ticks !== null && ticks >= 3 && ticks < 30 && window.krast.stateDump();
  }, null, {polling: 20, timeout: 30000});
  return state.jsonValue();
}

// Each way the page takes the game during a rest, and the demo text it took (null: only its reads are known).
const TAKERS = [
  {what: 'the session, the tab put away', take: async (page) => {
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    return {text: await savedSession(page)};
  }},
  {what: 'the session, the tab left', take: async (page) => {
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    return {text: await savedSession(page)};
  }},
  {what: 'Save demo', take: async (page) => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-demo').click()]);
    return {text: readFileSync(await download.path(), 'utf8')};
  }},
  {what: 'Share', take: async (page) => {
    const {link} = await page.evaluate(() => window.krast.shareDemo());
    const packed = Buffer.from(link.slice(link.indexOf('#demo=') + '#demo='.length), 'base64url');
    return {text: inflateRawSync(packed).toString('utf8')};
  }},
  {what: 'the session, the game ended for a demo watched', take: async (page) => {
    await page.evaluate(() => { window.krast.playDemo('KRAST-DEMO 1\n0 500\n'); });
    await page.waitForFunction(() => window.krast.phase() === 'watching');
    return {text: await savedSession(page)};
  }},
  {what: 'Rewind', take: async (page) => {
    await page.locator('#screen').focus();
    await page.keyboard.press('F6');
    await page.waitForFunction(() => window.krast.timeline() !== null);
    return {reads: (await page.evaluate(() => window.krast.timeline())).length};
  }},
];

test('what the page takes of a resting game holds the rest\'s ticks read', async (t) => {
  for (const {what, take} of TAKERS) {
    await t.test(what, async () => {
      const context = await shared.browser.newContext();
      try {
        const game = await openGame(context, shared.server.url);
        const {page} = game;
        const atRest = await standUntilARestIsUnderWay(page);
        assert.equal(readsOf(await savedSession(page)), atRest.keyReads, 'the session was not kept as the rest began');
        const {text, reads = readsOf(text)} = await take(page);
        assert.ok(reads > atRest.keyReads, `${reads} reads taken, none of the rest's (${atRest.keyReads} before it)`);
        if (text) {
          const replayed = runHeadless(text).state;
          assert.equal(replayed.keyReads, reads);
          assert.deepEqual([replayed.floorNo, replayed.playerX, replayed.playerY, replayed.life],
            [atRest.floorNo, atRest.playerX, atRest.playerY, atRest.life], 'not the game that stood still');
        }
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
