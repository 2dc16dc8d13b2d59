// Playing on a phone by touch alone: the controls beside or below the picture, a tap on the picture to
// start, the pad to walk, Turn held with a direction to turn, Attack, Item; the recording saved by a tap
// replays on the desktop to the same state.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before} from 'node:test';
import {gameWaitsForPress, launchBrowser, openGame, pointIn, runHeadless, savePageScreenshot, serve, siteDir, test,
  touchScreen} from './support.mjs';

const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};
const THUMB = 44;  // page pixels: the smallest target a thumb hits reliably
// Where on the pad a finger presses each way, and what it does to the hero's cell.
const PAD = [['left', 0.12, 0.5, -1, 0], ['right', 0.88, 0.5, 1, 0], ['up', 0.5, 0.12, 0, -1],
  ['down', 0.5, 0.88, 0, 1]];
const DIRECTION = {up: 1, down: 0};  // playerDir values

let server;
let browser;
let page;
let touch;

before(async () => {
  server = await serve(siteDir);
  browser = await launchBrowser({viewport: PORTRAIT, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  ({page} = await openGame(browser.context, server.url));
  touch = await touchScreen(page);
}, {timeout: 60000});

after(async () => {
  await browser?.close();
  await server?.close();
}, {timeout: 60000});

const state = () => page.evaluate(() => window.krast.stateDump());

async function waitForState(predicate, what, argument) {
  await page.waitForFunction(predicate, argument, {polling: 10, timeout: 10000}).catch(async () => {
    const s = await state();
    const demo = await page.evaluate(() => window.krast.recordedDemo());
    assert.fail(`timed out waiting for ${what}: hero at ${s.playerX},${s.playerY} facing ${s.playerDir}, ` +
      `keys held ${await page.evaluate(() => window.krast.keysHeld())}, last reads ` +
      demo.trim().split('\n').slice(-6).join(', '));
  });
  return state();
}

async function boxOf(selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is not shown`);
  return box;
}

async function assertControlsOnScreen(viewport) {
  const buttons = ['shift', 'space', 'tab', 'enter'].map((key) => `[data-key="${key}"]`);
  for (const selector of ['#screen', '#touch-dpad', ...buttons]) {
    const box = await boxOf(selector);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
      `${selector} is not wholly on the screen: ${JSON.stringify(box)}`);
    if (selector !== '#screen') {
      assert.ok(box.width >= THUMB && box.height >= THUMB, `${selector} is too small for a thumb`);
    }
  }
}

test('on a phone the touch controls are shown, below the picture upright and beside it on its side', async () => {
  await assertControlsOnScreen(PORTRAIT);
  const picture = await boxOf('#screen');
  assert.ok((await boxOf('#touch-dpad')).y >= picture.y + picture.height, 'the pad is not below the picture');
  await savePageScreenshot(page, 'phone-portrait.png');

  await page.setViewportSize(LANDSCAPE);
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('touch-beside'));
  await assertControlsOnScreen(LANDSCAPE);
  const wide = await boxOf('#screen');
  assert.ok((await boxOf('#touch-dpad')).x + THUMB <= wide.x, 'the pad is not left of the picture');
  assert.ok((await boxOf('[data-key="space"]')).x >= wide.x + wide.width, 'the buttons are not right of the picture');
  await savePageScreenshot(page, 'phone-landscape.png');
  await page.setViewportSize(PORTRAIT);
});

test('a game is played by taps alone and its saved demo replays on the desktop to the same state', async (t) => {
  await t.test('a tap on the picture answers "PUSH SPACE KEY"', async () => {
    await gameWaitsForPress(page);
    await touch.tap(...await pointIn(page, '#screen'));
    const started = await waitForState(() => window.krast.stateDump().floorNo === 1, 'the first floor');
    assert.equal(started.life, started.maxLife);
  });

  await t.test('a finger held on the pad walks the hero', async () => {
    const from = await state();
    const way = PAD.find(([, , , dx, dy]) => from.terrainMap[from.playerX + dx][from.playerY + dy] === 0 &&
      from.objectMap[from.playerX + dx][from.playerY + dy] === 0);
    assert.ok(way, 'the hero is walled in on every side');
    const [name, fx, fy, dx, dy] = way;
    await touch.down(...await pointIn(page, '#touch-dpad', fx, fy));
    const moved = await waitForState(([x, y]) => {
      const s = window.krast.stateDump();
      return s.playerX !== x || s.playerY !== y;
    }, `a step ${name}`, [from.playerX, from.playerY]);
    await touch.liftAll();
    // On a busy machine the look may come only after the held pad's repeat took a second step that way.
    const steps = dx !== 0 ? (moved.playerX - from.playerX) / dx : (moved.playerY - from.playerY) / dy;
    assert.ok(Number.isInteger(steps) && steps >= 1, `no step ${name}`);
    assert.deepEqual([moved.playerX, moved.playerY], [from.playerX + steps * dx, from.playerY + steps * dy]);
  });

  await t.test('Turn held, then a direction, turns the hero without a step', async () => {
    await waitForState(() => window.krast.keysHeld() === 0, 'the pad let go');
    const from = await state();
    const way = from.playerDir === DIRECTION.up ? 'down' : 'up';
    await touch.down(...await pointIn(page, '[data-key="shift"]'));
    // Turn is read (the turn then waits for a direction), then a second finger gives the direction.
    await waitForState((n) => window.krast.stateDump().keyReads > n + 2, 'Turn read', from.keyReads);
    const [, fx, fy] = PAD.find(([n]) => n === way);
    await touch.down(...await pointIn(page, '#touch-dpad', fx, fy));
    const turned = await waitForState((d) => window.krast.stateDump().playerDir === d, 'the turn', DIRECTION[way]);
    await touch.liftAll();
    assert.deepEqual([turned.playerX, turned.playerY], [from.playerX, from.playerY]);
  });

  await t.test('a tap on Attack attacks, a tap on Item picks the next item', async () => {
    const buttons = [['space', 'play 12'], ['tab', 'play 1']];
    for (const [key, sound] of buttons) {
      const count = (s) => s.sounds.filter((call) => call === sound).length;
      const before = count(await state());
      await touch.tap(...await pointIn(page, `[data-key="${key}"]`));
      await waitForState(([c, n]) => window.krast.stateDump().sounds.filter((s) => s === c).length > n,
        `the ${key} button's "${sound}"`, [sound, before]);
    }
  });

  await t.test('the recording, saved by a tap, replays on the desktop to the same state', async () => {
    await page.evaluate(() => window.krast.stopAtNextKeyRead());
    const browserState = await state();
    await touch.tap(...await pointIn(page, '#page-controls-button'));  // the page's controls wait behind it
    const [download] = await Promise.all([page.waitForEvent('download'),
      page.locator('#save-demo').scrollIntoViewIfNeeded().then(() => pointIn(page, '#save-demo'))
        .then((point) => touch.tap(...point))]);
    const recording = readFileSync(await download.path(), 'utf8');
    assert.equal(recording, await page.evaluate(() => window.krast.recordedDemo()));
    assert.ok(/\n128 \d+\n/.test(recording), 'Turn is not in the recording');
    assert.deepEqual(runHeadless(recording).state, browserState);
  });
});
