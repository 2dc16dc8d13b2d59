// The demo theatre: the timeline shown while a demo is watched, a seek that lands where a straight replay
// does, taking over a demo and playing on, share links, and demo files dropped on the page.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {deflateRawSync} from 'node:zlib';
import path from 'node:path';
import {canvasPixels, firstReads, fixturesDir, gameFixture, launchBrowser, openGame, pngPixels, repoRoot, runHeadless, serve,
  siteDir, test} from './support.mjs';

const game = gameFixture();
const SHOTS = '/tmp/krast-shots';
const ending = readFileSync(path.join(repoRoot, 'tests/ending/ending.kdemo'), 'utf8');
const fixture = (name) => readFileSync(path.join(fixturesDir, 'demos', `${name}.kdemo`), 'utf8');


const MINUTE = 1091;  // ticks: a minute of 55 ms ticks (theatre.h)
const JUMP = 91;  // ticks: five seconds

// The ticks a straight replay on the desktop has counted before read `read` of `text`.
const ticksAt = (text, read) => runHeadless(firstReads(text, read)).state.waitFrames;

// The reads where each floor of `text` begins, as the desktop's report of it says.
function floorStarts(text) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-floors-'));
  try {
    const report = path.join(dir, 'report.json');
    runHeadless(text, ['--report', report]);
    return JSON.parse(readFileSync(report, 'utf8')).games.flatMap((g) => g.floors.map((f) => f.firstRead));
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}
// Game time as the bar shows it: m:ss.
const clock = (ticks) => {
  const seconds = Math.floor((ticks * 55) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
};
const timeline = (page) => page.evaluate(() => window.krast.timeline());

// Watches demo text at 1× and pauses it at once (the game before is quit first, so that what is paused is
// the new demo, never the one it replaces). Sound is allowed by a key first: a paused demo must never be
// held by a sound the pause holds.
async function watchPaused(page, text) {
  await page.keyboard.press('Control+q');
  await page.waitForFunction(() => !window.krast.isRunning());
  await page.keyboard.press('Shift');
  await page.evaluate((t) => { window.watching = window.krast.playDemo(t, {speed: 1}); }, text);
  await page.waitForFunction(() => window.krast.phase() === 'watching' && window.krast.timeline() !== null);
  await page.evaluate(() => window.krast.setDemoPaused(true));
  await page.waitForFunction(() => window.krast.timeline().paused);
}

// Waits until a seek has come to read `read` and stands there.
async function seekedTo(page, read) {
  await page.waitForFunction((r) => {
    const t = window.krast.timeline();
    return t && !t.seeking && t.position === r && window.krast.stateDump().keyReads === r;
  }, read, {timeout: 30000, polling: 20});
}

test('the timeline shows while a demo is watched, and its keys work it without reaching the game', async () => {
  const {page} = game;
  await watchPaused(page, fixture('play-5'));
  assert.equal(await page.locator('#demo-bar').isVisible(), true);
  const seek = page.locator('#demo-seek');
  assert.equal(await seek.getAttribute('max'), '20000');
  assert.match(await seek.getAttribute('aria-valuetext'), /20,000/);
  assert.equal(await page.locator('#demo-step').isDisabled(), false, 'Step is offered while paused');

  await page.locator('#screen').focus();
  await page.keyboard.press('Home');
  await seekedTo(page, 0);
  // The jumps go by game time: each lands on the first read that many ticks on (or back) by a straight
  // replay's count; the floor keys on where the desktop's report says a floor begins.
  const text = fixture('play-5');
  const floors = floorStarts(text);
  assert.deepEqual(floors, [23, 12163]);
  const landed = async (key, ticks) => {
    const from = (await timeline(page)).position;
    await page.keyboard.press(key);
    await page.waitForFunction((f) => {
      const t = window.krast.timeline();
      return t && !t.seeking && t.position !== f && window.krast.stateDump().keyReads === t.position;
    }, from, {timeout: 30000, polling: 20});
    const to = (await timeline(page)).position;
    if (ticks !== undefined) {
      const wanted = ticksAt(text, from) + ticks;
      assert.ok(ticksAt(text, to) >= wanted && ticksAt(text, to - 1) < wanted, `${key} from ${from} to ${to}`);
    }
    assert.equal(await page.evaluate(() => window.krast.keysHeld()), 0, `${key} reached the game`);
    return to;
  };
  await landed('ArrowRight', JUMP);
  await landed('ArrowRight', JUMP);
  await landed('ArrowLeft', -JUMP);
  await landed('ArrowUp', MINUTE);
  await landed('ArrowDown', -MINUTE);
  const cases = [
    {key: 'Home', to: 0},
    {key: 'PageDown', to: floors[0]},
    {key: 'PageDown', to: floors[1]},
    {key: 'PageUp', to: floors[0]},
    {key: 'End', to: 19999},
    {key: 'Home', to: 0},
    {key: '.', to: 1},
    {key: ',', to: 0},
  ];
  for (const {key, to} of cases) {
    await page.keyboard.press(key);
    await seekedTo(page, to);
    assert.equal(await page.evaluate(() => window.krast.keysHeld()), 0, `${key} reached the game`);
  }
  // The bar says the game time, the reads beside it for a screen reader and the tooltip.
  await page.keyboard.press('End');
  await seekedTo(page, 19999);
  assert.equal(await page.locator('#demo-reads').textContent(), `${clock(ticksAt(text, 19999))} / ${clock(14073)}`);
  assert.match(await seek.getAttribute('aria-valuetext'), /^\d+:\d\d.*\d+:\d\d.*19,999.*20,000/);
  assert.equal(await page.locator('#demo-marks span').count(), 2, 'a mark for each floor');
  assert.equal(await page.locator('#demo-marks span.game').count(), 2, 'both begin a game');
  await page.keyboard.press('Home');
  await seekedTo(page, 0);

  await page.keyboard.press('+');
  assert.equal(await page.locator('#demo-speed').inputValue(), '2');
  await page.keyboard.press('-');
  await page.keyboard.press('-');
  assert.equal(await page.locator('#demo-speed').inputValue(), '0.5');
  await page.keyboard.press('+');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => !window.krast.timeline().paused);
  assert.equal(await page.locator('#demo-step').isDisabled(), true, 'Step is offered while the demo plays');
  await page.waitForFunction(() => window.krast.timeline().position > 5);
});

