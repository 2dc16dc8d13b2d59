import {chromium} from 'playwright-core';
import fs from 'node:fs';
const browser = await chromium.launch({executablePath: '/usr/bin/chromium'});
const page = await browser.newPage();
await page.goto('http://127.0.0.1:8766/');
await page.waitForFunction(() => window.krast?.framesShown() > 0, null, {timeout: 30000});
const text = fs.readFileSync('/work/main/tests/ending/ending.kdemo', 'utf8');
const ms = await page.evaluate((t) => {
  const m = window.krastPageForTests?.module || null;
  return null;
}, text);
const took = await page.evaluate(async (t) => {
  const start = performance.now();
  await window.krast.playDemo(t, {speed: 1});
  return performance.now() - start;
}, text);
console.log('playDemo (with the warm-up) took', Math.round(took), 'ms');
await browser.close();
