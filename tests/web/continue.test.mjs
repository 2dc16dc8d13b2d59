// Continue where you left off on the page: every game played is kept in the browser's storage as a demo;
// Continue replays it at once and hands the keys over at the very read where it was left, in the state
// the desktop's replay of it reaches; the session grows across continues; a storage that cannot keep it
// is said on one line and the game goes on.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {holdKey, keyReadsOf, krastBinary, openGame, pngPixels, runHeadless, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();

// A fresh browser profile, in English (the language of the texts these tests read) unless `initScript`, which
// runs in the page before its own scripts, chooses another.
async function withPage(body, initScript = null, initArgument = undefined) {
  const context = await shared.browser.newContext();
  try {
    await context.addInitScript(() => {
      try {
        if (!localStorage.getItem('krast.settings')) {
          localStorage.setItem('krast.settings', JSON.stringify({language: 'en', toldAboutHelp: true}));
        }
      } catch {
        // a storage turned off keeps the page's default language
      }
    });
    if (initScript) await context.addInitScript(initScript, initArgument);
    const game = await openGame(context, shared.server.url);
    await body(game.page);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
}

const dump = (page) => page.evaluate(() => window.krast.stateDump());
const savedSession = (page) => page.evaluate(() => window.krast.savedSession());

// From the title: a new game, and a few steps in it.
async function playFromTitle(page) {
  await holdKey(page, ' ');
  await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
  await walk(page);
}

async function walk(page) {
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft']) await holdKey(page, key);
}

// The game ends just before its next key read (as closing the tab leaves it); its state there.
async function leave(page) {
  await page.evaluate(() => window.krast.stopAtNextKeyRead());
  return dump(page);
}

async function reloadAndContinue(page) {
  await page.reload();
  await page.waitForFunction(() => window.krast && window.krast.phase() === 'playing', null, {timeout: 20000});
  await page.locator('#continue').click();
  await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 30000});
  assert.equal(await page.evaluate(() => window.krast.phase()), 'playing');
  return page.evaluate(() => window.krast.handOverState());
}

// Every key mask of demo text, read by read.
function masksOf(text) {
  return keyReadsOf(text).split('\n').slice(1).filter((line) => line.trim())
    .flatMap((line) => {
      const [mask, count] = line.split(' ').map(Number);
      return Array(count).fill(mask);
    });
}

test('Continue after a reload hands the keys over in the state the game was left in, and the session grows',
  async (t) => {
    await withPage(async (page) => {
      assert.equal(await page.locator('#continue').isDisabled(), true, 'Continue offered with nothing saved');

      await playFromTitle(page);
      const left = await leave(page);
      const session = await savedSession(page);
      assert.ok(session, 'nothing kept');
      await t.test('the kept session is the game played, as the desktop replays it', () => {
        assert.deepEqual(runHeadless(session).state, left);
      });

      await t.test('continued after a reload, the game is where it was left, and looks it', async () => {
        assert.deepEqual(await reloadAndContinue(page), left);
        const desktop = await pngPixels(page, runHeadless(session).png);
        const shown = await page.evaluate(() => window.krast.handOverPicture());
        assert.ok(shown.every((p, i) => p === desktop[i]), 'the picture at the hand-over is not the game\'s');
      });

      await t.test('played on and continued again, the session holds both parts', async () => {
        await walk(page);
        const leftAgain = await leave(page);
        const grown = await savedSession(page);
        const before = masksOf(session);
        assert.ok(masksOf(grown).length > before.length, 'the session did not grow');
        assert.deepEqual(masksOf(grown).slice(0, before.length), before, 'the first part changed');
        assert.deepEqual(runHeadless(grown).state, leftAgain);
        assert.deepEqual(await reloadAndContinue(page), leftAgain);
      });

      await t.test('a visit left at the title keeps the last session', async () => {
        await page.reload();
        await page.waitForFunction(() => window.krast && window.krast.phase() === 'playing');
        const kept = await savedSession(page);
        await page.waitForFunction(() => window.krast.stateDump().keyReads > 40);  // the title, read after read
        await page.reload();
        await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0);
        assert.equal(await savedSession(page), kept);
      });
    });
  });

