// Figures of the web version: file sizes (gzip), time from page load to the title on the canvas, the
// page's CPU use while it idles at the title, and the time Continue takes over a long session (READS of
// game-like input recorded by the desktop program, KRAST_BINARY). The bytes a fresh visit fetches before
// the title and in all are printed by tests/web/start.test.mjs; the idle page at the title and standing
// still in a game, beside another build's, by bench/web_idle_figures.mjs. Run after tools/web/build.sh and npm ci
// in tests/web:
//   node bench/web_figures.mjs [LOADS] [IDLE_SECONDS] [READS]
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {krastBinary, launchBrowser, openGame, serve, siteDir} from '../tests/web/support.mjs';

const loads = Number(process.argv[2] || 5);
const idleSeconds = Number(process.argv[3] || 10);
const sessionReads = Number(process.argv[4] || 2000000);
const CLOCK_TICKS_PER_SECOND = 100;
const SETTLE_SECONDS = 10;

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sizes() {
  const row = (file) => {
    const bytes = readFileSync(path.join(siteDir, file));
    return {file, raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
  };
  const program = ['krast.wasm', 'krast.js'].map(row);
  const page = readdirSync(siteDir).filter((f) => /\.(html|js|css|png|txt)$/.test(f) && f !== 'krast.js').map(row);
  const soundFiles = readdirSync(path.join(siteDir, 'SOUND'));
  const sounds = (extension) => soundFiles.filter((f) => f.toLowerCase().endsWith(extension))
    .map((f) => row(path.join('SOUND', f)));
  const total = (rows) => rows.reduce((sum, r) => ({raw: sum.raw + r.raw, gzip: sum.gzip + r.gzip}), {raw: 0, gzip: 0});
  for (const r of program) console.log(`${r.file}: ${kib(r.raw)}, gzip ${kib(r.gzip)}`);
  const t = total(program);
  console.log(`wasm + js: ${kib(t.raw)}, gzip ${kib(t.gzip)}`);
  const p = total(page);
  console.log(`page (html, scripts, style, icon, menu glyphs; ${page.length} files): ${kib(p.raw)}, gzip ${kib(p.gzip)}`);
  for (const extension of ['.opus', '.wav']) {
    const s = total(sounds(extension));
    console.log(`sounds (${extension}): ${kib(s.raw)}, gzip ${kib(s.gzip)}`);
  }
}

// CPU seconds (user + system) of every process whose command line names the browser's profile.
function browserCpuSeconds(profileMarker) {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profileMarker)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks / CLOCK_TICKS_PER_SECOND;
}

async function timings() {
  const server = await serve(siteDir);
  const browser = await launchBrowser();
  try {
    const titleTimes = [];
    let page;
    for (let i = 0; i < loads; ++i) {
      ({page} = await openGame(browser.context, `${server.url}?load=${i}`));
      titleTimes.push(await page.evaluate(() => window.krast.firstFrameAt()));
    }
    console.log(`page load to title on the canvas: median ${median(titleTimes).toFixed(0)} ms ` +
      `(${titleTimes.map((t) => t.toFixed(0)).join(', ')})`);

    // The first seconds after loading hold the browser's own start-up work (optimising the wasm, fonts).
    await page.waitForTimeout(SETTLE_SECONDS * 1000);
    const session = await browser.context.newCDPSession(page);
    await session.send('Performance.enable');
    const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const cpuBefore = browserCpuSeconds('krast-web-profile-');
    const taskBefore = await taskSeconds();
    const start = performance.now();
    await page.waitForTimeout(idleSeconds * 1000);
    const wall = (performance.now() - start) / 1000;
    const task = (await taskSeconds()) - taskBefore;
    const cpu = browserCpuSeconds('krast-web-profile-') - cpuBefore;
    console.log(`idle at the title for ${wall.toFixed(1)} s: page main thread busy ${(100 * task / wall).toFixed(2)} %, ` +
      `all browser processes ${(100 * cpu / wall).toFixed(1)} % of one core`);
  } finally {
    await browser.close();
    await server.close();
  }
}

// A session of game-like input as the page keeps it, then Continue from a fresh load: the time from the
// click to the hand-over, three times.
async function continueTimes() {
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-session-'));
  let text;
  try {
    const file = path.join(dir, 'session.kdemo');
    execFileSync(krastBinary, ['--headless', '--fuzz-reads', String(sessionReads), '--fuzz-seed', '2026',
      '--record', file], {stdio: 'ignore'});
    text = readFileSync(file, 'utf8');
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
  console.log(`session: ${sessionReads.toLocaleString('en')} reads in ${text.split('\n').length - 2} lines, ` +
    `${kib(text.length)} in the browser's storage`);
  const server = await serve(siteDir);
  const browser = await launchBrowser();
  try {
    let {page} = await openGame(browser.context, server.url);
    await page.evaluate((session) => localStorage.setItem('krast.session', session), text);
    const times = [];
    for (let i = 0; i < 3; ++i) {
      await page.reload();
      await page.waitForFunction(() => window.krast && window.krast.phase() === 'playing');
      const start = await page.evaluate(() => performance.now());
      await page.locator('#continue').click();
      await page.waitForFunction(() => window.krast.handOverState() !== null, null, {timeout: 120000, polling: 20});
      times.push(await page.evaluate((t) => performance.now() - t, start));
    }
    console.log(`Continue to hand-over: median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`);
  } finally {
    await browser.close();
    await server.close();
  }
}

sizes();
await timings();
await continueTimes();
