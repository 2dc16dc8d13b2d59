// Rewind on the page, which is undo: the game played so far is watched from five seconds back, paused, with
// the timeline; taken over, the game goes on from there and the session kept is that line of play; left
// before a take-over, the session kept is still the whole game.
import assert from 'node:assert/strict';
import {holdKey, openGame, runHeadless, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const READS_PER_JUMP = 91;  // a rewind starts this many key reads back
const JUMP_TICKS = 91;  // the timeline's jumps: five seconds of game time

// Where the timeline's jump back from read `from` of the game `masks` lands: the first read at least
// JUMP_TICKS before, by the ticks a straight replay on the desktop counts (ticks never fall as reads go on).
function jumpedBack(masks, from) {
  const ticksAt = (read) => runHeadless(demoOf(masks.slice(0, read))).state.waitFrames;
  const wanted = ticksAt(from) - JUMP_TICKS;
  let [low, high] = [0, from];
  while (low < high) {
    const middle = Math.floor((low + high) / 2);
    if (ticksAt(middle) >= wanted) high = middle;
    else low = middle + 1;
  }
  return low;
}

const dump = (page) => page.evaluate(() => window.krast.stateDump());
const timeline = (page) => page.evaluate(() => window.krast.timeline());
const savedSession = (page) => page.evaluate(() => window.krast.savedSession());

// Every key mask of demo text, read by read.
function masksOf(text) {
  return text.split('\n').slice(1).filter((line) => line.trim() && !line.startsWith('#'))
    .flatMap((line) => {
      const [mask, count] = line.split(' ').map(Number);
      return Array(count).fill(mask);
    });
}

// Demo text of the key masks `masks`.
function demoOf(masks) {
  const lines = ['KRAST-DEMO 1'];
  for (let i = 0; i < masks.length;) {
    let count = 1;
    while (i + count < masks.length && masks[i + count] === masks[i]) ++count;
    lines.push(`${masks[i]} ${count}`);
    i += count;
  }
  return `${lines.join('\n')}\n`;
}

async function walk(page) {
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft']) await holdKey(page, key);
}

// Waits until the rewound game stands paused at read `read`, the quick replay up to there done.
async function pausedAt(page, read) {
  await page.waitForFunction((r) => {
    const t = window.krast.timeline();
    return window.krast.phase() === 'watching' && t && t.paused && !t.seeking && t.position === r &&
      window.krast.stateDump().keyReads === r;
  }, read, {timeout: 30000, polling: 20});
}

test('Rewind watches the game from five seconds back, paused; a reload keeps the whole game, a take-over ' +
  'undoes the rest', async (t) => {
  const context = await shared.browser.newContext();
  try {
    const game = await openGame(context, shared.server.url);
    const {page} = game;
    assert.equal(await page.locator('#rewind').isDisabled(), false, 'Rewind is not offered while playing');

    await holdKey(page, ' ');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
    while ((await dump(page)).keyReads < 300) await walk(page);

    let whole;
    await t.test('F6 stands paused five seconds back, with the timeline, in a straight replay\'s state',
      async () => {
        await page.locator('#screen').focus();
        await page.keyboard.press('F6');
        await page.waitForFunction(() => window.krast.timeline() !== null);
        whole = await savedSession(page);
        assert.ok(whole, 'the game was not kept before it was rewound');
        const length = masksOf(whole).length;
        assert.equal((await timeline(page)).length, length, 'the game watched is not the whole game kept');
        await pausedAt(page, length - READS_PER_JUMP);
        assert.equal(await page.locator('#demo-bar').isVisible(), true, 'no timeline');
        assert.equal(await page.locator('#rewind').isDisabled(), true, 'Rewind offered while watching');
        assert.equal(await page.evaluate(() => window.krast.keysHeld()), 0, 'F6 reached the game');
        const ticks = await page.evaluate(() => window.krast.tickCount());
        await page.waitForFunction((n) => window.krast.tickCount() > n + 5, ticks);
        assert.equal((await dump(page)).keyReads, length - READS_PER_JUMP, 'the rewound game did not stay paused');
        assert.deepEqual(await dump(page),
          runHeadless(demoOf(masksOf(whole).slice(0, length - READS_PER_JUMP))).state);
        assert.equal(await savedSession(page), whole, 'watching replaced the session kept');
      });

    await t.test('a reload before a take-over continues the whole game', async () => {
      await page.reload();
      await page.waitForFunction(() => window.krast && window.krast.phase() === 'playing', null, {timeout: 20000});
      assert.equal(await savedSession(page), whole);
      await page.locator('#continue').click();
      await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
      assert.deepEqual(await page.evaluate(() => window.krast.handOverState()), runHeadless(whole).state);
    });

    await t.test('taken over after a jump back, the game goes on from there and is the session kept', async () => {
      await walk(page);
      const before = await page.evaluate(() => window.krast.recordedDemo());
      await page.locator('#rewind').click();
      await page.waitForFunction(() => window.krast.timeline() !== null);
      const length = (await timeline(page)).length;
      assert.ok(length >= masksOf(before).length, 'the game watched is shorter than the game played');
      await pausedAt(page, length - READS_PER_JUMP);
      await page.keyboard.press('F6');  // while watching: the timeline's jump back
      const from = jumpedBack(masksOf(await savedSession(page)), length - READS_PER_JUMP);
      await pausedAt(page, from);
      const original = masksOf(await savedSession(page));
      assert.equal(original.length, length);
      await page.keyboard.press('t');
      await page.waitForFunction(() => window.krast.phase() === 'playing');
      assert.equal(await timeline(page), null);
      assert.equal(await page.locator('#rewind').isDisabled(), false, 'Rewind not offered after the take-over');

      for (const key of ['ArrowRight', 'ArrowDown', ' ', 'ArrowLeft']) {
        const reads = (await dump(page)).keyReads;
        await page.keyboard.down(key);
        await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 2, reads, {polling: 10});
        await page.keyboard.up(key);
      }
      await page.evaluate(() => window.krast.stopAtNextKeyRead());
      const recording = await page.evaluate(() => window.krast.recordedDemo());
      const played = masksOf(recording);
      assert.deepEqual(played.slice(0, from), original.slice(0, from), 'the game up to the take-over changed');
      assert.ok(played.slice(from).some((mask) => mask !== 0), 'the player\'s keys are not in the recording');
      assert.deepEqual(runHeadless(recording).state, await dump(page));
      assert.deepEqual(masksOf(await savedSession(page)), played, 'the session kept is not the game played on');
    });
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
