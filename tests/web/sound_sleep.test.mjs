// The page lets its audio device go after a few seconds of silence, as the desktop window does, and the
// next sound wakes it and is heard.
import assert from 'node:assert/strict';
import {gameFixture, holdKey, test} from './support.mjs';

const game = gameFixture();
const device = () => game.page.evaluate(() => window.krast.audioDevice());

test('the audio device sleeps through silence and wakes for the next sound', async (t) => {
  await t.test('after the first key and a silence, the device is let go', async () => {
    await game.page.waitForFunction(() => window.krast.soundsFetched().length >= 14, null, {timeout: 20000});
    await game.page.keyboard.press('Control');  // audio may start: no game key, no sound
    await game.page.waitForFunction(() => window.krast.audioDevice() === 'asleep', null, {timeout: 15000});
    assert.deepEqual(await game.page.evaluate(() => window.krast.soundsHeard()), []);
  });

  await t.test('the next sound wakes it and is heard', async () => {
    await holdKey(game.page, ' ');
    await game.page.waitForFunction(() => window.krast.soundsHeard().some((s) => s.slot === 2), null,
      {timeout: 10000});
    await game.page.waitForFunction(() => window.krast.audioDevice() === 'running', null, {timeout: 5000});
  });

  await t.test('once silent again, it sleeps again', async () => {
    await game.page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 10000});
    await game.page.waitForFunction(() => window.krast.audioDevice() === 'asleep', null, {timeout: 15000});
    assert.equal(await device(), 'asleep');
  });
});
