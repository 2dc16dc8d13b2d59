// Quick taps on a phone: a tap on the pad shorter than a player notices still turns the hero, upright and
// on its side, and the controls show that they are pressed.
import assert from 'node:assert/strict';
import {gameWaitsForPress, openGame, pointIn, siteAndChromium, test, touchScreen} from './support.mjs';

const shared = siteAndChromium();

const TAP_MS = 60;  // how long a quick tap holds the pad
const TAPS = 10;
// Where on the pad a finger presses each way, the step it asks for and the facing it gives (playerDir).
const PAD = [['left', 0.12, 0.5, -1, 0, 2], ['right', 0.88, 0.5, 1, 0, 3], ['up', 0.5, 0.12, 0, -1, 1],
  ['down', 0.5, 0.88, 0, 1, 0]];
const PHONE = {deviceScaleFactor: 3, hasTouch: true, isMobile: true};

async function withPhone(viewport, use) {
  const context = await shared.browser.newContext({...PHONE, viewport});
  try {
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page, await touchScreen(page));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

const state = (page) => page.evaluate(() => window.krast.stateDump());
const waitFor = (page, predicate, argument) =>
  page.waitForFunction(predicate, argument, {polling: 5, timeout: 20000});

// A way the hero does not face now whose cell either blocks (a wall or a monster: the tap only turns) or
// is plain ground (a step, nothing picked up).
function wayToTap(s) {
  const ways = PAD.filter(([, , , , , dir]) => dir !== s.playerDir);
  const blocked = ([, , , dx, dy]) => s.objectMap[s.playerX + dx][s.playerY + dy] !== 0;
  const plain = ([, , , dx, dy]) => !blocked([, , , dx, dy]) && s.terrainMap[s.playerX + dx][s.playerY + dy] === 0;
  return ways.find(blocked) || ways.find(plain);
}

// Taps the pad TAPS times, each a way the hero does not face, and counts the taps that turned him. After
// each lift it waits for the game, not the clock: for the tap to be let go once read, then for the turn's
// end (the game's next key read).
async function quickTaps(page, touch) {
  await gameWaitsForPress(page);
  await touch.tap(...await pointIn(page, '#screen'));  // "PUSH SPACE KEY"
  await waitFor(page, () => window.krast.stateDump().floorNo === 1 && window.krast.keysHeld() === 0);
  let turned = 0;
  const missed = [];
  for (let i = 0; i < TAPS; ++i) {
    const before = await state(page);
    const way = wayToTap(before);
    assert.ok(way, `tap ${i + 1}: no way to tap that neither faces nor picks something up`);
    const [name, fx, fy, , , dir] = way;
    await touch.down(...await pointIn(page, '#touch-dpad', fx, fy));
    const pressed = await page.locator(`#touch-dpad .arrow.${name}`).evaluate((e) => e.classList.contains('pressed'));
    assert.ok(pressed, `tap ${i + 1}: the pad's ${name} arrow does not look pressed`);
    await page.waitForTimeout(TAP_MS);
    await touch.liftAll();
    const handle = await waitFor(page, (reads) => window.krast.keysHeld() === 0 &&
      window.krast.stateDump().keyReads > reads && window.krast.stateDump().keyReads, before.keyReads);
    await waitFor(page, (reads) => window.krast.stateDump().keyReads > reads, await handle.jsonValue());
    const after = await state(page);
    if (after.playerDir === dir) ++turned;
    else missed.push(`${name} (facing ${after.playerDir})`);
    assert.equal(await page.locator('#touch-dpad .arrow.pressed').count(), 0, 'an arrow still looks pressed');
  }
  return {turned, missed};
}

test('a quick tap on the pad turns the hero every time, on a phone upright and on its side', async () => {
  for (const viewport of [{width: 390, height: 844}, {width: 844, height: 390}]) {
    await withPhone(viewport, async (page, touch) => {
      const {turned, missed} = await quickTaps(page, touch);
      console.log(`${viewport.width}×${viewport.height}: ${turned}/${TAPS} quick taps turned the hero`);
      assert.equal(turned, TAPS, `${viewport.width}×${viewport.height}: taps that did not turn: ${missed.join(', ')}`);
    });
  }
});

test('a button held or tapped looks pressed until the game has read it', async () => {
  await withPhone({width: 390, height: 844}, async (page, touch) => {
    const looksPressed = () => page.locator('[data-key="tab"]').evaluate((e) => e.classList.contains('pressed'));
    await touch.down(...await pointIn(page, '[data-key="tab"]'));
    assert.ok(await looksPressed(), 'Item does not look pressed while held');
    await touch.liftAll();
    await waitFor(page, () => window.krast.keysHeld() === 0);
    assert.ok(!await looksPressed(), 'Item still looks pressed once read and let go');
  });
});