test('a seek back and forth lands in the state and picture of a straight replay to that read', async (t) => {
  const {page} = game;
  await watchPaused(page, ending);
  for (const read of [15000, 3000, 22285, 1, 9142]) {
    await t.test(`to read ${read}`, async () => {
      await page.locator('#demo-seek').fill(String(read));
      await seekedTo(page, read);
      const desktop = runHeadless(firstReads(ending, read));
      assert.deepEqual(await page.evaluate(() => window.krast.stateDump()), desktop.state);
      const picture = await pngPixels(page, desktop.png);
      const buffer = await page.evaluate(() => window.krast.backBuffer());
      assert.ok(buffer.every((p, i) => p === picture[i]), 'the back buffer differs from a straight replay\'s');
      const shown = await canvasPixels(page);
      assert.ok(shown.every((p, i) => p === picture[i]), 'the picture shown differs from a straight replay\'s');
    });
  }
});

test('taking over plays on from that very read, and the recording replays to the page\'s state', async () => {
  const {page} = game;
  await watchPaused(page, fixture('guided-6'));
  await page.locator('#demo-seek').fill('4000');
  await seekedTo(page, 4000);
  await page.locator('#screen').focus();
  await page.keyboard.press('t');
  await page.waitForFunction(() => window.krast.phase() === 'playing');
  assert.equal(await page.locator('#demo-bar').isVisible(), false, 'the timeline stays after the take-over');
  assert.equal(await page.evaluate(() => window.krast.timeline()), null);

  for (const key of ['ArrowLeft', 'ArrowUp', ' ', 'ArrowRight']) {
    const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
    await page.keyboard.down(key);
    await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 2, reads, {polling: 10});
    await page.keyboard.up(key);
  }
  await page.evaluate(() => window.krast.stopAtNextKeyRead());
  const recording = await page.evaluate(() => window.krast.recordedDemo());
  const masks = (text) => text.split('\n').slice(1).filter((l) => l.trim() && !l.startsWith('#'))
    .flatMap((l) => { const [m, c] = l.split(' ').map(Number); return Array(c).fill(m); });
  assert.deepEqual(masks(recording).slice(0, 4000), masks(firstReads(fixture('guided-6'), 4000)), 'the demo\'s reads up to the take-over');
  assert.ok(masks(recording).slice(4000).some((m) => m !== 0), 'the player\'s keys are not in the recording');
  assert.deepEqual(runHeadless(recording).state, await page.evaluate(() => window.krast.stateDump()));
});

test('a demo too long for a link is refused with the file offered; a bad file dropped is said', async () => {
  const {page} = game;
  await watchPaused(page, fixture('guided-6'));
  const {error, length} = await page.evaluate(() => window.krast.shareDemo());
  assert.ok(length > 8000);
  assert.match(error, /8,000 文字を超えます。デモのファイルとして保存/);
  assert.equal(await page.locator('#share-save').isVisible(), true);
  await page.locator('#share-close').click();

  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File(['KRAST-DEMO 1\n1 x\n'], 'bad.kdemo', {type: 'text/plain'}));
    document.querySelector('main').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  });
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('bad.kdemo: line 2'));
  assert.equal(await page.evaluate(() => window.krast.phase()), 'watching', 'the demo watched stopped');
});

