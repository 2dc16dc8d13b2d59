// What a screen reader hears: what the game's narrator (the desktop's own) says of what happens, in the
// chosen language, in a polite live region of Chromium's accessibility tree; the same texts the desktop
// says for the same reads; and the answers to Ctrl+A, Ctrl+V, Ctrl+M, Ctrl+I and the Status button.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fixturesDir, gameFixture, krastBinary, test} from './support.mjs';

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

// What the desktop program says for a demo's reads (its headless replay's speech log), one text a line.
function desktopSays(name, language) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-speech-'));
  try {
    writeFileSync(path.join(dir, 'run.kdemo'), demo(name));
    execFileSync(krastBinary, ['--headless', '--play', path.join(dir, 'run.kdemo'), '--language', language,
      '--speech-log', path.join(dir, 'said.txt')]);
    return readFileSync(path.join(dir, 'said.txt'), 'utf8').split('\n').filter((line) => line !== '');
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

async function watch(name, language) {
  await game.page.locator('#language').selectOption(language);
  await game.page.evaluate(() => document.getElementById('game-messages').replaceChildren());  // this game's only
  const result = await game.page.evaluate((text) => window.krast.playDemo(text, {fast: true}), demo(name));
  assert.deepEqual(result, {error: null});
  return game.page.evaluate(() => window.krast.stateDump());
}

test('the page says what the desktop says for the same reads, in the language chosen, politely', async (t) => {
  for (const [name, language, regionName] of [['play-5', 'en', 'Game messages'], ['mash-2', 'ja', 'ゲームのメッセージ']]) {
    await t.test(`${name} in ${language}`, async () => {
      const state = await watch(name, language);
      const spoken = await game.page.evaluate(() => window.krast.spokenTexts());
      const desktop = desktopSays(name, language);
      assert.ok(spoken.length > 0);
      assert.deepEqual(spoken, desktop.slice(-spoken.length), 'the narrator\'s last texts, as the desktop says them');
      if (desktop.length <= 64) assert.deepEqual(spoken, desktop);
      // The game's messages are among them, in the box's words.
      for (const role of state.messages) {
        if (WORDS[language][role]) assert.ok(desktop.includes(WORDS[language][role]), `${role}: ${desktop.join(' | ')}`);
      }
      const region = await liveRegion(regionName);  // its name in the page's language
      assert.equal(region.role, 'log');
      assert.equal(region.live, 'polite');
      // A demo watched quickly says only the last few texts of a tick: what the region holds is the
      // narrator's, in order, ending with its last.
      assert.equal(region.texts.at(-1), spoken.at(-1));
      let next = 0;
      for (const text of region.texts) {
        next = desktop.indexOf(text, next) + 1;
        assert.ok(next > 0, `"${text}" is not said by the desktop, in order: ${region.texts.join(' | ')}`);
      }
      const langs = await game.page.locator('#game-messages p').evaluateAll((lines) => lines.map((line) => line.lang));
      assert.ok(langs.length > 0 && langs.every((lang) => lang === language), langs.join(' '));
    });
  }
});

test('Ctrl+A, Ctrl+V, Ctrl+M, Ctrl+I and the Status button ask the narrator', async (t) => {
  const state = await watch('play-5', 'en');
  const asked = [
    ['Ctrl+A', () => game.page.keyboard.press('Control+a'), /^north [a-z ]+; north-east .*; north-west [a-z ]+\.$/],
    ['Ctrl+V', () => game.page.keyboard.press('Control+v'), /^Nothing in view\.$| \d+ (east|west|north|south)/],
    ['Ctrl+M', () => game.page.keyboard.press('Control+m'), /On the map: \d+ across, \d+ down\.$/],
    ['Ctrl+I', () => game.page.keyboard.press('Control+i'),
      new RegExp(`^Floor ${state.floorNo}\\. Life ${state.life} of ${state.maxLife}\\. Food ${state.food} of ` +
        `${state.maxFood}\\. Experience ${state.exp} of ${state.nextExp}, level \\d+\\. .*Item: `)],
    ['the button', () => game.page.locator('#say-status').click(), new RegExp(`^Floor ${state.floorNo}\\. `)],
  ];
  for (const [how, ask, said] of asked) {
    await t.test(how, async () => {
      await game.page.evaluate(() => { document.getElementById('spoken-status').textContent = ''; });
      await game.page.locator('#screen').focus();
      await ask();
      await game.page.waitForFunction(() => document.getElementById('spoken-status').textContent);
      const text = await game.page.locator('#spoken-status').textContent();
      assert.match(text, said);
      assert.equal(await game.page.locator('#spoken-status').getAttribute('role'), 'status');
      assert.equal(await game.page.locator('#spoken-status').getAttribute('lang'), 'en');
    });
  }
});
