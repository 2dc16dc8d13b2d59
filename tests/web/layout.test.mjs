// The picture's size on the page: whole-number scales that fit (in the screen's own pixels), stretched
// on request, Enlarge and Shrink as fixed sizes, fullscreen alike, nothing out of reach at any window
// size; the choices kept across visits.
import assert from 'node:assert/strict';
import {openGame, savePageScreenshot, saveScreenshot, siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();

// A fresh browser context with the game open; closed when `use` is done.
async function withGame(contextOptions, use) {
  const context = await shared.browser.newContext(contextOptions);
  try {
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

const canvasBox = (page) => page.locator('#screen').boundingBox();

async function pickFromViewMenu(page, item) {
  await page.locator('.menu-title', {hasText: '表示'}).click();
  await page.locator('.menu-items [data-command]', {hasText: item}).click();
}

// Every part of the page a player uses lies within the window's width, and the page never scrolls
// sideways: what is below the window is reached by scrolling down, what waits behind "Options" (on a
// narrow or low window) by opening it.
async function assertAllReachable(page, viewport, what) {
  await withPageControls(page, () => assertAllWithin(page, viewport, what));
}

// Runs `use` with the page's controls shown: "Options" opened first where they wait behind it, and closed after.
async function withPageControls(page, use) {
  const options = page.locator('#page-controls-button');
  const tucked = await options.isVisible() && await options.getAttribute('aria-expanded') === 'false';
  if (tucked) await options.click();
  await use();
  if (tucked) await options.click();
}

async function assertAllWithin(page, viewport, what) {
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(overflow <= viewport.width, `${what}: the page is ${overflow} wide in a ${viewport.width} window`);
  const selectors = ['#screen', '#menu-file', '#menu-sound', '#fullscreen', '#save-demo', '#watch-demo',
    '#picture-size', '#touch-toggle', '#status'];
  for (const selector of selectors) {
    const box = await page.locator(selector).boundingBox();
    assert.ok(box, `${what}: ${selector} is not shown`);
    assert.ok(box.x >= 0 && box.x + box.width <= viewport.width + 0.5,
      `${what}: ${selector} lies outside the window, at x ${box.x} to ${box.x + box.width}`);
    assert.ok(box.y >= 0, `${what}: ${selector} lies above the page's top, at y ${box.y}`);
  }
}

test('every part of the page stays within reach, whatever the window and the size chosen', async () => {
  await withGame({viewport: {width: 1024, height: 768}}, async (page) => {
    const viewports = [[320, 480], [375, 667], [500, 400], [640, 360], [800, 600]];
    for (const [width, height] of viewports) {
      await page.setViewportSize({width, height});
      for (const item of ['拡大', '縮小']) {
        await pickFromViewMenu(page, item);
        await assertAllReachable(page, {width, height}, `${width} by ${height} after ${item}`);
      }
      await withPageControls(page, () => page.locator('#picture-size').selectOption('fit'));
      await assertAllReachable(page, {width, height}, `${width} by ${height} fitted`);
      const box = await canvasBox(page);
      assert.ok(box.y + box.height <= height, `${width} by ${height}: the fitted picture runs past the window's foot`);
    }
  });
});

test('the picture takes the largest whole-number scale that fits, in the screen\'s own pixels', async (t) => {
  const cases = [
    // [window, device pixels per page pixel, picture in page pixels, in fullscreen]
    [{width: 1920, height: 1080}, 1, [1280, 800], [1600, 1000]],
    [{width: 1366, height: 768}, 1, [960, 600], [960, 600]],
    [{width: 1280, height: 800}, 2, [960, 600], [1120, 700]],
    [{width: 412, height: 915}, 2.625, [365.7142857142857, 228.57142857142858], null],
  ];
  for (const [viewport, deviceScaleFactor, size, fullscreenSize] of cases) {
    await t.test(`${viewport.width} by ${viewport.height} at ${deviceScaleFactor} device pixels`, async () => {
      await withGame({viewport, deviceScaleFactor}, async (page) => {
        const box = await canvasBox(page);
        // Boxes are measured in 64ths of a page pixel.
        assert.ok(Math.abs(box.width - size[0]) < 0.05 && Math.abs(box.height - size[1]) < 0.05,
          `the picture is ${box.width} by ${box.height}, not ${size.join(' by ')}`);
        const devicePixels = box.width * deviceScaleFactor;
        assert.ok(Math.abs(devicePixels / 320 - Math.round(devicePixels / 320)) < 0.001,
          `${devicePixels} screen pixels is no whole multiple of 320`);
        if (viewport.width === 1920) {
          await saveScreenshot(page, 'desktop-1920.png');
          await savePageScreenshot(page, 'desktop-1920-page.png');
        }
        if (!fullscreenSize) return;
        await page.locator('#fullscreen').click();
        await page.waitForFunction(() => document.fullscreenElement?.id === 'game-window');
        // The picture follows the new size once the page has seen it.
        await page.waitForFunction(([w]) => Math.abs(document.getElementById('screen').offsetWidth - w) < 0.5,
          fullscreenSize, {timeout: 5000}).catch(() => {});
        const full = await canvasBox(page);
        assert.deepEqual([full.width, full.height], fullscreenSize, 'in fullscreen');
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => document.fullscreenElement === null);
      });
    });
  }
});

test('the scale for the room: whole screen pixels when sharp and at least 1:1, else all the room', async () => {
  const cases = [
    // [room width, height, size, scaling, device pixels per page pixel, page pixels per picture pixel]
    [1900, 970, 'fit', 'sharp', 1, 4],
    [1900, 970, 'fit', 'stretched', 1, 4.85],
    [700, 440, 'fit', 'sharp', 1.5, 2],
    [376, 800, 'fit', 'sharp', 3, 1],
    [376, 800, 'fit', 'stretched', 3, 1.175],
    [244, 300, 'fit', 'sharp', 2, 0.7625],      // 1 screen pixel each would be half size: stretched
    [300, 180, 'fit', 'sharp', 1, 0.9],
    [1900, 970, 'large', 'sharp', 1, 2],
    [500, 970, 'large', 'sharp', 1, 1.5625],    // Enlarge where it does not fit: as large as fits
    [1900, 970, 'small', 'stretched', 1, 1],
    [10, 10, 'fit', 'sharp', 1, 0.25],          // never smaller than a quarter
  ];
  await withGame({viewport: {width: 800, height: 600}}, async (page) => {
    const scales = await page.evaluate((table) => table.map(([w, h, size, scaling, devicePixelRatio]) =>
      window.KrastWeb.pictureScale(w, h, {size, scaling, devicePixelRatio})), cases);
    cases.forEach((row, i) => assert.ok(Math.abs(scales[i] - row[5]) < 1e-9, `${row.join(', ')}: got ${scales[i]}`));
  });
});

test('stretched, the picture fills the room; Enlarge and Shrink are fixed sizes; all is kept for next time', async () => {
  const viewport = {width: 1920, height: 1080};
  await withGame({viewport}, async (page) => {
    await page.locator('#sharp-scaling').uncheck();
    const stretched = await canvasBox(page);
    const window = await page.locator('#game-window').boundingBox();
    assert.ok(stretched.height > 900 && window.y + window.height <= viewport.height,
      `stretched to ${stretched.height} high, the window's foot at ${window.y + window.height}`);
    assert.ok(Math.abs(stretched.width * 200 - stretched.height * 320) < 320, 'the shape is not kept');
    await pickFromViewMenu(page, '拡大');
    assert.deepEqual(await canvasBox(page).then((b) => [b.width, b.height]), [640, 400]);
    await page.locator('.menu-title', {hasText: 'サウンド'}).click();
    await page.locator('#sound-item').click();
    await page.locator('#demo-speed').selectOption('4');

    await page.reload();
    await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0);
    assert.deepEqual(await canvasBox(page).then((b) => [b.width, b.height]), [640, 400], 'Enlarge was forgotten');
    assert.deepEqual(await page.evaluate(() => ({
      size: document.getElementById('picture-size').value,
      sharp: document.getElementById('sharp-scaling').checked,
      sound: document.getElementById('sound-item').getAttribute('aria-checked'),
      speed: document.getElementById('demo-speed').value,
    })), {size: 'large', sharp: false, sound: 'false', speed: '4'});
    await page.locator('#picture-size').selectOption('fit');
    const refitted = await canvasBox(page);
    assert.equal(refitted.height, stretched.height, 'stretched was forgotten');
  });
});

test('a damaged or unreadable setting falls back to the default', async () => {
  await withGame({viewport: {width: 1920, height: 1080}}, async (page) => {
    for (const saved of ['{"size":"huge","scaling":7,"sound":"yes"}', 'not json']) {
      await page.evaluate((text) => localStorage.setItem('krast.settings', text), saved);
      await page.reload();
      await page.waitForFunction(() => window.krast && window.krast.framesShown() > 0);
      assert.deepEqual(await canvasBox(page).then((b) => [b.width, b.height]), [1280, 800], saved);
      assert.equal(await page.locator('#sound-item').getAttribute('aria-checked'), 'true', saved);
    }
  });
});
