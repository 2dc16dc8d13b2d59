// The page in the language chosen: every text of it (controls, instructions, the status line, a game
// ended, the touch buttons, the picture's name, and what it writes as it goes: the share box, the verdict,
// a rewind, a take-over, a link refused, a second tab) and <html lang> follow it; its table of words has
// both languages for every one; the touch controls are buttons
// a screen reader reaches, named in that language, and its double-tap (a click with no finger on the
// control) is one press; the key dialog's Clear buttons say which key they clear.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import {gameWaitsForPress, openGame, repoRoot, savePageScreenshot, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

async function withPage(options, language, use) {
  const context = await shared.browser.newContext({serviceWorkers: 'block', ...options});
  try {
    await context.addInitScript((chosen) => localStorage.setItem('krast.settings',
      JSON.stringify({language: chosen, toldAboutHelp: true})), language);
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

// Every text a player or a screen reader meets on the page outside the picture: what is shown, the names
// given to controls, and the options of its lists. The verdict's block is the program's, as `krast --verify`
// prints it on every system, and is left out.
const pageTexts = (page) => page.evaluate(() => {
  const texts = [];
  for (const element of document.querySelectorAll('main *')) {
    if (element.closest('[hidden], .menubar, .visually-hidden, #share-verdict')) continue;
    const label = element.getAttribute('aria-label');
    if (label) texts.push(label);
    if (element.tagName === 'OPTION') texts.push(element.textContent);
    for (const node of element.childNodes) {
      if (node.nodeType === Node.TEXT_NODE && element.checkVisibility()) texts.push(node.textContent);
    }
  }
  return texts;
});

// English words in a Japanese text, but for the names of keys, files and commands and the game's (the title
// says "RPG"), which are the same in both.
const KEPT = new Set(['Shift', 'Space', 'Tab', 'Enter', 'Esc', 'Ctrl', 'Home', 'End', 'PUSH', 'SPACE', 'KEY',
  'kdemo', 'English', 'Krast', 'of', 'MORVEX', 'for', 'Win', 'Delete', 'krast', 'verify', 'RPG', 'PgUp',
  'PgDn']);
const englishIn = (text) => (text.match(/[A-Za-z]{2,}/g) || []).filter((word) => !KEPT.has(word));
const noEnglish = async (page, where) => {
  const found = (await pageTexts(page)).filter((text) => englishIn(text).length > 0);
  assert.deepEqual(found, [], `English on the Japanese page ${where}`);
};

// The table of the page's words, as the page's script makes it.
function wordsTable() {
  const window = {};
  vm.runInNewContext(readFileSync(path.join(repoRoot, 'web/krast_page_words.js'), 'utf8'), {window, document: {}});
  return window.KrastWeb.pageWords;
}

test('both languages have every word of the page, of the same kind, and none is empty', () => {
  const pageWords = wordsTable();
  const shapes = (words, where = '') => Object.entries(words).map(([key, value]) => {
    const name = `${where}${key}`;
    if (typeof value === 'string') {
      assert.ok(value.trim(), `${name} is empty`);
      return `${name}: text`;
    }
    if (typeof value === 'function') return `${name}: words of ${value.length}`;
    return shapes(value, `${name}.`).join('\n');
  });
  assert.deepEqual(shapes(pageWords('ja')), shapes(pageWords('en')));
  // A Japanese text that reads as English is one not translated.
  const untranslated = [];
  const walk = (words, where) => {
    for (const [key, value] of Object.entries(words)) {
      const text = typeof value === 'function' ? String(value(...Array(value.length).fill('x'))) : value;
      if (typeof value === 'object') walk(value, `${where}${key}.`);
      else if (!/[\u3040-\u30ff\u4e00-\u9fff]/.test(text) && !/^[\d ×()½:F]+$/.test(text)) untranslated.push(where + key);
    }
  };
  walk(pageWords('ja'), '');
  assert.deepEqual(untranslated, []);
});

test('the Japanese page speaks Japanese, the English page English, and <html lang> says which', async (t) => {
  await t.test('Japanese', () => withPage({}, 'ja', async (page) => {
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    assert.deepEqual((await pageTexts(page)).flatMap(englishIn), []);
    assert.equal(await page.locator('#fullscreen').textContent(), '全画面');
    assert.match(await page.locator('#status').textContent(), /^プレイ中/);
    assert.equal(await page.locator('#screen').getAttribute('aria-label'), 'ゲームの画面');
    await savePageScreenshot(page, 'page-japanese.png');
    await page.keyboard.press('Control+q');
    await page.locator('#stopped').waitFor({state: 'visible'});
    assert.equal(await page.locator('#stopped p').textContent(), 'ゲームを終了しました。');
    assert.equal(await page.locator('#restart').textContent(), '新しく始める');
    assert.deepEqual((await pageTexts(page)).flatMap(englishIn), []);
  }));

  await t.test('English, chosen on the page', () => withPage({}, 'ja', async (page) => {
    await page.locator('#language').selectOption('en');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.locator('#fullscreen').textContent(), 'Fullscreen');
    assert.match(await page.locator('#status').textContent(), /^Playing\. /);
    assert.equal(await page.locator('#screen').getAttribute('aria-label'), "The game's screen");
  }));

  await t.test('a touch-only phone in Japanese, its words for a finger', () => withPage(PHONE, 'ja', async (page) => {
    assert.deepEqual((await pageTexts(page)).flatMap(englishIn), []);
    await savePageScreenshot(page, 'page-japanese-phone.png');
    await page.evaluate(() => window.krast.stopAtNextKeyRead());
    await page.waitForFunction(() => window.krast.phase() === 'stopped');
    assert.doesNotMatch(await page.locator('#status').textContent(), /キーを押す/);
    assert.match(await page.locator('#status').textContent(), /タップ/);
  }));
});

// The texts the page makes as it goes (the share box, the verdict, Rewind, a take-over, a refused link, a
// second tab) follow the language as the page's controls do.
test('the texts the page writes as it goes are Japanese on the Japanese page', async (t) => {
  await withPage({}, 'ja', async (page) => {
    await gameWaitsForPress(page);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
    await t.test('Share and Check this run', async () => {
      await page.locator('#share-demo').click();
      await page.locator('#share-box').waitFor({state: 'visible'});
      assert.match(await page.locator('#share-text').textContent(), /ここまでのゲーム.*リンク/);
      await noEnglish(page, 'in the share box');
      await page.locator('#share-close').click();
      await page.locator('#check-run').click();
      await page.locator('#share-verdict').waitFor({state: 'visible'});
      assert.match(await page.locator('#share-text').textContent(), /^ここまでのゲームの判定/);
      assert.match(await page.locator('#share-verdict').textContent(), /^krast verdict 1\n/);
      await noEnglish(page, 'with the verdict');
      await page.locator('#share-close').click();
    });
    await t.test('Rewind, then a take-over', async () => {
      await page.locator('#rewind').click();
      await page.waitForFunction(() => window.krast.timeline()?.paused === true);
      assert.match(await page.locator('#status').textContent(), /^あなたのゲームを一時停止中/);
      await noEnglish(page, 'while the game rewound is watched');
      await page.keyboard.press('t');
      await page.waitForFunction(() => window.krast.phase() === 'playing');
      assert.match(await page.locator('#status').textContent(), /^操作を引き継ぎました/);
      await noEnglish(page, 'after the take-over');
    });
    await t.test('a link whose demo cannot be watched', async () => {
      await page.evaluate(() => { location.hash = '#demo=!'; });
      await page.locator('#notice').waitFor({state: 'visible'});
      assert.match(await page.locator('#notice').textContent(), /^このリンクのデモは見られません/);
      await noEnglish(page, 'with a link refused');
    });
    await t.test('a second tab, whose game another tab keeps', async () => {
      const second = await page.context().newPage();
      await second.goto(page.url().replace(/#.*/, ''));
      await second.locator('#notice').waitFor({state: 'visible'});
      assert.match(await second.locator('#notice').textContent(), /^このタブのゲームは続きに残りません/);
      await noEnglish(second, 'in a second tab');
      await second.close();
    });
  });
});

test('a screen reader reaches the touch controls, named in the page\'s language; its double-tap is one press',
  async (t) => {
    await withPage(PHONE, 'ja', async (page) => {
      const masks = async () => (await page.evaluate(() => window.krast.recordedDemo())).split('\n')
        .filter((line) => /^\d+ \d+$/.test(line)).map((line) => Number(line.split(' ')[0]));
      const activate = async (name) => {
        const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
        // What VoiceOver and TalkBack do on a double-tap: the control's click, no finger on it.
        await page.getByRole('button', {name, exact: true}).dispatchEvent('click');
        await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 3, reads, {polling: 10});
      };
      await t.test('named buttons, none hidden from the screen reader', async () => {
        for (const name of ['上へ歩く', '下へ歩く', '左へ歩く', '右へ歩く', '攻撃・開始', 'アイテムを使う',
          'アイテムを選ぶ', '向きだけ変える (押したまま方向)']) {
          assert.equal(await page.getByRole('button', {name, exact: true}).isVisible(), true, name);
        }
        assert.equal(await page.locator('[aria-hidden="true"]:is(#touch-dpad, #touch-buttons)').count(), 0);
      });
      await t.test('Attack starts the game with one press', async () => {
        const before = await masks();
        await activate('攻撃・開始');
        await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 20000});
        const after = (await masks()).slice(Math.max(0, before.length - 1));
        assert.equal(after.filter((mask) => mask & 16).length, 1, `Space read as ${after}`);
      });
      await t.test('a walk is one step', async () => {
        const before = (await masks()).length;
        await activate('左へ歩く');
        const after = (await masks()).slice(before);
        assert.equal(after.filter((mask) => mask & 1).length, 1, `Left read as ${after}`);
      });
    });
  });

test('the key dialog\'s Clear buttons say which key they clear, in either language', async () => {
  await withPage({}, 'ja', async (page) => {
    for (const [language, label] of [['ja', '左へ歩くの2つ目のキーを消す'], ['en', 'Clear the second key of Walk left']]) {
      await page.locator('#language').selectOption(language);
      await page.locator('#keys').click();
      await page.locator('#keys-dialog').waitFor({state: 'visible'});
      const names = await page.locator('.key-clear').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')));
      assert.equal(names.length, 8);
      assert.equal(new Set(names).size, 8, `${names}`);
      assert.equal(names[0], label);
      await page.keyboard.press('Escape');
      await page.locator('#keys-dialog').waitFor({state: 'hidden'});
    }
  });
});
