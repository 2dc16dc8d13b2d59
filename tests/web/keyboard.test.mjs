// The page by keyboard alone: the game has the keys from the start, Esc leads to the page's controls, where
// Tab, Enter and Space work as on any page; a click gives the keys back; a key starts again after Ctrl+Q.
import assert from 'node:assert/strict';
import {gameFixture, holdKey, test} from './support.mjs';

const game = gameFixture();

const focused = () => game.page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
const reads = () => game.page.evaluate(() => window.krast.stateDump().keyReads);
// Whether the game reads the keys again after `n` reads, within ten seconds however slowly it ticks.
const waitForReads = (n) => game.page.waitForFunction((n) => window.krast.stateDump().keyReads > n, n,
  {polling: 10, timeout: 10000}).then(() => true, () => false);

// Presses Tab until the control `id` has the focus (forward from the focus now, not past the picture,
// which keeps Tab for the game); the game must hear none of it.
async function tabTo(id) {
  for (let i = 0; i < 20 && await focused() !== id; ++i) {
    await game.page.keyboard.down('Tab');
    assert.equal(await game.page.evaluate(() => window.krast.keysHeld()), 0, 'Tab reached the game');
    await game.page.keyboard.up('Tab');
  }
  assert.equal(await focused(), id, `Tab never reached #${id}`);
}

test('the game has the keys when the page has loaded', async () => {
  assert.equal(await focused(), 'screen');
  await holdKey(game.page, ' ');
  await game.page.waitForFunction(() => window.krast.stateDump().floorNo === 1);
});

test('Esc leads from the game to the page\'s controls, where Tab, Enter and Space work them', async (t) => {
  await game.page.keyboard.press('Escape');
  assert.equal(await focused(), 'fullscreen');

  await t.test('Enter on "Save demo" saves the game played so far', async () => {
    await tabTo('save-demo');
    const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.keyboard.press('Enter')]);
    assert.match(download.suggestedFilename(), /\.kdemo$/);
    assert.equal(await focused(), 'save-demo', 'the focus left the button');
  });

  await t.test('Enter on "Watch demo…" opens the file chooser', async () => {
    // Asked for early: the browser must be told to hand file choosers over before one opens.
    const chooserShown = game.page.waitForEvent('filechooser');
    await tabTo('watch-demo');
    await game.page.keyboard.press('Enter');
    assert.equal((await chooserShown).isMultiple(), false);
  });

  await t.test('Space on "Whole-number scale" switches it', async () => {
    await tabTo('sharp-scaling');
    const before = await game.page.locator('#sharp-scaling').isChecked();
    const readsBefore = await reads();
    const recordedBefore = (await game.page.evaluate(() => window.krast.recordedDemo())).trim().split('\n').length;
    await game.page.keyboard.press(' ');
    assert.equal(await game.page.locator('#sharp-scaling').isChecked(), !before);
    await game.page.keyboard.press(' ');
    assert.equal(await game.page.locator('#sharp-scaling').isChecked(), before);
    // The game goes on reading the keys meanwhile; once it has read them since the presses, its
    // recording shows whether Space or Tab reached it.
    const readsAfter = await reads();
    assert.ok(await waitForReads(Math.max(readsBefore, readsAfter)), 'the game stopped meanwhile');
    const recording = (await game.page.evaluate(() => window.krast.recordedDemo())).trim().split('\n');
    const since = recording.slice(recordedBefore).map((line) => Number(line.split(' ')[0]));
    assert.deepEqual(since.filter((mask) => mask !== 0), [], 'Space or Tab reached the game');
  });

  await t.test('a click on the picture gives the keys back to the game', async () => {
    await game.page.locator('#screen').click();
    assert.equal(await focused(), 'screen');
    await game.page.keyboard.down('Tab');
    assert.equal(await game.page.evaluate(() => window.krast.keysHeld()), 64, 'Tab did not reach the game');
    await game.page.keyboard.up('Tab');
  });

  await t.test('a page button clicked with the mouse gives the keys back to the game', async () => {
    await Promise.all([game.page.waitForEvent('download'), game.page.locator('#save-demo').click()]);
    assert.equal(await focused(), 'screen');
  });
});

test('after Ctrl+Q, a key starts a new game', async (t) => {
  for (const key of [' ', 'x', 'ArrowLeft']) {
    await t.test(`the key ${JSON.stringify(key)}`, async () => {
      await game.page.keyboard.press('Control+q');
      await game.page.locator('#restart').waitFor({state: 'visible'});
      assert.equal(await game.page.evaluate(() => window.krast.isRunning()), false);
      await game.page.keyboard.press(key);
      await game.page.waitForFunction(() => window.krast.isRunning() && window.krast.stateDump().keyReads > 0);
      assert.equal(await game.page.locator('#restart').isVisible(), false);
      const fresh = await game.page.evaluate(() => window.krast.stateDump());
      assert.equal(fresh.floorNo, 0, 'the new game is not at the title');
    });
  }
});
