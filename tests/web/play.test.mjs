// Playing in the browser: the title on the canvas, a game started by a key, a floor, the hero walking,
// and the recording of that play replaying on the desktop to the same state and the same picture.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {canvasPixels, gameFixture, holdKey, keyReadsOf, pngPixels, runHeadless, saveScreenshot, test} from './support.mjs';

const WIDTH = 320;
const WHITE = 0xffffff;
const STEPS = [['ArrowLeft', -1, 0], ['ArrowRight', 1, 0], ['ArrowUp', 0, -1], ['ArrowDown', 0, 1]];

const game = gameFixture();

function region(pixels, left, top, width, height) {
  const out = [];
  for (let y = top; y < top + height; ++y) out.push(...pixels.slice(y * WIDTH + left, y * WIDTH + left + width));
  return out;
}

function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; ++i) count += a[i] !== b[i];
  return count;
}

async function waitForState(predicate, what) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const state = await game.page.evaluate(() => window.krast.stateDump());
    if (predicate(state)) return state;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}`);
    await game.page.waitForTimeout(20);
  }
}

// Waits until the canvas differs from `from` in more than `pixels` pixels.
async function waitForCanvasChange(from, pixels, what) {
  const deadline = Date.now() + 10000;
  while (differingPixels(await canvasPixels(game.page), from) <= pixels) {
    if (Date.now() > deadline) assert.fail(`the canvas ${what}`);
    await game.page.waitForTimeout(50);
  }
}

test('the browser plays as the desktop does, from the title screen to walking on the first floor', async (t) => {
  await t.test('the title screen is on the canvas, as the desktop draws it', async () => {
    const title = await canvasPixels(game.page);
    const desktop = await pngPixels(game.page, runHeadless('KRAST-DEMO 1\n0 1\n').png);
    assert.equal(differingPixels(title, desktop), 0, 'canvas and desktop title differ');
    // The logo (190 by 30 at 62, 62) stands out from the wall behind it.
    const logo = region(title, 62, 62, 190, 30);
    const wallBeside = region(title, 0, 62, 60, 30);
    assert.ok(new Set(logo).size > 2, 'the logo area is flat');
    assert.notDeepEqual(logo.slice(0, 60), wallBeside.slice(0, 60));
    // "PUSH SPACE KEY TO START!" in white on text row 22.
    const prompt = region(title, 56, 168, 24 * 8, 8);
    assert.ok(prompt.filter((p) => p === WHITE).length > 100, 'no white text where the prompt stands');
    await saveScreenshot(game.page, 'title.png');
  });

  await t.test('a key press starts a game on the first floor', async () => {
    const title = await canvasPixels(game.page);
    await holdKey(game.page, ' ');
    const state = await waitForState((s) => s.floorNo === 1 && s.sounds.includes('wait 2'), 'the first floor');
    assert.equal(state.life, state.maxLife);
    await waitForCanvasChange(title, 10000, 'still shows the title');
    await saveScreenshot(game.page, 'floor.png');
  });

  await t.test('an arrow key moves the hero one cell to a free cell', async () => {
    const before = await game.page.evaluate(() => window.krast.stateDump());
    const free = ([, dx, dy]) => {
      const x = before.playerX + dx;
      const y = before.playerY + dy;
      return before.terrainMap[x][y] === 0 && before.objectMap[x][y] === 0;
    };
    const step = STEPS.find(free);
    assert.ok(step, 'the hero is walled in on every side');
    const [key, dx, dy] = step;
    const canvasBefore = await canvasPixels(game.page);
    // Held until the step is taken (a busy machine may be slow to tick), and let go well before the
    // key repeats, three ticks later.
    await game.page.keyboard.down(key);
    await game.page.waitForFunction(([x, y]) => {
      const s = window.krast.stateDump();
      return s.playerX !== x || s.playerY !== y;
    }, [before.playerX, before.playerY], {polling: 10, timeout: 10000});
    await game.page.keyboard.up(key);
    const after = await game.page.evaluate(() => window.krast.stateDump());
    assert.deepEqual([after.playerX, after.playerY], [before.playerX + dx, before.playerY + dy]);
    await waitForCanvasChange(canvasBefore, 0, 'did not change');
    await saveScreenshot(game.page, 'walked.png');
  });

  await t.test('Shift, then an arrow, turns the hero without a step', async () => {
    const before = await game.page.evaluate(() => window.krast.stateDump());
    const [key, direction] = [['ArrowDown', 0], ['ArrowUp', 1]].find(([, d]) => d !== before.playerDir);
    await holdKey(game.page, 'Shift');
    // The turn polls the keys for an arrow: the arrow goes down once it has polled a few times.
    const shiftRead = await game.page.evaluate(() => window.krast.stateDump().keyReads);
    await game.page.waitForFunction((n) => window.krast.stateDump().keyReads >= n + 3, shiftRead,
      {polling: 10, timeout: 10000});
    await holdKey(game.page, key);
    const after = await waitForState((s) => s.playerDir === direction, 'the turn');
    assert.deepEqual([after.playerX, after.playerY], [before.playerX, before.playerY]);
  });

  await t.test('the recorded play, saved from the page, replays on the desktop to the same state and picture', async () => {
    await game.page.evaluate(() => window.krast.stopAtNextKeyRead());
    const browserState = await game.page.evaluate(() => window.krast.stateDump());
    const recording = await game.page.evaluate(() => window.krast.recordedDemo());
    assert.match(recording, /^KRAST-DEMO 1\n/);
    const lines = keyReadsOf(recording).trim().split('\n').slice(1).map((line) => line.split(' ').map(Number));
    for (let i = 1; i < lines.length; ++i) assert.notEqual(lines[i][0], lines[i - 1][0], 'two adjacent runs of one mask');
    assert.equal(lines.reduce((sum, [, count]) => sum + count, 0), browserState.keyReads);

    const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.locator('#save-demo').click()]);
    assert.match(download.suggestedFilename(), /^krast-\d{8}-\d{6}\.kdemo$/);
    assert.equal(readFileSync(await download.path(), 'utf8'), recording);

    const desktop = runHeadless(recording);
    assert.deepEqual(browserState, desktop.state);
    assert.equal(differingPixels(await canvasPixels(game.page), await pngPixels(game.page, desktop.png)), 0);
  });

});
