// What a screen reader hears: each message of the game's box as words in the chosen language, in a polite
// live region of Chromium's accessibility tree, and the status on Ctrl+I or the Status button.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {fixturesDir, gameFixture, test} from './support.mjs';

const game = gameFixture();
const demo = (name) => readFileSync(path.join(fixturesDir, 'demos', `${name}.kdemo`), 'utf8');
// The words of the messages these demos show (by the state dump's names), as the box shows them.
const WORDS = {
  en: {pickup0: 'Got a rice ball', pickup1: 'Got a magic wand', pickup2: 'Got a herb', pickup4: 'Got a potion of sight',
    pickup5: 'The sword: attack up', pickup7: 'Got a key', trap0: 'A trap hurt you'},
  ja: {pickup5: 'ケンデ コウゲキアップ'},
};

// The live region as Chromium's accessibility tree has it: its role, liveness and the text of its lines.
async function liveRegion(name) {
  const session = await game.page.context().newCDPSession(game.page);
  try {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    const region = nodes.find((node) => node.name?.value === name);
    assert.ok(region, `no "${name}" in the accessibility tree`);
    const live = region.properties?.find((p) => p.name === 'live')?.value.value;
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const texts = [];
    const gather = (node) => {
      if (node.role?.value === 'StaticText') texts.push(node.name.value);
      for (const id of node.childIds || []) if (byId.has(id)) gather(byId.get(id));
    };
    gather(region);
    return {role: region.role.value, live, texts};
  } finally {
    await session.detach();
  }
}

async function watch(name, language) {
  await game.page.locator('#language').selectOption(language);
  const result = await game.page.evaluate((text) => window.krast.playDemo(text, {fast: true}), demo(name));
  assert.deepEqual(result, {error: null});
  return game.page.evaluate(() => window.krast.stateDump());
}

test('the game\'s messages are said as words in the language chosen, politely', async (t) => {
  await t.test('English', async () => {
    const state = await watch('play-5', 'en');
    const region = await liveRegion('Game messages');  // its name in the page's language
    assert.equal(region.role, 'log');
    assert.equal(region.live, 'polite');
    assert.ok(region.texts.length >= 1 && region.texts.length <= state.messages.length, region.texts.join(' | '));
    // The last said is the last shown; all are the words of messages the game showed, in order (a demo
    // watched quickly skips some: only the last few of a tick are said).
    const expected = state.messages.map((role) => WORDS.en[role]);
    assert.equal(region.texts.at(-1), expected.at(-1));
    let next = 0;
    for (const text of region.texts) {
      next = expected.indexOf(text, next) + 1;
      assert.ok(next > 0, `"${text}" is not a message shown, in order: ${region.texts.join(' | ')}`);
    }
  });

  await t.test('Japanese', async () => {
    const state = await watch('mash-2', 'ja');
    assert.deepEqual(state.messages, ['pickup5']);
    const region = await liveRegion('ゲームのメッセージ');
    assert.equal(region.texts.at(-1), WORDS.ja.pickup5);
  });
});

test('Ctrl+I and the Status button say the floor, life, food, experience and the item chosen', async (t) => {
  const state = await watch('play-5', 'en');
  for (const [how, ask] of [['Ctrl+I', () => game.page.keyboard.press('Control+i')],
    ['the button', () => game.page.locator('#say-status').click()]]) {
    await t.test(how, async () => {
      await game.page.evaluate(() => { document.getElementById('spoken-status').textContent = ''; });
      await game.page.locator('#screen').focus();
      await ask();
      await game.page.waitForFunction(() => document.getElementById('spoken-status').textContent);
      const text = await game.page.locator('#spoken-status').textContent();
      const items = ['rice balls', 'magic wands', 'herbs', 'antidotes', 'potions of sight'];
      assert.equal(text, `Floor ${state.floorNo}. Life ${state.life} of ${state.maxLife}. Food ${state.food} of ` +
        `${state.maxFood}. Experience ${state.exp} of ${state.nextExp}. Item: ${items[state.selectedItem]}, ` +
        `${state.inventory[state.selectedItem]}.${state.poisoned === 1 ? ' Poisoned.' : ''}`);
      assert.equal(await game.page.locator('#spoken-status').getAttribute('role'), 'status');
    });
  }
});
