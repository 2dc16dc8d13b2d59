// The web version as an installable app: its manifest is valid and Chromium finds the page installable;
// the service worker keeps every file the game starts with, then the sounds of this browser's format (and
// not the other's); after one visit the game starts and plays, sounds and all, from the cache with the
// server stopped; a new build's worker takes over and leaves no file of the old build in the cache.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {holdKey, launchBrowser, openGame, saveScreenshot, serve, siteDir} from './support.mjs';

// Every file of the built site, as the page asks for it.
function siteFiles(dir = siteDir) {
  return readdirSync(dir, {withFileTypes: true}).flatMap((entry) => (entry.isDirectory()
    ? siteFiles(path.join(dir, entry.name))
    : [path.relative(siteDir, path.join(dir, entry.name))]));
}

// The game page in a fresh browser with a fresh profile, served by its own server; `extra` as for
// serve(), read at every request, so a test may change what the server serves.
async function withGame(extra, body) {
  const server = await serve(siteDir, extra);
  const browser = await launchBrowser();
  const serverState = {stopped: false};
  try {
    const game = await openGame(browser.context, server.url);
    await body({...game, context: browser.context, url: server.url,
      stopServer: async () => {
        await server.close();
        serverState.stopped = true;
      }});
    assert.deepEqual(game.errors, []);
  } finally {
    await browser.close();
    if (!serverState.stopped) await server.close();
  }
}

// Waits until the page's service worker is active and controls the page; returns its cache's name.
async function controllingWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    return names.length === 1 ? names[0] : names;
  });
}

const cachedPaths = (page, cacheName) => page.evaluate(async (name) => {
  const cache = await caches.open(name);
  return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
}, cacheName);

test('the manifest is valid and Chromium finds the page installable', async () => {
  await withGame({}, async ({page, context}) => {
    await controllingWorker(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.match(manifest.url, /\/manifest\.webmanifest$/);
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, 'The Krast of MORVEX');
    assert.equal(data.display, 'standalone');
    assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(data.icons.some((icon) => icon.sizes === '512x512'), 'no 512 pixel icon');
    // Every icon is a PNG of the size the manifest says.
    for (const icon of data.icons) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });
});

test('after one visit the game starts and plays from the cache with the server stopped', async (t) => {
  await withGame({}, async ({page, stopServer, url}) => {
    const cacheName = await controllingWorker(page);
    assert.match(cacheName, /^krast-\d+\.\d+\.\d+-[0-9a-f]{16}$/);
    const isSound = (file) => file.startsWith('SOUND/');
    await t.test('every file the game starts with is kept at once', async () => {
      const cached = await cachedPaths(page, cacheName);
      for (const file of siteFiles().filter((name) => name !== 'service_worker.js' && !isSound(name))) {
        assert.ok(cached.includes(file), `${file} is not cached`);
      }
    });
    await t.test('then the sounds this browser plays, and only those', async () => {
      const kept = await page.evaluate(() => window.krast.offlineFilled());
      const opus = siteFiles().filter((file) => isSound(file) && file.endsWith('.opus')).sort();
      assert.equal(opus.length, 15);
      assert.deepEqual([...kept].sort(), opus);
      const cachedSounds = (await cachedPaths(page, cacheName)).filter(isSound).sort();
      assert.deepEqual(cachedSounds, opus);
    });

    await stopServer();
    await assert.rejects(fetch(url), 'the server still answers');
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
    // Every sound comes from the cache too.
    const sounds = await page.evaluate(() => Promise.all(
      ['SOUND/T000.opus', 'SOUND/TEND.opus'].map((file) => fetch(file).then((r) => r.ok && r.arrayBuffer()))
        .map((body) => body.then((bytes) => bytes && bytes.byteLength > 100))));
    assert.deepEqual(sounds, [true, true]);

    // A game starts, and the hero takes a step to a free cell.
    await holdKey(page, ' ');
    await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {timeout: 10000});
    // The new game's sound was heard, from the cache.
    await page.waitForFunction(() => window.krast.soundsHeard().length > 0, null, {timeout: 10000});
    assert.deepEqual(await page.evaluate(() => window.krast.soundsHeard()), [{slot: 2, mode: 1}]);
    const before = await page.evaluate(() => window.krast.stateDump());
    const [key, dx, dy] = [['ArrowLeft', -1, 0], ['ArrowRight', 1, 0], ['ArrowUp', 0, -1], ['ArrowDown', 0, 1]]
      .find(([, x, y]) => before.terrainMap[before.playerX + x][before.playerY + y] === 0 &&
        before.objectMap[before.playerX + x][before.playerY + y] === 0);
    await page.keyboard.down(key);
    await page.waitForFunction(([x, y]) => {
      const s = window.krast.stateDump();
      return s.playerX !== x || s.playerY !== y;
    }, [before.playerX, before.playerY], {polling: 10, timeout: 10000});
    await page.keyboard.up(key);
    const after = await page.evaluate(() => window.krast.stateDump());
    assert.deepEqual([after.playerX, after.playerY], [before.playerX + dx, before.playerY + dy]);
    assert.deepEqual(failed, []);
    await saveScreenshot(page, 'offline.png');
  });
});

test('a new build\'s worker replaces the cache, so the page shows the new build', async () => {
  const extra = {};
  await withGame(extra, async ({page}) => {
    const oldCache = await controllingWorker(page);
    // A new build: a changed style sheet, and so a worker with a new cache name.
    const worker = readFileSync(path.join(siteDir, 'service_worker.js'), 'utf8');
    extra['/service_worker.js'] = worker.replace(oldCache, 'krast-next-build');
    extra['/krast_page.css'] = `${readFileSync(path.join(siteDir, 'krast_page.css'), 'utf8')}\n/* next build */\n`;
    // The page looks for a new worker (as at every visit); the new one fills its cache and takes over.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const found = new Promise((resolve) => registration.addEventListener('updatefound', resolve, {once: true}));
      await registration.update();
      await found;
      const worker = registration.installing;
      await new Promise((resolve) => {
        const check = () => worker.state === 'activated' && resolve();
        worker.addEventListener('statechange', check);
        check();
      });
    });
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.state), 'activated');
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['krast-next-build']);
    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0, null, {timeout: 20000});
    const css = await page.evaluate(() => fetch('krast_page.css').then((r) => r.text()));
    assert.match(css, /next build/);
  });
});