test('Continue in the middle of the game played is refused: it is the session already', async () => {
  await withPage(async (page) => {
    await playFromTitle(page);
    await page.waitForFunction(() => !document.getElementById('continue').disabled, null, {timeout: 15000});
    const reads = (await dump(page)).keyReads;
    await page.locator('#continue').click();
    assert.match(await page.locator('#status').textContent(), /already where you left off/);
    await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 5, reads);
    assert.equal(await page.evaluate(() => window.krast.handOverState()), null, 'the game was replayed');
  });
});

test('a kept session that is no demo is not continued, and the game goes on', async () => {
  await withPage(async (page) => {
    const reads = (await dump(page)).keyReads;
    await page.locator('#continue').click();
    // The session is read from the browser's storage, which answers a moment later.
    await page.waitForFunction(() => /cannot be continued/.test(document.getElementById('status').textContent));
    assert.match(await page.locator('#status').textContent(),
      /^The saved game cannot be continued \(line 1: .*\); a new game goes on\.$/);
    await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 5, reads);
  }, () => localStorage.setItem('krast.session', 'not a demo\n'));
});

test('a storage that cannot keep the session is said on one line, and the game goes on', async (t) => {
  const cases = [
    ['full', () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('quota', 'QuotaExceededError');
      };
    }, /^This game cannot be kept for Continue: the browser's storage is full\. The game goes on\.$/],
    ['turned off', () => {
      for (const name of ['localStorage', 'indexedDB']) {
        Object.defineProperty(window, name, {get() { throw new DOMException('denied', 'SecurityError'); }});
      }
      // With no storage the page has no English setting either: it speaks the browser's language.
    }, /^このゲームは「続きから」のために残せません: ブラウザーの保存領域が使えないように設定されています。ゲームはそのまま続きます。$/],
  ];
  for (const [name, initScript, line] of cases) {
    await t.test(name, async () => {
      await withPage(async (page) => {
        await playFromTitle(page);
        // Kept every few seconds: the line comes within them, alone.
        await page.locator('#notice').waitFor({state: 'visible', timeout: 15000});
        assert.match(await page.locator('#notice').textContent(), line);
        const reads = (await dump(page)).keyReads;
        await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 5, reads);
        assert.equal(await page.evaluate(() => window.krast.isRunning()), true);
      }, initScript);
    });
  }
});

// A session of game-like play, as long as `reads` key reads, recorded by the desktop program.
function longSession(reads) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-session-'));
  try {
    const demo = path.join(dir, 'session.kdemo');
    execFileSync(krastBinary, ['--headless', '--fuzz-reads', String(reads), '--fuzz-seed', '2026', '--record', demo]);
    return readFileSync(demo, 'utf8');
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

test('a long continue shows how far it has come, in the chosen language, and Esc stops it for a new game',
  async (t) => {
    const session = longSession(3000000);
    const cases = [
      ['en', /^Continuing where you left off: [\d,]+ of 3,000,000 key reads$/, 'Stop (Esc)'],
      ['ja', /^続きから再開しています: [\d,]+ \/ 3,000,000 回のキー読み取り$/, '中止 (Esc)'],
    ];
    for (const [language, text, stop] of cases) {
      await t.test(language, async () => {
        await withPage(async (page) => {
          await page.locator('#continue').click();
          await page.locator('#replay-progress').waitFor({state: 'visible', timeout: 20000});
          assert.match(await page.locator('#replay-progress-text').textContent(), text);
          assert.equal(await page.locator('#replay-stop').textContent(), stop);
          await page.keyboard.press('Escape');
          await page.waitForFunction(() => window.krast.phase() === 'playing', null, {timeout: 20000});
          await page.locator('#replay-progress').waitFor({state: 'hidden', timeout: 5000});
          const reads = (await dump(page)).keyReads;
          assert.ok(reads < 1000, `the new game has read ${reads} keys: the replay went on`);
          assert.equal((await dump(page)).floorNo, 0, 'the new game is at its title');
          assert.equal(await page.evaluate(() => window.krast.handOverState()), null, 'the replay was handed over');
          assert.equal(await savedSession(page), session, 'the saved session changed');
        }, ([stored, chosen]) => {
          localStorage.setItem('krast.session', stored);
          localStorage.setItem('krast.settings', JSON.stringify({language: chosen, toldAboutHelp: true}));
        }, [session, language]);
      });
    }
  });
