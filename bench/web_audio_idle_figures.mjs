// How much of a core the browser's audio process takes while the page stands at its title after the first
// key allowed audio: with the device let go after a silence it should be next to nothing. Each SITE
// (default: build-web/site) is measured in a fresh Chromium, side by side; the figure is the audio
// service's CPU time over the window, read from /proc. Run after npm ci in tests/web:
//   node bench/web_audio_idle_figures.mjs [--seconds N] [SITE...]
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {loadavg} from 'node:os';
import {launchBrowser, openGame, serve, siteDir} from '../tests/web/support.mjs';

const args = process.argv.slice(2);
let seconds = 30;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else sites.push(args[i]);
}
if (sites.length === 0) sites.push(siteDir);

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));

// The audio service's processes now (Chromium runs it as a utility process; none while no page has audio).
function audioProcesses() {
  try {
    return execFileSync('pgrep', ['-f', 'utility-sub-type=audio'], {encoding: 'utf8'}).trim().split('\n');
  } catch {
    return [];
  }
}

// The CPU ticks so far of `pids`; one that has ended counts what it had at `earlier`.
function cpuTicks(pids, earlier = {}) {
  const ticks = {};
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks[pid] = Number(fields[11]) + Number(fields[12]);  // utime and stime
    } catch {
      ticks[pid] = earlier[pid] ?? 0;
    }
  }
  return ticks;
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
console.log(`load average before: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
for (const site of sites) {
  const server = await serve(site);
  const browser = await launchBrowser();
  try {
    const {page} = await openGame(browser.context, server.url);
    await page.keyboard.press('Control');  // audio may start; no sound plays
    await wait(5000);                      // past the silence after which the device may be let go
    const pids = audioProcesses();
    const before = cpuTicks(pids);
    await wait(seconds * 1000);
    const after = cpuTicks(pids, before);
    const used = pids.reduce((sum, pid) => sum + after[pid] - before[pid], 0) / ticksPerSecond;
    console.log(`${site}: ${pids.length ? `audio process ${(100 * used / seconds).toFixed(3)} % of a core` :
      'no audio process'} over ${seconds} s`);
  } finally {
    await browser.close();
    await server.close();
  }
}
console.log(`load average after: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
