// What the browser tests share: a static server for the built page, Debian's Chromium, the headless
// desktop run, and reading the canvas.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync, existsSync} from 'node:fs';
import {createServer} from 'node:http';
import {after, before, test as nodeTest} from 'node:test';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
export const siteDir = process.env.KRAST_WEB_SITE || path.join(repoRoot, 'build-web/site');
export const krastBinary = process.env.KRAST_BINARY || path.join(repoRoot, 'build-test/shell/krast');
export const fixturesDir = path.join(repoRoot, 'tests/fixtures');
export const screenshotDir = path.join(repoRoot, 'build-web/screenshots');

// Each test's limit: a browser test on a busy machine takes seconds, a hung one would never end.
const TEST_TIMEOUT_MS = 180000;
const HOOK_TIMEOUT_MS = 60000;

// node:test's test, with the limit above.
export function test(name, body) {
  return nodeTest(name, {timeout: TEST_TIMEOUT_MS}, body);
}

// Browsers and servers not closed yet: a test that timed out never reaches its own `finally`, and what it
// left open would keep the test file running until the whole run's limit. Closed after the file's tests.
const leftOpen = new Set();
function closedAfterTheTests(close) {
  const once = async () => {
    if (!leftOpen.delete(once)) return;
    await close();
  };
  leftOpen.add(once);
  return once;
}
after(async () => {
  for (const close of [...leftOpen]) await close().catch(() => {});
}, {timeout: HOOK_TIMEOUT_MS});

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.wav': 'audio/wav',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.opus': 'audio/ogg',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `root` on a free loopback port; `extra` maps URL paths to what is served instead of files: bytes,
// null (not found), or a function giving either (or a promise of either), called for each request.
// `log`, when given, gets {file, referer, arrivedAt, answeredAt} for each request, its times (performance.now())
// taken as the request came and just before its answer was sent: a request that came after another's answer
// was made after it, whatever order a browser's own events say.
export async function serve(root, extra = {}, {log = null} = {}) {
  const server = createServer(async (request, response) => {
    let urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const entry = {file: urlPath.slice(1), referer: request.headers.referer || '', arrivedAt: performance.now(),
      answeredAt: null};
    log?.push(entry);
    const replaced = extra[urlPath];
    const body = urlPath in extra ? await (typeof replaced === 'function' ? replaced() : replaced)
      : readSafely(root, urlPath);
    entry.answeredAt = performance.now();
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': MIME[path.extname(urlPath).toLowerCase()] || 'application/octet-stream'});
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // Closing ends the kept-alive connections too: a stopped server answers nothing.
  const close = closedAfterTheTests(() => new Promise((r) => {
    server.close(r);
    server.closeAllConnections();
  }));
  return {url: `http://127.0.0.1:${server.address().port}/`, close};
}

function readSafely(root, urlPath) {
  const file = path.join(root, path.normalize(urlPath));
  if (!file.startsWith(root) || !existsSync(file)) return null;
  try {
    return readFileSync(file);
  } catch {
    return null;
  }
}

const CHROMIUM = {
  executablePath: process.env.KRAST_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-quic', '--no-first-run', '--disable-sync',
    '--autoplay-policy=document-user-activation-required'],  // audio only after a key or click
};

// The browser's language unless a test says otherwise: with nothing stored the page then speaks Japanese,
// as the desktop's headless runs (whose pictures the tests compare) do.
const LOCALE = 'ja-JP';

// Debian's Chromium, headless, with a fresh profile that is removed on close. `contextOptions` as for
// Playwright's browser contexts (viewport, deviceScaleFactor, hasTouch, isMobile, locale...).
export async function launchBrowser(contextOptions = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'krast-web-profile-'));
  const context = await chromium.launchPersistentContext(profile, {locale: LOCALE, ...contextOptions, ...CHROMIUM});
  return {
    context,
    close: closedAfterTheTests(async () => {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    }),
  };
}

// Debian's Chromium, headless, for tests that open many browser contexts (window sizes, pixel ratios,
// sites served differently), each with its own storage: one start of the browser for them all. Its
// contexts speak LOCALE unless given another.
export async function launchChromium() {
  const browser = await chromium.launch(CHROMIUM);
  browser.close = closedAfterTheTests(browser.close.bind(browser));
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({locale: LOCALE, ...options});
  return browser;
}

// Opens the page and waits until the game has shown its first picture.
export async function openGame(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
  return {page, errors};
}

// For a test file: the game page in a fresh browser, opened before its tests; after them, the page must
// have thrown no error. `extraFiles` as for serve.
export function gameFixture(extraFiles = {}) {
  const game = {page: null, errors: null};
  let server;
  let browser;
  before(async () => {
    server = await serve(siteDir, extraFiles);
    browser = await launchBrowser();
    Object.assign(game, await openGame(browser.context, server.url));
  }, {timeout: HOOK_TIMEOUT_MS});
  after(async () => {
    await browser?.close();
    await server?.close();
    assert.deepEqual(game.errors, []);
  }, {timeout: HOOK_TIMEOUT_MS});
  return game;
}

