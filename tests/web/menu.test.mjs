// The page's menu and controls: texts with their mnemonics, the sound check mark, the two sizes, Quit
// and starting again, and game keys kept from scrolling the game.page.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {gameFixture} from './support.mjs';

const game = gameFixture();

const menuTitle = (text) => game.page.locator('.menu-title', {hasText: text});
const menuItem = (text) => game.page.locator('.menu-items [data-command]', {hasText: text});
const canvasSize = async () => {
  const box = await game.page.locator('#screen').boundingBox();
  return [box.width, box.height];
};

test('the menu shows its texts with the mnemonic letter underlined', async () => {
  const expected = [['ファイル(F)', 'F', ['終了(Q)']], ['表示(V)', 'V', ['拡大(B)', '縮小(S)']],
    ['サウンド(S)', 'S', ['再生する(S)']]];
  for (const [title, letter, items] of expected) {
    const titleButton = menuTitle(title);
    assert.equal((await titleButton.textContent()).trim(), title);
    assert.equal(await titleButton.locator('u').textContent(), letter);
    await titleButton.click();
    for (const item of items) {
      assert.equal(await menuItem(item).isVisible(), true, `${item} not shown`);
      assert.equal(await menuItem(item).locator('u').count(), 1);
    }
    await game.page.keyboard.press('Escape');
    assert.equal(await menuItem(items[0]).isVisible(), false, `${title} stayed open`);
  }
});

test('the sound item toggles its check mark, drawn as the desktop draws it', async () => {
  const checkMark = () => game.page.locator('#sound-item').evaluate((item) => {
    const mark = item.querySelector('.check canvas');
    return {checked: item.getAttribute('aria-checked'), shown: getComputedStyle(mark).visibility === 'visible'};
  });
  assert.deepEqual(await checkMark(), {checked: 'true', shown: true});
  for (const expected of [{checked: 'false', shown: false}, {checked: 'true', shown: true}]) {
    await menuTitle('サウンド').click();
    await menuItem('再生する').click();
    assert.deepEqual(await checkMark(), expected);
    assert.equal(await menuItem('再生する').isVisible(), false, 'the menu stayed open');
  }
});

test('enlarge and shrink switch the canvas to 640 by 400 and 320 by 200, with crisp pixels', async () => {
  const fitting = await canvasSize();
  const steps = [['拡大', [640, 400]], ['拡大', [640, 400]], ['縮小', [320, 200]], ['縮小', [320, 200]]];
  for (const [item, size] of steps) {
    await menuTitle('表示').click();
    await menuItem(item).click();
    assert.deepEqual(await canvasSize(), size, `after ${item}`);
  }
  // From the keyboard: Alt+V opens the view menu, B picks Enlarge.
  await game.page.keyboard.press('Alt+v');
  await game.page.keyboard.press('b');
  assert.deepEqual(await canvasSize(), [640, 400]);
  await game.page.keyboard.press('Alt+v');
  await game.page.keyboard.press('s');
  assert.deepEqual(await canvasSize(), [320, 200]);
  assert.equal(await game.page.locator('#screen').evaluate((c) => getComputedStyle(c).imageRendering), 'pixelated');
  // Back to fitting the page, as at the start.
  await game.page.locator('#picture-size').selectOption('fit');
  assert.deepEqual(await canvasSize(), fitting);
});

test('game keys do not reach the page (no scrolling, no focus moving); other keys do', async () => {
  const prevented = await game.page.evaluate(() => ['ArrowDown', 'ArrowUp', ' ', 'Tab', 'Enter', 'Shift', 'a', 'F5']
    .map((key) => {
      const event = new KeyboardEvent('keydown', {key, cancelable: true, bubbles: true});
      window.dispatchEvent(event);
      window.dispatchEvent(new KeyboardEvent('keyup', {key, cancelable: true, bubbles: true}));
      return [key, event.defaultPrevented];
    }));
  assert.deepEqual(prevented, [['ArrowDown', true], ['ArrowUp', true], [' ', true], ['Tab', true],
    ['Enter', true], ['Shift', true], ['a', false], ['F5', false]]);
});

test('quit ends the game and offers a new start from the title screen', async (t) => {
  const quits = [
    ['the menu', async () => {
      await menuTitle('ファイル').click();
      await menuItem('終了').click();
    }],
    ['Ctrl+Q', () => game.page.keyboard.press('Control+q')],
  ];
  for (const [how, quit] of quits) {
    await t.test(how, async () => {
      await game.page.keyboard.down(' ');  // leave the title: the new start must come back to it
      await game.page.waitForFunction(() => window.krast.stateDump().keyReads > 3);
      await quit();
      await game.page.keyboard.up(' ');
      await game.page.locator('#restart').waitFor({state: 'visible'});
      assert.equal(await game.page.evaluate(() => window.krast.isRunning()), false);
      const stopped = await game.page.evaluate(() => window.krast.stateDump().keyReads);
      await game.page.waitForTimeout(200);
      assert.equal(await game.page.evaluate(() => window.krast.stateDump().keyReads), stopped, 'the game went on');

      await game.page.locator('#restart').click();
      assert.equal(await game.page.locator('#restart').isVisible(), false);
      await game.page.waitForFunction(() => window.krast.isRunning() && window.krast.stateDump().keyReads > 0);
      const fresh = await game.page.evaluate(() => window.krast.stateDump());
      assert.equal(fresh.floorNo, 0);
      assert.ok(fresh.keyReads < stopped, 'the new game did not start afresh');
    });
  }
});

test('the fullscreen button shows the game alone on the screen', async () => {
  await game.page.locator('#fullscreen').click();
  await game.page.waitForFunction(() => document.fullscreenElement?.id === 'game-window');
  await game.page.evaluate(() => document.exitFullscreen());
  await game.page.waitForFunction(() => document.fullscreenElement === null);
});
