// Keys of one's own and the help on F1: the key dialog gives a game key one or two keys, refuses a key that
// another game key or the page has, clears and resets; F1 shows the keys as bound over the picture, and the
// key that closes it never reaches the game.
import assert from 'node:assert/strict';
import {gameFixture, keyReadsOf, saveScreenshot, savePageScreenshot, test} from './support.mjs';

const game = gameFixture();

const bindings = () => game.page.evaluate(() => window.krast.keyBindings());
const note = () => game.page.locator('#keys-dialog .key-note').textContent();
const slot = (flag, n) => game.page.locator(`.key-slot[data-flag="${flag}"][data-slot="${n}"]`);
const LEFT = 0;
const UP = 2;
const SPACE = 4;
const SHIFT = 7;

const defaultKeys = {left: ['Left'], right: ['Right'], up: ['Up'], down: ['Down'], space: ['Space'],
  enter: ['Return', 'Keypad Enter'], tab: ['Tab'], shift: ['Left Shift', 'Right Shift']};

async function openDialog() {
  await game.page.locator('#keys').click();
  await game.page.locator('#keys-dialog').waitFor({state: 'visible'});
}

// Closes the dialog by `how` and waits for its close event, which comes at a later task: the page then
// gives the focus back to "Keys…", so a key meant for the picture before it would go to the button.
async function closeDialog(how) {
  await game.page.evaluate(() => {
    window.keysDialogClosed = new Promise((resolve) => document.getElementById('keys-dialog')
      .addEventListener('close', () => resolve(), {once: true}));
  });
  await how();
  await game.page.evaluate(() => window.keysDialogClosed);
}
const closeWithEscape = () => closeDialog(() => game.page.keyboard.press('Escape'));
const closeWithItsButton = () => closeDialog(() => game.page.locator('.key-close').click());

// The game key flags held while `key` is down.

async function flagsOf(key) {
  await game.page.locator('#screen').focus();
  await game.page.keyboard.down(key);
  const held = await game.page.evaluate(() => window.krast.keysHeld());
  await game.page.keyboard.up(key);
  return held;
}

test('a key refused with a word why leaves the keys as they were', async (t) => {
  await openDialog();
  const cases = [
    ['ArrowUp', /^Upはもう使われています: 上へ歩く$/],
    ['Shift', /^Left Shiftはもう使われています: 向きだけ変える$/],
    ['F1', /^F1はページのキーです$/],
    ['Control', /^Left Ctrlはページのキーです$/],
    ['Alt', /^Left Altはページのキーです$/],
    ['F5', /^F5はページのキーです$/],
    ['CapsLock', /^そのキーは使えません$/],
  ];
  for (const [key, said] of cases) {
    await t.test(key, async () => {
      await slot(LEFT, 0).click();
      assert.match(await note(), /^新しいキーを押してください/);
      await game.page.keyboard.press(key);
      assert.match(await note(), said);
      assert.deepEqual(await bindings(), defaultKeys);
      // Still waiting for a key; Esc gives up.
      await game.page.keyboard.press('Escape');
      assert.equal(await game.page.locator('#keys-dialog').isVisible(), true, 'Esc closed the dialog');
      assert.match(await note(), /^Enter:変える/);
    });
  }
  await slot(LEFT, 0).click();
  await game.page.keyboard.press('ArrowUp');
  await saveScreenshot(game.page, 'keys-refused.png');
  await savePageScreenshot(game.page, 'keys-dialog.png');
  await game.page.keyboard.press('Escape');  // gives up waiting for a key
  await closeWithEscape();
});