// For a test file whose tests open browser contexts of their own: the built site served and Chromium
// started once, before its tests; both closed after them.
export function siteAndChromium() {
  const shared = {server: null, browser: null};
  before(async () => {
    shared.server = await serve(siteDir);
    shared.browser = await launchChromium();
  }, {timeout: HOOK_TIMEOUT_MS});
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  }, {timeout: HOOK_TIMEOUT_MS});
  return shared;
}

// The canvas as 0xRRGGBB numbers, row by row.
export async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return pixels;
  });
}

// Decodes a PNG in the page (the browser has the decoder) into 0xRRGGBB numbers.
export async function pngPixels(page, pngBytes) {
  const dataUrl = `data:image/png;base64,${Buffer.from(pngBytes).toString('base64')}`;
  return page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return pixels;
  }, dataUrl);
}

// Demo text without its notes and comments: its key reads alone, as a test compares them read for read
// (the notes say which program wrote a demo, which differs between the page and the desktop).
export function keyReadsOf(text) {
  return text.split('\n').map((line) => line.replace(/\s*#.*$/, '')).filter((line, i) => i === 0 || line.trim())
    .map((line) => `${line}\n`).join('');
}

// Demo text of the first `reads` key reads of `text`.
export function firstReads(text, reads) {
  const lines = ['KRAST-DEMO 1'];
  let left = reads;
  for (const line of text.split('\n').slice(1)) {
    if (!line.trim() || line.startsWith('#') || left === 0) continue;
    const [mask, count] = line.split(' ').map(Number);
    lines.push(`${mask} ${Math.min(count, left)}`);
    left -= Math.min(count, left);
  }
  return `${lines.join('\n')}\n`;
}

// Plays demo text on the desktop program without a window; returns its state dump and screenshot.
// `options`: more of the program's options (`--language en`).
export function runHeadless(demoText, options = []) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-headless-'));
  try {
    const demo = path.join(dir, 'run.kdemo');
    writeFileSync(demo, demoText);
    const dump = path.join(dir, 'state.json');
    const screenshot = path.join(dir, 'screen.png');
    execFileSync(krastBinary, ['--headless', '--play', demo, '--dump-state', dump, '--screenshot', screenshot,
      ...options]);
    return {state: JSON.parse(readFileSync(dump, 'utf8')), png: readFileSync(screenshot)};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

export async function saveScreenshot(page, name) {
  mkdirSync(screenshotDir, {recursive: true});
  const file = path.join(screenshotDir, name);
  await page.locator('#game-window').screenshot({path: file});
  return file;
}

// The whole visible page, as a player sees it.
export async function savePageScreenshot(page, name) {
  mkdirSync(screenshotDir, {recursive: true});
  const file = path.join(screenshotDir, name);
  await page.screenshot({path: file});
  return file;
}

// Waits until the game, playing, has read the page's keys with nothing held, and nothing is held now: a key
// pressed from then on is a new press. The title, game over and the ending first wait for every key held
// from before to be let go, so a key pressed before the game's first read there would count as one of those;
// and a press made before any read has seen the last one let go would join it.
export async function gameWaitsForPress(page) {
  await page.waitForFunction(() => window.krast.lastKeysRead() === 0 && window.krast.keysHeld() === 0, null,
    {polling: 10});
}

// Presses a game key once the game waits for a new press, holds it until the game has read the keys at
// least once since the page saw it go down (however slowly the machine ticks or the page takes its input),
// then lets it go.
export async function holdKey(page, key) {
  await gameWaitsForPress(page);
  await page.keyboard.down(key);
  const seenAt = await page.waitForFunction(
    () => window.krast.keysHeld() !== 0 && {reads: window.krast.stateDump().keyReads}, null, {polling: 10});
  const {reads} = await seenAt.jsonValue();
  await page.waitForFunction((n) => window.krast.stateDump().keyReads > n, reads, {polling: 10, timeout: 10000});
  await page.keyboard.up(key);
}

// Fingers on the page's touch screen (a context made with hasTouch), through the browser's own input
// events: fingers go down one by one, held together, and are all lifted at once (the browser's
// protocol lifts no single finger while others stay).
export async function touchScreen(page) {
  const session = await page.context().newCDPSession(page);
  const fingers = new Map();  // id -> {x, y}
  const send = (type) => session.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [...fingers].map(([id, {x, y}]) => ({id, x, y})),
  });
  return {
    async down(x, y) {
      fingers.set(fingers.size + 1, {x, y});
      await send('touchStart');
    },
    async liftAll() {
      fingers.clear();
      await send('touchEnd');
    },
    async tap(x, y) {
      await this.down(x, y);
      await this.liftAll();
    },
  };
}

// A point of an element on the page at fractions (0 to 1) of its box; the centre by default.
export async function pointIn(page, selector, fx = 0.5, fy = 0.5) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is not on the page`);
  return [box.x + fx * box.width, box.y + fy * box.height];
}
