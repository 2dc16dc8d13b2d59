// How busy the web version keeps the page's main thread while nothing happens: at the title, and standing
// still on the first floor of a game. The game still takes every tick there (it waits tick by tick, as the
// original did), so this is the cost of a tick that changes nothing. Each SITE (default: build-web/site,
// from tools/web/build.sh) is measured in a fresh Chromium; give the site of another commit too (a
// worktree of it built with tools/web/build.sh, its build-web/site copied aside) to print its figures
// beside. The share counts every task of the page's main thread, the browser's own timer handling too, so
// a machine busy with other work shows higher figures (the load average is printed before and after).
// --tasks adds, after each round's measured waits, a traced wait of as long at the title and in play, and
// prints the main thread's tasks of those by kind (bench/web_main_thread_tasks.mjs). Run after npm ci in
// tests/web:
//   node bench/web_idle_figures.mjs [--seconds N] [--rounds N] [--tasks] [SITE...]
import {loadavg} from 'node:os';
import {launchBrowser, openGame, serve, siteDir} from '../tests/web/support.mjs';
import {tracedTasks} from './web_main_thread_tasks.mjs';

const args = process.argv.slice(2);
let seconds = 20;
let rounds = 3;
let tasks = false;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--rounds') rounds = Number(args[++i]);
  else if (args[i] === '--tasks') tasks = true;
  else sites.push(args[i]);
}
if (!(seconds > 0) || !(rounds > 0) || sites.some((site) => site.startsWith('--'))) {
  console.error('usage: node bench/web_idle_figures.mjs [--seconds N] [--rounds N] [--tasks] [SITE...]');
  process.exit(2);
}
if (sites.length === 0) sites.push(siteDir);

// The first seconds after loading hold the browser's own start-up work (optimising the wasm, fonts).
const SETTLE_MS = 8000;

// The share of `seconds` of wall time the page's main thread spent running tasks, in per cent.
async function busyPercent(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const taskBefore = await taskSeconds();
  const ticksBefore = await page.evaluate(() => window.krast.tickCount());
  const start = performance.now();
  await page.waitForTimeout(seconds * 1000);
  const wall = (performance.now() - start) / 1000;
  const task = (await taskSeconds()) - taskBefore;
  const ticks = (await page.evaluate(() => window.krast.tickCount())) - ticksBefore;
  await session.detach();
  return {percent: 100 * task / wall, perTickMs: 1000 * task / Math.max(ticks, 1)};
}

// Presses Space at the title, held until the game has read it, and waits for the first floor.
async function startGame(page) {
  const reads = await page.evaluate(() => window.krast.stateDump().keyReads);
  await page.keyboard.down(' ');
  await page.waitForFunction((n) => window.krast.stateDump().keyReads > n + 1, reads, {polling: 10});
  await page.keyboard.up(' ');
  await page.waitForFunction(() => window.krast.stateDump().floorNo === 1, null, {polling: 20, timeout: 20000});
}

async function measure(site) {
  const server = await serve(site);
  const browser = await launchBrowser();
  try {
    const {page} = await openGame(browser.context, server.url);
    await page.waitForTimeout(SETTLE_MS);
    const title = await busyPercent(page);
    const titleTasks = tasks ? await tracedTasks(page, seconds) : [];
    await startGame(page);
    // The floor's sounds and the first steps of the game are over before measuring.
    await page.waitForTimeout(SETTLE_MS);
    const play = await busyPercent(page);
    const playTasks = tasks ? await tracedTasks(page, seconds) : [];
    return {title, play, titleTasks, playTasks};
  } finally {
    await browser.close();
    await server.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figure = ({percent, perTickMs}) => `${percent.toFixed(2)} % (${perTickMs.toFixed(3)} ms a tick)`;
const load = () => loadavg().map((value) => value.toFixed(2)).join(' ');

// The traced tasks of every round's wait at `where`, by kind: how many a minute and their milliseconds.
function printTasks(rows, where) {
  const sums = new Map();
  for (const row of rows) {
    for (const [kind, {count, ms}] of row[where]) {
      const sum = sums.get(kind) ?? {count: 0, ms: 0};
      sum.count += count;
      sum.ms += ms;
      sums.set(kind, sum);
    }
  }
  const perMinute = 60 / (seconds * rows.length);
  console.log(`  traced tasks ${where === 'titleTasks' ? 'at the title' : 'in play'}, a minute:`);
  for (const [kind, {count, ms}] of [...sums].sort((a, b) => b[1].ms - a[1].ms)) {
    const tasksText = (count * perMinute).toFixed(1).padStart(7);
    console.log(`    ${tasksText} tasks ${(ms * perMinute).toFixed(2).padStart(7)} ms  ${kind}`);
  }
}

console.log(`load average at the start: ${load()}`);
// The sites take turns, round by round, so that a machine busy with something else weighs on each alike.
const results = new Map(sites.map((site) => [site, []]));
for (let i = 0; i < rounds; ++i) {
  for (const site of sites) results.get(site).push(await measure(site));
}
for (const site of sites) {
  const rows = results.get(site);
  const pick = (where) => {
    const percents = rows.map((r) => r[where].percent);
    return rows.find((r) => r[where].percent === median(percents))[where];
  };
  console.log(`${site}: page main thread busy over ${seconds} s, median of ${rounds}: at the title ` +
    `${figure(pick('title'))}, standing still in play ${figure(pick('play'))}`);
  console.log(`  each round (title / play %): ${rows.map((r) =>
    `${r.title.percent.toFixed(2)} / ${r.play.percent.toFixed(2)}`).join(', ')}`);
  if (tasks) {
    printTasks(rows, 'titleTasks');
    printTasks(rows, 'playTasks');
  }
}
console.log(`load average at the end: ${load()}`);
