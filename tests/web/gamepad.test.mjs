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
