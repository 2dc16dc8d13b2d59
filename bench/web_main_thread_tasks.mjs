// The tasks of a page's main thread over a while, by kind (where each was posted from), from a Chromium trace:
// what bench/web_idle_figures.mjs --tasks prints. Tracing slows every task, so their times are larger than
// an untraced figure's; the counts are what they are.

// What a task is, from its RunTask event and the message it received, if any.
function kindOf(run, message) {
  const file = run.args?.src_file ?? '';
  if (message) return `message ${message}`;
  if (file.endsWith('dom_timer.cc')) return "the page's timers";
  if (file.includes('/heap/')) return 'garbage collection';
  return `${file.split('/').pop() || '?'} ${run.args?.src_func ?? ''}`.trim();
}

// Counts the main thread's tasks of `page` over `seconds`: resolves to [[kind, {count, ms}]], most time first.
export async function tracedTasks(page, seconds) {
  const session = await page.context().newCDPSession(page);
  const events = [];
  session.on('Tracing.dataCollected', ({value}) => events.push(...value));
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', {traceConfig: {includedCategories: ['toplevel']}, transferMode: 'ReportEvents'});
  await page.waitForTimeout(seconds * 1000);
  await session.send('Tracing.end');
  await complete;
  await session.detach();

  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  if (!main) throw new Error('the trace holds no main thread of a page');
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X')
    .sort((a, b) => a.ts - b.ts);
  const kinds = new Map();
  onMain.forEach((run, index) => {
    if (run.name !== 'ThreadControllerImpl::RunTask') return;
    // A message's interface is told by the watcher that received it, inside the task.
    let message = null;
    for (let i = index + 1; i < onMain.length && onMain[i].ts < run.ts + run.dur; ++i) {
      message ??= onMain[i].args?.chrome_mojo_event_info?.watcher_notify_interface_tag ?? null;
    }
    const kind = kindOf(run, message);
    const sum = kinds.get(kind) ?? {count: 0, ms: 0};
    sum.count += 1;
    sum.ms += run.dur / 1000;
    kinds.set(kind, sum);
  });
  return [...kinds].sort((a, b) => b[1].ms - a[1].ms);
}
