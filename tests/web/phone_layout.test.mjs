// The page on a phone: the picture and the touch controls take the screen, the page's controls wait behind
// "Options" in the caption, nothing needed for play is below the fold on its side, and the Keys dialog fits
// the screen with every control in reach.
import assert from 'node:assert/strict';
import {gameWaitsForPress, openGame, pointIn, savePageScreenshot, siteAndChromium, test, touchScreen} from './support.mjs';

const shared = siteAndChromium();
const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};
const PHONE = {deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const FOR_PLAY = ['#screen', '#menu-file', '#menu-view', '#menu-sound', '#touch-dpad', '[data-key="shift"]',
  '[data-key="space"]', '[data-key="tab"]', '[data-key="enter"]', '#page-controls-button'];
const PAGE_CONTROLS = ['#fullscreen', '#save-demo', '#watch-demo', '#demo-speed', '#picture-size', '#sharp-scaling',
  '#touch-toggle', '#continue', '#keys', '#help-button', '#sound-on', '#volume', '#language'];

async function withPhone(viewport, use) {
  const context = await shared.browser.newContext({...PHONE, viewport, serviceWorkers: 'block'});
  try {
    const {page, errors} = await openGame(context, shared.server.url);
    await use(page, await touchScreen(page));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

const within = (box, viewport) => box && box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= viewport.width + 0.5 &&
  box.y + box.height <= viewport.height + 0.5;

// Each control is on the screen, or comes onto it when scrolled to (as a finger would).
async function assertReachable(page, selectors, viewport, what) {
  for (const selector of selectors) {
    const control = page.locator(selector);
    assert.ok(await control.isVisible(), `${what}: ${selector} is not shown`);
    await control.scrollIntoViewIfNeeded();
    const box = await control.boundingBox();
    assert.ok(within(box, viewport), `${what}: ${selector} cannot be brought onto the screen: ${JSON.stringify(box)}`);
  }
}

test('on a phone the page\'s controls wait behind "Options", and all for play is on the screen', async (t) => {
  for (const [name, viewport] of [['upright', PORTRAIT], ['on its side', LANDSCAPE]]) {
    await t.test(name, async () => {
      await withPhone(viewport, async (page, touch) => {
        await gameWaitsForPress(page);
        await touch.tap(...await pointIn(page, '#screen'));  // "PUSH SPACE KEY"
        await page.waitForFunction(() => window.krast.stateDump().floorNo === 1);
        for (const selector of FOR_PLAY) {
          const box = await page.locator(selector).boundingBox();
          assert.ok(within(box, viewport), `${selector} is not wholly on the screen: ${JSON.stringify(box)}`);
        }
        for (const selector of PAGE_CONTROLS) {
          assert.equal(await page.locator(selector).isVisible(), false, `${selector} is shown before "Options"`);
        }
        const picture = await page.locator('#screen').boundingBox();
        const room = picture.width * picture.height / (viewport.width * viewport.height);
        console.log(`a phone ${name}: the picture takes ${(100 * room).toFixed(0)} % of the screen`);
        if (viewport === PORTRAIT) {
          // Upright the picture takes the width, and the touch controls grow into the room left below it.
          assert.ok(picture.width >= viewport.width - 24, `the picture is ${picture.width} wide`);
          const pad = await page.locator('#touch-dpad').boundingBox();
          assert.ok(pad.width >= 170, `the pad is ${pad.width} wide, with the room for more below`);
        } else {
          assert.ok(picture.height >= 0.65 * viewport.height, `on its side the picture is ${picture.height} high`);
        }
        await savePageScreenshot(page, `phone-${viewport.width > viewport.height ? 'landscape' : 'portrait'}-play.png`);

        await touch.tap(...await pointIn(page, '#page-controls-button'));
        assert.equal(await page.locator('#page-controls-button').getAttribute('aria-expanded'), 'true');
        await assertReachable(page, PAGE_CONTROLS, viewport, `${name}, options open`);
        if (viewport === PORTRAIT) await savePageScreenshot(page, 'phone-options.png');
        await touch.tap(...await pointIn(page, '#game-window .caption-text'));
        assert.equal(await page.locator('#fullscreen').isVisible(), false, 'a tap elsewhere did not put them away');
        assert.equal(await page.locator('#page-controls-button').getAttribute('aria-expanded'), 'false');
      });
    });
  }
});

test('on a wide screen the page\'s controls are shown and "Options" is not', async () => {
  const context = await shared.browser.newContext({viewport: {width: 1280, height: 800}, serviceWorkers: 'block'});
  try {
    const {page} = await openGame(context, shared.server.url);
    assert.equal(await page.locator('#page-controls-button').isVisible(), false);
    for (const selector of PAGE_CONTROLS) assert.ok(await page.locator(selector).isVisible(), `${selector} is hidden`);
  } finally {
    await context.close();
  }
});

test('the Keys dialog fits a phone either way up, every control in reach', async (t) => {
  for (const [name, viewport] of [['upright', PORTRAIT], ['on its side', LANDSCAPE]]) {
    await t.test(name, async () => {
      await withPhone(viewport, async (page, touch) => {
        await touch.tap(...await pointIn(page, '#page-controls-button'));
        await touch.tap(...await pointIn(page, '#keys'));
        await page.locator('#keys-dialog .key-close').waitFor({state: 'visible'});
        const sideways = await page.locator('#keys-dialog').evaluate((d) => d.scrollWidth - d.clientWidth);
        assert.ok(sideways <= 0, `the dialog's rows are ${sideways} page pixels wider than the dialog`);
        const dialog = await page.locator('#keys-dialog').boundingBox();
        assert.ok(within(dialog, viewport), `the dialog is not wholly on the screen: ${JSON.stringify(dialog)}`);
        const controls = await page.locator('#keys-dialog button').count();
        assert.equal(controls, 8 * 3 + 2);
        for (let i = 0; i < controls; ++i) {
          const control = page.locator('#keys-dialog button').nth(i);
          await control.scrollIntoViewIfNeeded();
          const box = await control.boundingBox();
          assert.ok(within(box, viewport) && within(box, {width: dialog.x + dialog.width, height: dialog.y + dialog.height}),
            `${name}: button ${i} of the dialog is out of reach: ${JSON.stringify(box)}`);
        }
        await savePageScreenshot(page, `phone-keys-dialog-${viewport.width > viewport.height ? 'landscape' : 'portrait'}.png`);
        await touch.tap(...await pointIn(page, '#keys-dialog .key-close'));
        assert.equal(await page.locator('#keys-dialog').isVisible(), false);
      });
    });
  }
});

// The window sizes of the layout tests, and a low phone on its side.
const SIZES = [[320, 480], [375, 667], [500, 400], [640, 360], [800, 600], [1024, 768], [1280, 800], [1366, 768],
  [1920, 1080], [412, 915], [844, 390], [800, 360]];
const FOR_WATCHING = ['#demo-seek', '#demo-pause', '#demo-take-over'];

test('on a touch screen of any size, all for play and for a demo watched is on the screen unscrolled', async (t) => {
  const demo = `KRAST-DEMO 1\n0 40\n16 2\n0 ${20000}\n`;
  for (const [width, height] of SIZES) {
    await t.test(`${width} by ${height}`, async () => {
      const viewport = {width, height};
      await withPhone(viewport, async (page) => {
        const offScreen = async (selectors) => {
          const out = [];
          for (const selector of selectors) {
            if (selector === '#page-controls-button' && !await page.locator(selector).isVisible()) continue;  // a wide screen's
            const box = await page.locator(selector).boundingBox();
            if (!within(box, viewport)) out.push(`${selector} at ${JSON.stringify(box)}`);
          }
          return out;
        };
        assert.deepEqual(await offScreen([...FOR_PLAY, '#status']), [], 'in play');
        const picture = await page.locator('#screen').boundingBox();
        if (width === 390 || (width < height && width <= 412)) {
          // Upright, the picture takes the width there is (less the window's frame).
          assert.ok(picture.width >= width - 24, `upright, the picture is ${picture.width} of ${width} wide`);
        }
        page.evaluate((text) => window.krast.playDemo(text), demo).catch(() => {});  // ends with the page
        await page.waitForFunction(() => window.krast.phase() === 'watching' && !document.getElementById('demo-bar').hidden);
        await page.evaluate(() => window.krast.setDemoPaused(true));  // the paused timeline stays, not faded
        // Laid out again once the timeline has its room.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.deepEqual(await offScreen([...FOR_PLAY, '#status', ...FOR_WATCHING]), [], 'watching');
        if (width === 800 && height === 360) await savePageScreenshot(page, 'phone-800x360-watching.png');
      });
    });
  }
});
