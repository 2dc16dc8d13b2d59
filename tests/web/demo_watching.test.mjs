// Watching a demo: at 1×, 2×, 4× and 8× the game takes that many ticks for each of the page's, "to the end"
// runs it out; a pause holds it; the timeline shows the game time done of all, and the key reads beside it.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {firstReads, fixturesDir, gameFixture, runHeadless, test} from './support.mjs';

const game = gameFixture();
const demo = readFileSync(path.join(fixturesDir, 'demos', 'guided-6.kdemo'), 'utf8');
const DEMO_READS = 60000;
const DEMO_TICKS = 59210;  // its reference dump's waitFrames
const JUMP_TICKS = 91;  // five seconds of game time

// Game time as the bar shows it: m:ss.
const clock = (ticks) => {
  const seconds = Math.floor((ticks * 55) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
};

// The ticks a straight replay on the desktop counts before read `read` of the demo.
function ticksAt(read) {
  return runHeadless(firstReads(demo, read)).state.waitFrames;
}
const WINDOW_TICKS = 30;

// Game frames per page tick over the next WINDOW_TICKS ticks of the page.
async function framesPerTick() {
  const sample = () => game.page.evaluate(() => ({ticks: window.krast.tickCount(),
    frames: window.krast.stateDump().waitFrames}));
  const from = await sample();
  await game.page.waitForFunction((t) => window.krast.tickCount() >= t, from.ticks + WINDOW_TICKS, {timeout: 20000});
  const to = await sample();
  return (to.frames - from.frames) / (to.ticks - from.ticks);
}

async function watch(speed) {
  await game.page.locator('#demo-speed').selectOption(String(speed));
  await game.page.evaluate((text) => { window.watching = window.krast.playDemo(text); }, demo);
  // Past the title screen, where a demo waits on key reads rather than frames.
  await game.page.waitForFunction(() => window.krast.stateDump().floorNo >= 1, null, {timeout: 20000});
}

test('each speed runs the game that many ticks for each tick of the page', async () => {
  const rates = [];
  for (const speed of [1, 2, 4, 8]) {
    await watch(speed);
    const rate = await framesPerTick();
    // Key reads that poll without a frame also take a tick's share, so a little below the speed.
    assert.ok(rate > 0.6 * speed && rate <= speed + 0.01, `at ${speed}×: ${rate} frames a tick`);
    rates.push(rate);
  }
  assert.deepEqual([...rates].sort((a, b) => a - b), rates, `the speeds are not in order: ${rates}`);
});

test('the speed may change while a demo plays, and "to the end" runs it out to wait paused there', async () => {
  await watch(1);
  assert.match(await game.page.locator('#status').textContent(), /1×/);
  await game.page.locator('#demo-speed').selectOption('end');
  await game.page.waitForFunction(() => /回のキー読み取りで終わりました/.test(document.getElementById('status').textContent), null,
    {timeout: 20000});
  assert.equal(await game.page.evaluate(() => window.krast.stateDump().keyReads), DEMO_READS);
  assert.match(await game.page.locator('#status').textContent(), /60,000 回のキー読み取りで終わりました/);
  assert.equal(await game.page.locator('#demo-bar').isVisible(), true, 'the timeline stays at the end');
  assert.equal(await game.page.locator('#demo-pause').getAttribute('aria-pressed'), 'true');
  assert.equal(await game.page.locator('#demo-step').isDisabled(), true, 'nothing to step to');
  // Back five seconds of game time from the end: watched again up to the first read that far, still paused.
  await game.page.locator('#demo-back').click();
  await game.page.waitForFunction(() => {
    const t = window.krast.timeline();
    return !t.seeking && t.position < 60000 && window.krast.stateDump().keyReads === t.position;
  }, null, {timeout: 20000});
  const back = await game.page.evaluate(() => window.krast.stateDump());
  assert.ok(back.waitFrames >= DEMO_TICKS - JUMP_TICKS, `read ${back.keyReads}: ${back.waitFrames} ticks`);
  assert.ok(ticksAt(back.keyReads - 1) < DEMO_TICKS - JUMP_TICKS, `read ${back.keyReads} is not the first that far`);
  assert.equal(await game.page.locator('#demo-pause').getAttribute('aria-pressed'), 'true');
});

test('a paused demo reads no key until it goes on; the timeline shows the time done of all', async () => {
  await watch(2);
  await game.page.locator('#demo-pause').click();
  assert.equal(await game.page.locator('#demo-pause').getAttribute('aria-pressed'), 'true');
  assert.match(await game.page.locator('#status').textContent(), /一時停止中/);
  const held = await game.page.evaluate(() => window.krast.stateDump().keyReads);
  const ticks = await game.page.evaluate(() => window.krast.tickCount());
  await game.page.waitForFunction((t) => window.krast.tickCount() >= t + 10, ticks);
  assert.equal(await game.page.evaluate(() => window.krast.stateDump().keyReads), held, 'the paused demo went on');

  const progress = await game.page.evaluate(() => ({
    value: Number(document.getElementById('demo-seek').value),
    max: Number(document.getElementById('demo-seek').max),
    text: document.getElementById('demo-reads').textContent,
    reads: document.getElementById('demo-reads').title,
  }));
  const percent = Math.floor((100 * held) / DEMO_READS);
  const heldTicks = await game.page.evaluate(() => window.krast.stateDump().waitFrames);
  assert.deepEqual(progress, {value: held, max: DEMO_READS, text: `${clock(heldTicks)} / ${clock(DEMO_TICKS)}`,
    reads: `${held.toLocaleString('en')} / ${DEMO_READS.toLocaleString('en')} キー読み取り (${percent}%)`});

  await game.page.locator('#demo-pause').click();
  assert.equal(await game.page.locator('#demo-pause').getAttribute('aria-pressed'), 'false');
  await game.page.waitForFunction((n) => window.krast.stateDump().keyReads > n, held);
});