test('keys given, moved, cleared and reset work in the game at once', async (t) => {
  await t.test('a second key for walking left', async () => {
    await openDialog();
    await slot(LEFT, 1).click();
    await game.page.keyboard.press('a');
    assert.deepEqual((await bindings()).left, ['Left', 'A']);
    await closeWithItsButton();
    assert.equal(await flagsOf('a'), 1 << LEFT);
    assert.equal(await flagsOf('A'), 1 << LEFT, 'with Shift the same key');
    assert.equal(await flagsOf('ArrowLeft'), 1 << LEFT);
  });

  await t.test('a key of the same game key moves to the slot asked for', async () => {
    await openDialog();
    await slot(LEFT, 0).focus();
    await game.page.keyboard.press('Enter');
    await game.page.keyboard.press('a');
    assert.deepEqual((await bindings()).left, ['A', 'Left']);
  });

  await t.test('the first key stays; the second is cleared by Delete or its button', async () => {
    await slot(LEFT, 0).focus();
    await game.page.keyboard.press('Delete');
    assert.match(await note(), /^一つ目のキーは消せません$/);
    await slot(LEFT, 1).focus();
    await game.page.keyboard.press('Delete');
    assert.deepEqual((await bindings()).left, ['A']);
    await slot(SHIFT, 1).click();
    await game.page.keyboard.press('Escape');
    await game.page.locator('.key-clear[data-flag="7"]').click();
    assert.deepEqual((await bindings()).shift, ['Left Shift']);
    await closeWithItsButton();
    assert.equal(await flagsOf('ArrowLeft'), 0, 'the cleared key still walks');
    assert.equal(await flagsOf('ShiftRight'), 0);
    assert.equal(await flagsOf('ShiftLeft'), 1 << SHIFT);
  });

  await t.test('reset brings the original keys back', async () => {
    await openDialog();
    await game.page.locator('.key-reset').click();
    assert.match(await note(), /^初期設定に戻しました$/);
    assert.deepEqual(await bindings(), defaultKeys);
    await closeWithEscape();
    assert.equal(await flagsOf('ArrowLeft'), 1 << LEFT);
    assert.equal(await flagsOf('a'), 0);
  });

  await t.test('nothing pressed in the dialog reached the game', async () => {
    const recording = await game.page.evaluate(() => window.krast.recordedDemo());
    // Only the test's own presses on the picture: walking left and turning.
    const masks = new Set(keyReadsOf(recording).trim().split('\n').slice(1).map((line) => Number(line.split(' ')[0])));
    assert.deepEqual([...masks].filter((mask) => ![0, 1 << LEFT, 1 << SHIFT].includes(mask)), []);
  });
});

test('closed from the keyboard the dialog gives the focus back to "Keys…"; closed with the mouse, to the game',
  async (t) => {
    const focused = () => game.page.evaluate(() => document.activeElement?.id || document.activeElement?.className);
    const openWithEnter = async () => {
      await game.page.locator('#keys').focus();
      await game.page.keyboard.press('Enter');
      await game.page.locator('#keys-dialog').waitFor({state: 'visible'});
    };
    const closings = [
      ['a click, then Close', () => openDialog(), closeWithItsButton, 'screen'],
      ['Enter, then Esc', openWithEnter, closeWithEscape, 'keys'],
      ['Enter, then a click on Close', openWithEnter, closeWithItsButton, 'screen'],
      ['a click, then Esc', () => openDialog(), closeWithEscape, 'keys'],
    ];
    for (const [how, open, close, focus] of closings) {
      await t.test(how, async () => {
        await open();
        assert.notEqual(await focused(), 'keys', 'the focus stayed outside the dialog');
        await close();
        assert.equal(await game.page.locator('#keys-dialog').isVisible(), false);
        assert.equal(await focused(), focus);
        if (focus === 'screen') {
          // Space is the game's again, and does not open the dialog once more.
          await game.page.keyboard.down(' ');
          const held = await game.page.evaluate(() => window.krast.keysHeld());
          await game.page.keyboard.up(' ');
          assert.equal(held, 1 << SPACE);
          assert.equal(await game.page.locator('#keys-dialog').isVisible(), false);
        }
      });
    }
    await game.page.locator('#screen').click();
  });

test('F1 shows the keys as bound over the picture; the key that closes it never reaches the game', async (t) => {
  const helpShown = () => game.page.locator('#help').isVisible();
  await openDialog();
  await slot(UP, 1).click();
  await game.page.keyboard.press('w');
  await closeWithEscape();

  await game.page.locator('#screen').focus();
  const f1 = await game.page.evaluate(() => {
    const event = new KeyboardEvent('keydown', {key: 'F1', code: 'F1', cancelable: true, bubbles: true});
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(f1, true, 'the browser\'s own help would open');
  assert.equal(await helpShown(), true);
  assert.match(await game.page.locator('#help').getAttribute('aria-label'), /Up, W: 上へ歩く/);
  const picture = await game.page.evaluate(() => window.krast.framesShown());
  await saveScreenshot(game.page, 'help.png');

  for (const key of [' ', 'ArrowLeft', 'Escape', 'x']) {
    await t.test(`${JSON.stringify(key)} closes it`, async () => {
      if (!await helpShown()) await game.page.keyboard.press('F1');
      assert.equal(await helpShown(), true);
      await game.page.keyboard.down(key);
      assert.equal(await helpShown(), false);
      assert.equal(await game.page.evaluate(() => window.krast.keysHeld()), 0, 'the key reached the game');
      await game.page.keyboard.up(key);
      assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen', 'the keys left the game');
    });
  }
  assert.ok(await game.page.evaluate(() => window.krast.framesShown()) >= picture);

  await t.test('in English', async () => {
    await game.page.locator('#language').selectOption('en');
    await game.page.locator('#help-button').click();
    assert.match(await game.page.locator('#help').getAttribute('aria-label'), /^Keys\. Game\. Left: Walk left/);
    await saveScreenshot(game.page, 'help-english.png');
    await game.page.keyboard.press('Escape');
    await game.page.locator('#language').selectOption('ja');
  });
});