test('a share link opened in a fresh browser watches the demo to the desktop\'s end state', async () => {
  const {page} = game;
  await watchPaused(page, ending);
  await page.evaluate(() => window.krast.setDemoPaused(false));  // playing: the link is to the whole demo
  const {link} = await page.evaluate(() => window.krast.shareDemo());
  assert.ok(link, 'no link was made');
  assert.ok(!link.includes('&at='), 'a demo playing is shared from its start');
  console.log(`# the share link of the winning demo (22,286 reads): ${link.length} characters`);
  const fragment = link.slice(link.indexOf('#'));
  mkdirSync(SHOTS, {recursive: true});

  const server = await serve(siteDir);
  const phone = await launchBrowser({viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true});
  try {
    const {page: opened, errors} = await openGame(phone.context, `${server.url}${fragment}`);
    await opened.waitForFunction(() => window.krast.phase() === 'watching' && window.krast.timeline() !== null);
    await opened.waitForFunction(() => window.krast.stateDump().keyReads > 300, null, {timeout: 30000});
    const barShown = () => opened.waitForFunction(() =>
      getComputedStyle(document.getElementById('demo-bar')).opacity === '1');
    await opened.mouse.move(20, 20);  // the timeline fades while nothing moves: a pointer that moves brings it back
    await barShown();
    await opened.screenshot({path: path.join(SHOTS, 'share-link-opened-phone.png')});
    await opened.evaluate(() => window.krast.setDemoPaused(true));  // a paused demo's timeline stays
    await barShown();
    await opened.screenshot({path: path.join(SHOTS, 'timeline-phone.png')});
    await opened.evaluate(() => window.krast.setDemoPaused(false));
    await opened.mouse.move(30, 30);
    await opened.locator('#demo-end').click();
    // The demo waits at its end, paused, in the state of the desktop's replay to its end.
    await opened.waitForFunction(() => window.krast.timeline()?.atEnd, null, {timeout: 60000});
    assert.equal(await opened.evaluate(() => window.krast.phase()), 'watching');
    assert.deepEqual(await opened.evaluate(() => window.krast.stateDump()), runHeadless(ending).state);
    assert.deepEqual(errors, []);

    await opened.goto(`${server.url}#demo=not*a*demo`);
    await opened.waitForFunction(() => !document.getElementById('notice').hidden, null, {timeout: 20000});
    assert.match(await opened.locator('#notice').textContent(), /^このリンクのデモは見られません: /);
    await opened.waitForFunction(() => window.krast.phase() === 'playing', null, {timeout: 20000});
  } finally {
    await phone.close();
    await server.close();
  }
});

test('a link with a moment (#demo=…&at=N) opens the demo paused at read N, as --stop-at N; Share paused gives it',
  async () => {
    const {page} = game;
    const packed = deflateRawSync(Buffer.from(ending)).toString('base64url');
    const AT = 12345;
    await page.keyboard.press('Control+q');
    await page.waitForFunction(() => !window.krast.isRunning());
    await page.evaluate((hash) => { location.hash = hash; }, `#demo=${packed}&at=${AT}`);
    await page.waitForFunction((at) => {
      const t = window.krast.timeline();
      return t && t.paused && !t.seeking && t.position === at && window.krast.stateDump().keyReads === at;
    }, AT, {timeout: 30000, polling: 20});
    const desktop = runHeadless(ending, ['--stop-at', String(AT)]);
    assert.deepEqual(await page.evaluate(() => window.krast.stateDump()), desktop.state);
    const [shown, expected] = [await canvasPixels(page), await pngPixels(page, desktop.png)];
    assert.ok(shown.every((p, i) => p === expected[i]), 'the picture of that read');

    // Paused, Share gives the link to this moment.
    const shared = await page.evaluate(() => window.krast.shareDemo());
    assert.ok(shared.link?.endsWith(`&at=${AT}`), `the link: ${shared.link?.slice(-20)}`);
    await page.locator('#share-close').click();

    await page.evaluate((hash) => { location.hash = hash; }, `#demo=${packed}&at=12x`);
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, {timeout: 20000});
    assert.match(await page.locator('#notice').textContent(), /\(at=12x\)/);  // in the page's language
    await page.waitForFunction(() => window.krast.phase() === 'playing', null, {timeout: 20000});
  });
