// Sounds in the browser: the fifteen files fetched into their slots (a missing one stays silent and moves
// no other), silence until the first key (though the sounds are in and the game plays one), a sound played
// to its end holding the game, and the switch.
import assert from 'node:assert/strict';
import {gameFixture, holdKey, launchBrowser, serve, siteDir, test} from './support.mjs';

const SAMPLE_RATE = 8000;
const BACKGROUND = 0;
const TO_END = 1;

// A mono 16-bit WAV file holding a quiet tone of `seconds`.
function wavFile(seconds) {
  const samples = Math.round(seconds * SAMPLE_RATE);
  const wav = Buffer.alloc(44 + 2 * samples);
  wav.write('RIFF', 0);
  wav.writeUInt32LE(36 + 2 * samples, 4);
  wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(SAMPLE_RATE, 24);
  wav.writeUInt32LE(2 * SAMPLE_RATE, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36);
  wav.writeUInt32LE(2 * samples, 40);
  for (let i = 0; i < samples; ++i) wav.writeInt16LE(Math.round(800 * Math.sin(i / 4)), 44 + 2 * i);
  return wav;
}

// Every file but T001.wav; the new-game sound (slot 2) lasts long enough to see the game wait for it.
// No compressed copies: the page falls back to the WAVs.
const sounds = {'/SOUND/TEND.WAV': wavFile(0.2), '/SOUND/TEND.opus': null, '/SOUND/T001.wav': null};
for (let slot = 0; slot <= 13; ++slot) {
  const name = `/SOUND/T${String(slot).padStart(3, '0')}`;
  sounds[`${name}.opus`] = null;
  if (slot !== 1) sounds[`${name}.wav`] = wavFile(slot === 2 ? 2 : 0.1);
}

// The new game's sound, asked for by a demo watched, not by a key.
const NEW_GAME_DEMO = 'KRAST-DEMO 1\n0 1\n16 1\n0 1\n';

test('nothing is heard before the first key, though the sounds are in and the game plays one', async () => {
  const server = await serve(siteDir, sounds);
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0];
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(server.url);
    // The page is read through the browser's protocol alone: Playwright's own calls into the page count as
    // a user's gesture, which allows audio.
    const cdp = await browser.context.newCDPSession(page);
    const inPage = async (expression) => {
      const {result, exceptionDetails} = await cdp.send('Runtime.evaluate',
        {expression, awaitPromise: true, returnByValue: true, userGesture: false});
      assert.equal(exceptionDetails, undefined, `${expression}: ${exceptionDetails?.exception?.description}`);
      return result.value;
    };
    await inPage(`new Promise((resolve) => {
      const check = () => (window.krast && window.krast.framesShown() > 0 ? resolve() : requestAnimationFrame(check));
      check();
    })`);
    assert.equal(await inPage('window.krast.soundsLoaded()'), true);
    // Watched at its pace, the demo waits paused at its end.
    await inPage(`window.krast.playDemo(${JSON.stringify(NEW_GAME_DEMO)}, {speed: 1}), new Promise((resolve) => {
      const check = () => (window.krast.timeline()?.atEnd ? resolve() : requestAnimationFrame(check));
      check();
    })`);
    assert.ok((await inPage('window.krast.stateDump()')).sounds.includes('wait 2'),
      'the demo did not play the new game\'s sound');
    assert.equal(await inPage('navigator.userActivation.hasBeenActive'), false, 'something stood for a key');
    assert.deepEqual(await inPage('window.krast.soundsHeard()'), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

const game = gameFixture(sounds);

const heard = () => game.page.evaluate(() => window.krast.soundsHeard());
const state = () => game.page.evaluate(() => window.krast.stateDump());

test('sounds play in their slots once a key has allowed audio', async (t) => {
  await t.test('nothing is heard before the first key', async () => {
    assert.equal(await game.page.evaluate(() => window.krast.soundsLoaded()), true);
    assert.deepEqual(await heard(), []);
  });

  await t.test('the new-game sound is played to its end while the game waits', async () => {
    await game.page.keyboard.press('Control');  // a first key that is not a game key: audio may start
    await holdKey(game.page, ' ');
    await game.page.waitForFunction(() => window.krast.stateDump().sounds.includes('wait 2'));
    assert.deepEqual(await heard(), [{slot: 2, mode: TO_END}]);
    // Whichever comes first, the sound's end or the first floor: never the floor while the sound plays.
    const first = await game.page.waitForFunction(() => {
      const {floorNo} = window.krast.stateDump();
      const playing = window.krast.soundPlaying();
      return (floorNo === 1 || !playing) && {playing};
    }, null, {polling: 10, timeout: 10000});
    assert.equal((await first.jsonValue()).playing, false, 'the floor was built before the sound ended');
    await game.page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 10000});
  });

  await t.test('a missing file leaves its slot silent', async () => {
    await holdKey(game.page, 'Tab');
    await game.page.waitForFunction(() => window.krast.stateDump().sounds.includes('play 1'));
    assert.deepEqual(await heard(), [{slot: 2, mode: TO_END}]);
  });

  await t.test('switched off, nothing is heard; switched on, sounds play again', async () => {
    const toggleSound = async () => {
      await game.page.locator('.menu-title', {hasText: 'サウンド'}).click();
      await game.page.locator('#sound-item').click();
    };
    await toggleSound();
    await holdKey(game.page, ' ');
    await game.page.waitForFunction(() => window.krast.stateDump().sounds.filter((s) => s === 'play 12').length === 1);
    assert.equal((await heard()).length, 1);
    await toggleSound();
    await holdKey(game.page, ' ');
    await game.page.waitForFunction(() => window.krast.stateDump().sounds.filter((s) => s === 'play 12').length === 2);
    assert.deepEqual((await heard()).at(-1), {slot: 12, mode: BACKGROUND});
  });
});
