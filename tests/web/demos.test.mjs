// Demos in the browser: a demo watched on the page ends in the state and picture the desktop's headless
// run reaches, whatever the page's settings; a broken demo file is refused with its name and line and
// leaves the game alone.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {canvasPixels, fixturesDir, gameFixture, keyReadsOf, pngPixels, runHeadless, test} from './support.mjs';

const game = gameFixture();

const demoText = (name) => readFileSync(path.join(fixturesDir, 'demos', `${name}.kdemo`), 'utf8');

async function expectSameAsDesktop(text, options = []) {
  const desktop = runHeadless(text, options);
  assert.deepEqual(await game.page.evaluate(() => window.krast.stateDump()), desktop.state);
  const canvas = await canvasPixels(game.page);
  const picture = await pngPixels(game.page, desktop.png);
  assert.ok(canvas.every((p, i) => p === picture[i]), 'the last picture differs from the desktop one');
}

for (const name of ['mash-2', 'play-5', 'guided-6']) {
  test(`demo ${name} played fast in the browser reaches the desktop's state`, async () => {
    const text = demoText(name);
    const result = await game.page.evaluate((t) => window.krast.playDemo(t, {fast: true}), text);
    assert.deepEqual(result, {error: null});
    assert.equal(await game.page.evaluate(() => window.krast.isRunning()), false);
    await expectSameAsDesktop(text);
    // Watching a demo records it again, read for read.
    assert.equal(keyReadsOf(await game.page.evaluate(() => window.krast.recordedDemo())), runsOf(text));
  });
}

// Every setting of the page away from its default, each value in one of them at least: none changes a
// key read, a draw or a tick, and the pictures are the desktop's in the same language.
const SETTING_POSITIONS = [
  {language: 'en', volume: 25, sound: false, size: 'small', scaling: 'stretched', touchControls: 'on',
    keys: {left: ['A'], right: ['D'], up: ['W'], down: ['S'], space: ['Keypad 0', 'Space'], enter: ['Return'],
      tab: ['Q'], shift: ['Right Shift']}},
  {language: 'ja', volume: 50, sound: true, size: 'large', scaling: 'sharp', touchControls: 'off',
    keys: {left: ['Keypad 4'], right: ['Keypad 6'], up: ['Keypad 8'], down: ['Keypad 2'], space: ['Space'],
      enter: ['Keypad Enter', 'Return'], tab: ['Tab', 'E'], shift: ['Left Shift']}},
  {language: 'en', volume: 75, sound: false, size: 'fit', scaling: 'stretched', touchControls: 'auto', keys: null},
];

for (const [n, settings] of SETTING_POSITIONS.entries()) {
  test(`the demos reach the desktop's state with the settings changed (${n + 1} of ${SETTING_POSITIONS.length})`,
    async (t) => {
      await game.page.evaluate((stored) => localStorage.setItem('krast.settings', stored), JSON.stringify(settings));
      await game.page.reload();
      await game.page.waitForFunction(() => window.krast && window.krast.keyBindings() !== null);
      const inUse = await game.page.evaluate(() => ({
        keys: window.krast.keyBindings(),
        volume: window.krast.soundVolume(),
        language: document.getElementById('language').value,
      }));
      if (settings.keys) assert.deepEqual(inUse.keys, settings.keys, 'the stored keys were not taken');
      assert.deepEqual([inUse.volume, inUse.language], [settings.volume / 100, settings.language]);
      for (const name of ['mash-2', 'play-5', 'guided-6']) {
        await t.test(name, async () => {
          const text = demoText(name);
          assert.deepEqual(await game.page.evaluate((d) => window.krast.playDemo(d, {fast: true}), text),
            {error: null});
          await expectSameAsDesktop(text, ['--language', settings.language]);
        });
      }
      await game.page.evaluate(() => localStorage.removeItem('krast.settings'));
      await game.page.reload();
      await game.page.waitForFunction(() => window.krast && window.krast.framesShown() > 0);
    });
}

// The demo's runs as a recording writes them: header, then one line per run, equal neighbours merged.
function runsOf(text) {
  const runs = [];
  for (const line of text.split('\n').slice(1)) {
    const fields = line.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean).map(Number);
    if (fields.length !== 2) continue;
    if (runs.length && runs.at(-1)[0] === fields[0]) runs.at(-1)[1] += fields[1];
    else runs.push(fields);
  }
  return `KRAST-DEMO 1\n${runs.map(([mask, count]) => `${mask} ${count}\n`).join('')}`;
}

test('a demo started while another starts replaces it, and only the second plays out', async () => {
  const [first, second] = [demoText('play-5'), demoText('mash-2')];
  const results = await game.page.evaluate(([a, b]) => Promise.all([
    window.krast.playDemo(a, {fast: false}),
    window.krast.playDemo(b, {fast: true}),
  ]), [first, second]);
  assert.deepEqual(results, [{error: null}, {error: null}]);
  await expectSameAsDesktop(second);
});

test('a broken demo file is refused with its name and line, and the game goes on', async (t) => {
  await game.page.evaluate(() => document.getElementById('restart').click());  // a live game, whatever ran before
  await game.page.waitForFunction(() => window.krast.isRunning());
  const cases = [
    {name: 'header.kdemo', bytes: Buffer.from('KRAST-DEMO 2\n0 1\n'), message: /^header\.kdemo: line 1: /},
    {name: 'accent.kdemo', bytes: Buffer.from([...Buffer.from('KRAST-DEMO 1\n0 1\n1 '), 0xe9, 0x0a]),
      message: /^accent\.kdemo: line 3: not ASCII text \(byte 233\)$/},
    {name: 'zero.kdemo', bytes: Buffer.from('KRAST-DEMO 1\n# a comment\n\n16 0\n'), message: /^zero\.kdemo: line 4: /},
  ];
  for (const {name, bytes, message} of cases) {
    await t.test(name, async () => {
      const before = await game.page.evaluate(() => window.krast.stateDump().keyReads);
      await game.page.locator('#open-demo').setInputFiles({name, mimeType: 'text/plain', buffer: bytes});
      await game.page.waitForFunction((n) => document.getElementById('status').textContent.startsWith(n), name);
      assert.match(await game.page.locator('#status').textContent(), message);
      assert.equal(await game.page.evaluate(() => window.krast.isRunning()), true);
      const goesOn = await game.page.waitForFunction((n) => window.krast.stateDump().keyReads > n, before,
        {polling: 10, timeout: 10000}).then(() => true, () => false);
      assert.ok(goesOn, 'the live game stopped');
    });
  }
});

test('a demo file dropped on the page is watched to its end', async () => {
  const text = demoText('mash-2');
  await game.page.locator('#demo-speed').selectOption('end');
  await game.page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], 'mash-2.kdemo', {type: 'text/plain'}));
    document.querySelector('main').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  }, text);
  await game.page.waitForFunction(() => /終わりました/.test(document.getElementById('status').textContent), null,
    {timeout: 60000});
  // It waits at its end, paused, with the timeline (nothing stopped).
  assert.equal(await game.page.evaluate(() => window.krast.timeline()?.atEnd), true);
  assert.equal(await game.page.locator('#stopped').isVisible(), false);
  await expectSameAsDesktop(text);
});
