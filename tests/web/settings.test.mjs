// Settings that stay: each choice made on the page's controls is there again after a reload; a stored
// value the page cannot use is said once on the console and its default used, and the game starts.
import assert from 'node:assert/strict';
import {openGame, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();

// The page in a fresh profile, its console's warnings gathered from the start; `stored` (text) is put in
// the settings' storage before the page's scripts run.
async function withPage(body, stored = null) {
  const context = await shared.browser.newContext();
  try {
    if (stored !== null) await context.addInitScript((text) => localStorage.setItem('krast.settings', text), stored);
    const page = await context.newPage();
    const warnings = [];
    page.on('console', (message) => {
      if (message.type() === 'warning') warnings.push(message.text());
    });
    const game = await openGame(context, shared.server.url);
    await page.waitForFunction(() => window.krast.keyBindings() !== null);
    await body(page, warnings);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
}

const canvasSize = async (page) => {
  const box = await page.locator('#screen').boundingBox();
  return [box.width, box.height];
};

// Each setting: how a player changes it, and what shows that it is in use.
const SETTINGS = [
  {name: 'size', change: (page) => page.locator('#picture-size').selectOption('large'),
    shown: async (page) => [await page.locator('#picture-size').inputValue(), await canvasSize(page)],
    changed: ['large', [640, 400]]},
  {name: 'scaling', change: (page) => page.locator('#sharp-scaling').uncheck(),
    shown: (page) => page.locator('#sharp-scaling').isChecked(), changed: false},
  {name: 'sound', change: (page) => page.locator('#sound-on').uncheck(),
    shown: async (page) => [await page.locator('#sound-on').isChecked(),
      await page.locator('#sound-item').getAttribute('aria-checked')],
    changed: [false, 'false']},
  {name: 'volume', change: (page) => page.locator('#volume').selectOption('25'),
    shown: async (page) => [await page.locator('#volume').inputValue(),
      await page.evaluate(() => window.krast.soundVolume())],
    changed: ['25', 0.25]},
  {name: 'language', change: (page) => page.locator('#language').selectOption('en'),
    shown: async (page) => [await page.locator('#language').inputValue(),
      (await page.locator('#menu-file').textContent()).trim()],
    changed: ['en', 'File']},
  {name: 'keys', change: async (page) => {
    await page.locator('#keys').click();
    await page.locator('.key-slot[data-flag="0"][data-slot="1"]').click();
    await page.keyboard.press('a');
    await page.locator('.key-close').click();
  }, shown: (page) => page.evaluate(() => window.krast.keyBindings().left), changed: ['Left', 'A']},
  {name: 'demo speed', change: (page) => page.locator('#demo-speed').selectOption('4'),
    shown: (page) => page.locator('#demo-speed').inputValue(), changed: '4'},
];

test('every setting changed on the page is there again after a reload', async (t) => {
  await withPage(async (page, warnings) => {
    for (const {name, change, shown, changed} of SETTINGS) {
      await t.test(name, async () => {
        assert.notDeepEqual(await shown(page), changed, 'already so before the change');
        await change(page);
        assert.deepEqual(await shown(page), changed, 'not in use once changed');
        await page.reload();
        await page.waitForFunction(() => window.krast && window.krast.keyBindings() !== null);
        assert.deepEqual(await shown(page), changed, 'not in use after a reload');
      });
    }
    assert.deepEqual(warnings, []);
  });
});

const defaultKeys = {left: ['Left'], right: ['Right'], up: ['Up'], down: ['Down'], space: ['Space'],
  enter: ['Return', 'Keypad Enter'], tab: ['Tab'], shift: ['Left Shift', 'Right Shift']};

test('a stored setting that cannot be used is said once, its default used, and the game starts', async (t) => {
  const cases = [
    {stored: '{"volume": 30', said: [/settings are not readable/]},
    {stored: '[100]', said: [/settings are not a table/]},
    {stored: '{"volume": 33, "language": "fr"}',
      said: [/setting volume: 33 is not one of 100, 75, 50, 25; 100 is used/,
        /setting language: "fr" is not one of "ja", "en"; "ja" is used/]},
    {stored: '{"sound": "off", "size": "huge", "scaling": 2}',
      said: [/setting size: "huge"/, /setting scaling: 2/, /setting sound: "off"/]},
    {stored: '{"zoom": 3}', said: [/unknown stored setting zoom/]},
    {stored: JSON.stringify({keys: {...defaultKeys, left: 'Left'}}), said: [/setting keys: .* is not a key table/]},
    {stored: JSON.stringify({keys: {...defaultKeys, left: ['F1']}}),
      said: [/setting keys: left: "F1" is kept for the window; the default keys are used/]},
    {stored: JSON.stringify({keys: {...defaultKeys, left: ['Up']}}),
      said: [/setting keys: .*"Up" is also given to/]},
    {stored: JSON.stringify({keys: {...defaultKeys, left: ['No Such Key']}}),
      said: [/setting keys: left: "No Such Key" is not a key the game can use/]},
  ];
  for (const {stored, said} of cases) {
    await t.test(stored, async () => {
      await withPage(async (page, warnings) => {
        const told = warnings.filter((line) => line.startsWith('krast:'));
        assert.equal(told.length, said.length, told.join('\n'));
        for (const line of said) assert.ok(told.some((w) => line.test(w)), `${line} not said:\n${told.join('\n')}`);
        // The defaults are in use.
        assert.deepEqual(await page.evaluate(() => window.krast.keyBindings()), defaultKeys);
        assert.equal(await page.locator('#volume').inputValue(), '100');
        assert.equal(await page.locator('#language').inputValue(), 'ja');
        assert.equal(await page.locator('#sound-on').isChecked(), true);
        assert.equal(await page.locator('#picture-size').inputValue(), 'fit');
        // And the game runs, the keyboard's arrows walking as they always did.
        await page.keyboard.down('ArrowLeft');
        assert.equal(await page.evaluate(() => window.krast.keysHeld()), 1);
        await page.keyboard.up('ArrowLeft');
        await page.waitForFunction(() => window.krast.stateDump().keyReads > 3);
      }, stored);
    });
  }
});

// The volume's steps are the program's, known once it has loaded: a volume stored before then is used,
// and kept when the page stores another setting first (the first visit's note that F1 shows the keys).
test('a stored volume waits for the program\'s steps and stays stored meanwhile', async () => {
  await withPage(async (page, warnings) => {
    assert.deepEqual(await page.locator('#volume option').allTextContents(), ['100 %', '75 %', '50 %', '25 %']);
    assert.equal(await page.locator('#volume').inputValue(), '25');
    assert.equal(await page.evaluate(() => window.krast.soundVolume()), 0.25);
    const kept = JSON.parse(await page.evaluate(() => localStorage.getItem('krast.settings')));
    assert.deepEqual([kept.volume, kept.toldAboutHelp], [25, true]);
    assert.deepEqual(warnings.filter((line) => line.startsWith('krast:')), []);
  }, '{"volume": 25}');
});

test('the first visit says once, in the window\'s caption, that F1 shows the keys', async () => {
  await withPage(async (page) => {
    const caption = page.locator('#game-window .caption-text');
    assert.equal(await caption.textContent(), 'Krast of MORVEX for Win95 - F1: 操作キー');  // in the page's Japanese
    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0);
    assert.equal(await caption.textContent(), 'Krast of MORVEX for Win95');
  });
});
