// Check this run: the page's verdict on a demo is the desktop's `krast --verify`, byte for byte, and Each
// floor shows the desktop's `--report -`.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fixturesDir, gameFixture, keyReadsOf, krastBinary, test} from './support.mjs';

const game = gameFixture();

test('the player\'s own game so far is checked as its recording would be', async () => {
  const {page} = game;
  const result = await page.evaluate(() => window.krast.checkRun());
  assert.ok(result.verdict, JSON.stringify(result));
  const recorded = await page.evaluate(() => window.krast.recordedDemo());
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-verdict-'));
  try {
    const file = path.join(dir, 'own.kdemo');
    writeFileSync(file, recorded);
    // What the page had read when it checked, and perhaps more since: the verdict on as many reads.
    const reads = Number(/\nkey reads: (\d+)\n/.exec(result.verdict)[1]);
    const cut = path.join(dir, 'cut.kdemo');
    execFileSync(krastBinary, ['--headless', '--play', file, '--stop-at', String(reads), '--record', cut]);
    // The reads cut so, under the page's notes (the cut's own say the desktop copied them).
    const notes = recorded.split('\n').slice(1).filter((line) => line.startsWith('#'));
    assert.ok(notes.length > 0, 'the page\'s recording has no notes');
    const [header, ...runs] = keyReadsOf(readFileSync(cut, 'utf8')).split('\n');
    writeFileSync(cut, [header, ...notes, ...runs].join('\n'));
    assert.equal(result.verdict, execFileSync(krastBinary, ['--verify', cut], {encoding: 'utf8'}));
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
  await page.locator('#share-close').click();
});

for (const name of ['play-5', 'guided-6']) {
  test(`the verdict on ${name} is the desktop's`, async () => {
    const file = path.join(fixturesDir, 'demos', `${name}.kdemo`);
    const text = readFileSync(file, 'utf8');
    const {page} = game;
    page.evaluate((demo) => { window.krast.playDemo(demo, {speed: 1}); }, text);
    await page.waitForFunction(() => window.krast.phase() === 'watching' && window.krast.timeline(), null,
      {timeout: 20000});
    await page.locator('#check-run').click();
    await page.waitForFunction(() => !document.getElementById('share-verdict').hidden, null, {timeout: 30000});
    const shown = await page.locator('#share-verdict').textContent();
    assert.equal(shown, execFileSync(krastBinary, ['--verify', file], {encoding: 'utf8'}));

    await page.locator('#share-report').click();
    await page.waitForFunction(() => document.getElementById('share-report').hidden, null, {timeout: 30000});
    assert.equal(await page.locator('#share-verdict').textContent(),
      execFileSync(krastBinary, ['--headless', '--play', file, '--report', '-'], {encoding: 'utf8'}));
    await page.locator('#share-close').click();
  });
}

