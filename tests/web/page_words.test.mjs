// The page in the language chosen: every text of it (controls, instructions, the status line, a game
// ended, the touch buttons, the picture's name) and <html lang> follow it; the touch controls are buttons
// a screen reader reaches, named in that language, and its double-tap (a click with no finger on the
// control) is one press; the key dialog's Clear buttons say which key they clear.
import assert from 'node:assert/strict';
import {openGame, savePageScreenshot, siteAndChromium, test} from './support.mjs';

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
// given to controls, and the options of its lists.
const pageTexts = (page) => page.evaluate(() => {
  const texts = [];
  for (const element of document.querySelectorAll('main *')) {
    if (element.closest('[hidden], .menubar, .visually-hidden')) continue;
    const label = element.getAttribute('aria-label');
    if (label) texts.push(label);
    if (element.tagName === 'OPTION') texts.push(element.textContent);
  }
  texts.push(document.querySelector('main').innerText);
  return texts;
});

// English words in a Japanese text, but for the names of keys and the game's, which are the same in both.
const KEPT = new Set(['Shift', 'Space', 'Tab', 'Enter', 'Esc', 'Ctrl', 'Home', 'End', 'PUSH', 'SPACE', 'KEY',
  'kdemo', 'English', 'Krast', 'of', 'MORVEX', 'for', 'Win', 'Delete', 'PgUp', 'PgDn']);
const englishIn = (text) => (text.match(/[A-Za-z]{2,}/g) || []).filter((word) => !KEPT.has(word));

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
