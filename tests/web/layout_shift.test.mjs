// The page does not jump while it loads: the picture's room is kept from the first paint, so the
// layout shift (as browsers score it) stays small on a desktop window and on a phone either way up.
import assert from 'node:assert/strict';
import {siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const GOOD_SHIFT = 0.1;  // "good" cumulative layout shift, as web performance tools grade it

// The page loaded in a fresh context, scored from the first paint until the title is shown and the
// menu's glyphs are drawn (the last things that size the page).
async function layoutShift(contextOptions) {
  const context = await shared.browser.newContext({...contextOptions, serviceWorkers: 'block'});
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.layoutShifts = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (entry.hadRecentInput) continue;
          const moved = entry.sources.map((source) => source.node?.id || source.node?.className || source.node?.nodeName);
          window.layoutShifts.push({value: entry.value, moved});
        }
      }).observe({type: 'layout-shift', buffered: true});
    });
    await page.goto(shared.server.url);
    await page.waitForFunction(() => window.krast?.framesShown() > 0 &&
      document.querySelector('.menubar').classList.contains('glyphs-drawn'), null, {timeout: 20000});
    // Two more frames of the browser, so that a last shift is reported.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return page.evaluate(() => window.layoutShifts);
  } finally {
    await context.close();
  }
}

test('the page keeps the picture\'s room from its first paint', async () => {
  const contexts = [
    ['a desktop window', {viewport: {width: 1280, height: 800}}],
    ['a phone upright', {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true}],
    ['a phone on its side', {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true}],
  ];
  for (const [what, options] of contexts) {
    const shifts = await layoutShift(options);
    const total = shifts.reduce((sum, shift) => sum + shift.value, 0);
    console.log(`${what}: layout shift ${total.toFixed(3)}` +
      (shifts.length ? ` (${shifts.map((s) => `${s.value.toFixed(3)} moving ${s.moved.join(', ')}`).join('; ')})` : ''));
    assert.ok(total < GOOD_SHIFT, `${what}: the page shifts by ${total.toFixed(3)} while it loads`);
  }
});
