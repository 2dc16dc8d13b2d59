// Game pads on the page (a stubbed navigator.getGamepads): the window's mapping of buttons and stick, a
// game started with A, the pad in the help once connected, and the touch controls put away once it is used.
import assert from 'node:assert/strict';
import {gameWaitsForPress, openGame, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const KEY = {left: 1, right: 2, up: 4, down: 8, space: 16, enter: 32, tab: 64, shift: 128};

async function withPadPage(use) {
  const context = await shared.browser.newContext({...PHONE, serviceWorkers: 'block'});
  try {
    await context.addInitScript(() => {
      // One pad of the browser's standard layout, plugged in by the test.
      window.testPad = {id: 'Test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      window.testPads = [];
      navigator.getGamepads = () => window.testPads;
    });
    await context.addInitScript(() => localStorage.setItem('krast.settings', '{"language":"en","toldAboutHelp":true}'));
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Sets the pad's buttons pressed (by standard index) and its left stick, then waits for the page to see it.
async function padHolds(page, {buttons = [], axes = [0, 0]} = {}) {
  await page.evaluate(([pressed, stick]) => {
    window.testPad.buttons.forEach((button, index) => {
      button.pressed = pressed.includes(index);
      button.value = button.pressed ? 1 : 0;
    });
    window.testPad.axes = [...stick, 0, 0];
  }, [buttons, axes]);
  // Seen at the page's next tick or key read.
  const ticks = await page.evaluate(() => window.krast.tickCount());
  await page.waitForFunction((n) => window.krast.tickCount() > n + 1, ticks);
  return page.evaluate(() => window.krast.keysHeld());
}

test('a pad plays by the window\'s mapping, shows in the help and puts the touch controls away', async (t) => {
  await withPadPage(async (page) => {
    assert.equal(await page.locator('#touch-dpad').isVisible(), true, 'no touch controls on a phone');
    await page.evaluate(() => {
      window.testPads = [window.testPad];
      window.dispatchEvent(new Event('gamepadconnected'));  // as the browser tells of a pad it shows
    });

    await t.test('A starts the game', async () => {
      await gameWaitsForPress(page);
      const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
      assert.equal(await padHolds(page, {buttons: [0]}), KEY.space);
      await page.waitForFunction((n) => window.krast.stateDump().keyReads > n, reads);
      await padHolds(page);
      await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
      assert.match(await page.evaluate(() => window.krast.recordedDemo()), /^16 \d+$/m);
    });

    await t.test('the touch controls give way to the pad', async () => {
      assert.equal(await page.locator('#touch-dpad').isVisible(), false);
      assert.equal(await page.locator('#touch-buttons').isVisible(), false);
    });

    await t.test('buttons and stick as on the desktop', async () => {
      const cases = [
        ['d-pad left', {buttons: [14]}, KEY.left], ['d-pad right', {buttons: [15]}, KEY.right],
        ['d-pad up', {buttons: [12]}, KEY.up], ['d-pad down', {buttons: [13]}, KEY.down],
        ['B', {buttons: [1]}, KEY.enter], ['X', {buttons: [2]}, KEY.tab], ['Back', {buttons: [8]}, KEY.tab],
        ['Y', {buttons: [3]}, KEY.shift], ['LB', {buttons: [4]}, KEY.shift], ['RB', {buttons: [5]}, KEY.shift],
        ['Start', {buttons: [9]}, 0], ['the triggers', {buttons: [6, 7]}, 0], ['Guide', {buttons: [16]}, 0],
        ['stick left', {axes: [-1, 0]}, KEY.left], ['stick right and down', {axes: [0.9, 0.9]}, KEY.right | KEY.down],
        ['stick up', {axes: [0, -0.5]}, KEY.up], ['stick in its dead zone', {axes: [0.3, -0.3]}, 0],
      ];
      for (const [what, holding, keys] of cases) {
        assert.equal(await padHolds(page, holding), keys, what);
        await padHolds(page);
      }
    });

    await t.test('the help shows the pad', async () => {
      await page.evaluate(() => document.getElementById('help-button').click());
      await page.locator('#help').waitFor({state: 'visible'});
      assert.match(await page.locator('#help').getAttribute('aria-label'),
        /Pad\. D-pad, stick: Walk\. A: Attack, start\. B: Use the item\. X, Back: Next item\. Y, LB, RB: Turn in place/);
      await page.keyboard.press('Escape');
    });
  });
});

test('without a pad the help does not show one', async () => {
  await withPadPage(async (page) => {
    await page.evaluate(() => document.getElementById('help-button').click());
    await page.locator('#help').waitFor({state: 'visible'});
    assert.doesNotMatch(await page.locator('#help').getAttribute('aria-label'), /D-pad/);
  });
});

// Presses pad button `index` for `ms` milliseconds of the page's own clock, then waits until the game has
// read its keys a few times since (the press, if seen, has been read by then).
async function quickPress(page, index, ms) {
  const reads = await page.evaluate(([button, held]) => new Promise((resolve) => {
    const reads = window.krast.stateDump().keyReads;
    window.testPad.buttons[button].pressed = true;
    setTimeout(() => {
      window.testPad.buttons[button].pressed = false;
      resolve(reads);
    }, held);
  }), [index, ms]);
  await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 3, reads, {polling: 10});
}

test('quick pad presses all reach the game; the pad closes the help and starts again after Quit', async (t) => {
  await withPadPage(async (page) => {
    await page.evaluate(() => {
      window.testPads = [window.testPad];
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    await gameWaitsForPress(page);
    await padHolds(page, {buttons: [0]});
    await padHolds(page);
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});

    await t.test('twenty presses of 20 ms on the d-pad are twenty steps', async () => {
      const walks = () => page.evaluate(() => window.krast.recordedDemo().split('\n')
        .filter((line) => /^\d+ \d+$/.test(line) && (Number(line.split(' ')[0]) & 1)).length);
      const before = await walks();
      for (let press = 0; press < 20; ++press) await quickPress(page, 14, 20);
      assert.equal(await walks() - before, 20);
    });

    await t.test('a press closes the help and goes no further', async () => {
      await page.evaluate(() => document.getElementById('help-button').click());
      await page.locator('#help').waitFor({state: 'visible'});
      const recorded = await page.evaluate(() => window.krast.recordedDemo());
      await page.evaluate(() => { window.testPad.buttons[0].pressed = true; });
      await page.locator('#help').waitFor({state: 'hidden'});
      const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
      await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 3, reads, {polling: 10});
      assert.equal(await page.evaluate(() => window.krast.keysHeld()), 0, 'A held reached the game');
      await padHolds(page);
      const masks = (text) => text.split('\n').filter((line) => /^\d+ \d+$/.test(line)).map((line) => Number(line.split(' ')[0]));
      const after = masks(await page.evaluate(() => window.krast.recordedDemo())).slice(masks(recorded).length);
      assert.ok(after.every((mask) => (mask & KEY.space) === 0), 'the press that closed the help was read');
    });

    await t.test('after Quit a press starts a new game, and only that', async () => {
      await page.keyboard.press('Control+q');
      await page.waitForFunction(() => window.krast.phase() === 'stopped');
      await page.evaluate(() => { window.testPad.buttons[0].pressed = true; });
      await page.waitForFunction(() => window.krast.phase() === 'playing');
      const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
      await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 3, reads, {polling: 10});
      assert.equal(await page.evaluate(() => window.krast.stateDump().floorNo), 0, 'the press left the title');
      await padHolds(page);
    });
  });
});
