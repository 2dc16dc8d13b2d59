// The notes the page's demos start with, as the desktop's do: which program wrote them ("krast VERSION,
// page") and, for a game that goes on from a demo (a take-over, a rewind taken over, a continue), which
// demo and at which read. Comment lines: the desktop replays and checks such a demo as any other.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {
  fixturesDir, gameWaitsForPress, keyReadsOf, krastBinary, openGame, repoRoot, runHeadless, siteAndChromium, test,
} from './support.mjs';

const shared = siteAndChromium();
const version = readFileSync(path.join(repoRoot, 'CMakeLists.txt'), 'utf8').match(/project\(krast VERSION ([\d.]+)/)[1];
const WRITTEN_BY = `# krast ${version}, page`;
const fixture = (name) => readFileSync(path.join(fixturesDir, 'demos', `${name}.kdemo`), 'utf8');
const recorded = (page) => page.evaluate(() => window.krast.recordedDemo());
const notesOf = (text) => text.split('\n').slice(1).filter((line) => line.startsWith('#'));
// The masks of the first `reads` key reads.
function masksOf(text, reads) {
  const masks = [];
  for (const line of keyReadsOf(text).split('\n').slice(1).filter(Boolean)) {
    const [mask, count] = line.split(/\s+/).map(Number);
    for (let i = 0; i < count && masks.length < reads; ++i) masks.push(mask);
  }
  return masks;
}
const readsIn = (text) => keyReadsOf(text).split('\n').slice(1).filter(Boolean)
  .reduce((sum, line) => sum + Number(line.split(' ')[1]), 0);

async function withPage(seed, use) {
  const context = await shared.browser.newContext({serviceWorkers: 'block', acceptDownloads: true});
  try {
    await context.addInitScript((session) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('krast.settings', JSON.stringify({language: 'en', toldAboutHelp: true}));
      if (session) localStorage.setItem('krast.session', session);
    }, seed);
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

// What `krast --verify` says of demo text: its notes are in the block.
function verdictOf(text) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-notes-'));
  try {
    writeFileSync(path.join(dir, 'run.kdemo'), text);
    return execFileSync(krastBinary, ['--verify', path.join(dir, 'run.kdemo')], {encoding: 'utf8'});
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// Plays a few reads of the player's own keys.
async function play(page) {
  for (const key of ['ArrowRight', 'ArrowDown']) {
    const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
    await page.keyboard.down(key);
    await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 2, reads, {polling: 10});
    await page.keyboard.up(key);
  }
}

test('a game played on the page is written as the page\'s, in the recording, Save demo, Share and the session',
  async (t) => {
    await withPage(null, async (page) => {
      await gameWaitsForPress(page);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
      await play(page);
      await page.evaluate(() => window.krast.stopAtNextKeyRead());
      const text = await recorded(page);
      await t.test('the recording starts with the note, and the desktop replays it to the same state', async () => {
        assert.ok(text.startsWith(`KRAST-DEMO 1\n${WRITTEN_BY}\n`), text.slice(0, 80));
        assert.deepEqual(notesOf(text), [WRITTEN_BY]);
        assert.deepEqual(runHeadless(text).state, await page.evaluate(() => window.krast.stateDump()));
        assert.match(verdictOf(text), new RegExp(`\nnotes:\n  ${WRITTEN_BY}\n`));
      });
      await t.test('Save demo writes it so', async () => {
        const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-demo').click()]);
        assert.equal(readFileSync(await download.path(), 'utf8'), text);
      });
      await t.test('the session kept is it, notes and all', async () => {
        await page.waitForFunction((whole) => window.krast.savedSession().then((kept) => kept === whole), text,
          {timeout: 20000, polling: 100});
      });
      await t.test('Share\'s link holds it', async () => {
        const {link} = await page.evaluate(() => window.krast.shareDemo());
        const packed = Buffer.from(link.split('#demo=')[1], 'base64url');
        const {inflateRawSync} = await import('node:zlib');
        assert.equal(inflateRawSync(packed).toString('utf8'), text);
      });
    });
  });

test('a demo taken over, a rewind taken over and a continue say what they go on from and at which read',
  async (t) => {
    await t.test('a demo file taken over', () => withPage(null, async (page) => {
      const demo = fixture('guided-6');
      await page.locator('#open-demo').setInputFiles({name: 'mine.kdemo', mimeType: 'text/plain',
        buffer: Buffer.from(demo)});
      await page.waitForFunction(() => (window.krast.timeline()?.position ?? 0) > 200, null, {timeout: 20000});
      await page.evaluate(() => window.krast.setDemoPaused(true));
      await page.waitForFunction(() => window.krast.timeline()?.paused);
      const at = (await page.evaluate(() => window.krast.timeline())).position;
      await page.keyboard.press('t');
      await page.waitForFunction(() => window.krast.phase() === 'playing');
      await play(page);
      await page.evaluate(() => window.krast.stopAtNextKeyRead());
      const text = await recorded(page);
      assert.deepEqual(notesOf(text), [WRITTEN_BY, `# goes on from mine.kdemo at key read ${at}`]);
      // The reads up to the take-over are the demo's, read for read.
      assert.deepEqual(masksOf(text, at), masksOf(demo, at));
      assert.deepEqual(runHeadless(text).state, await page.evaluate(() => window.krast.stateDump()));
    }));

    await t.test('a rewind taken over', () => withPage(null, async (page) => {
      await gameWaitsForPress(page);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
      await play(page);
      await page.locator('#rewind').click();
      await page.waitForFunction(() => window.krast.timeline()?.paused === true);
      const at = (await page.evaluate(() => window.krast.timeline())).position;
      await page.keyboard.press('t');
      await page.waitForFunction(() => window.krast.phase() === 'playing');
      await page.evaluate(() => window.krast.stopAtNextKeyRead());
      assert.deepEqual(notesOf(await recorded(page)), [WRITTEN_BY, `# goes on from the game rewound at key read ${at}`]);
    }));

    await t.test('the session continued', () => withPage(fixture('guided-6'), async (page) => {
      const session = fixture('guided-6');
      await page.waitForFunction(() => !document.getElementById('continue').disabled, null, {timeout: 20000});
      await page.locator('#continue').click();
      await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
      await play(page);
      await page.evaluate(() => window.krast.stopAtNextKeyRead());
      const text = await recorded(page);
      assert.deepEqual(notesOf(text), [WRITTEN_BY, `# goes on from the session at key read ${readsIn(session)}`]);
      assert.deepEqual(runHeadless(text).state, await page.evaluate(() => window.krast.stateDump()));
    }));
  });
