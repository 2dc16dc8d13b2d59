// How long a seek takes in the browser: from asking for the last read of a demo watched (paused at its start)
// to its picture shown there, for a game-like demo of 200,000 key reads (made by the desktop program's fuzzer)
// and the winning demo (tests/ending/ending.kdemo); and the length of the winning demo's share link. The
// site is build-web/site (tools/web/build.sh), the desktop program KRAST_BINARY (default build-test's). The
// rounds are printed in order: the first seek after the page has loaded also waits for the browser to compile
// the replay's code fully (the program starts on the browser's quick, slower compile of it).
// Run after npm ci in tests/web:
//   node bench/web_theatre_figures.mjs [--rounds N]
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {krastBinary, launchBrowser, openGame, repoRoot, serve, siteDir} from '../tests/web/support.mjs';

const args = process.argv.slice(2);
let rounds = 5;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') rounds = Number(args[++i]);
}
if (!(rounds > 0)) {
  console.error('usage: node bench/web_theatre_figures.mjs [--rounds N]');
  process.exit(2);
}

function fuzzDemo(reads) {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-theatre-bench-'));
  try {
    const file = path.join(dir, 'fuzz.kdemo');
    execFileSync(krastBinary, ['--headless', '--fuzz-reads', String(reads), '--fuzz-seed', '2026', '--record', file]);
    return readFileSync(file, 'utf8');
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// Milliseconds from asking for read `target` to the seek standing there, measured in the page.
async function seekMs(page, target) {
  return page.evaluate(async (read) => {
    const start = performance.now();
    const seek = document.getElementById('demo-seek');
    seek.value = String(read);
    seek.dispatchEvent(new Event('input'));
    for (;;) {
      const t = window.krast.timeline();
      if (t && !t.seeking && t.position === read && window.krast.stateDump().keyReads === read) break;
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return performance.now() - start;
  }, target);
}

const demos = [
  {name: 'game-like, 200,000 reads', text: fuzzDemo(200000)},
  {name: 'the winning demo', text: readFileSync(path.join(repoRoot, 'tests/ending/ending.kdemo'), 'utf8')},
];
const server = await serve(siteDir);
const browser = await launchBrowser();
try {
  const {page} = await openGame(browser.context, server.url);
  for (const {name, text} of demos) {
    await page.evaluate((t) => { window.krast.playDemo(t, {speed: 1}); }, text);
    await page.waitForFunction(() => window.krast.phase() === 'watching' && window.krast.timeline() !== null);
    await page.evaluate(() => window.krast.setDemoPaused(true));
    const length = (await page.evaluate(() => window.krast.timeline())).length;
    const times = [];
    for (let round = 0; round < rounds; ++round) {
      times.push(await seekMs(page, length - 1));
      times.push(await seekMs(page, round + 1));  // back near the start, for the next round
    }
    const toEnd = times.filter((_, i) => i % 2 === 0);
    const sorted = [...toEnd].sort((a, b) => a - b);
    console.log(`${name} (${length.toLocaleString('en')} reads): seek to the end ` +
      `median ${sorted[sorted.length >> 1].toFixed(0)} ms, slowest ${sorted[sorted.length - 1].toFixed(0)} ms ` +
      `(${rounds} rounds: ${toEnd.map((ms) => ms.toFixed(0)).join(", ")} ms)`);
    if (name === 'the winning demo') {
      const {link} = await page.evaluate(() => window.krast.shareDemo());
      console.log(`the winning demo's share link: ${link.length.toLocaleString('en')} characters`);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
