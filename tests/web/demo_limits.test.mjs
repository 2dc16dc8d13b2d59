// Demos too large for the page: a link that inflates to far more than a demo may hold, a valid demo of
// 200 MiB in a small link, a file over the limit (a sparse disk image among them) are refused while they are
// read, with the reason on the notice line, the renderer's memory bounded and the program's heap untouched;
// a link whose text is not a demo, a folder dropped and a file that cannot be read are said too.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {createDeflateRaw, deflateRawSync} from 'node:zlib';
import {siteAndChromium, test} from './support.mjs';

const shared = siteAndChromium();
const MIB = 1 << 20;
// The reason, in the page's Japanese (the browser's language here) and in English.
const TOO_LARGE = /デモとしては大きすぎます \(デモの文字が 64 MiB を超えています\)/;
const TOO_LARGE_EN = /too large for a demo \(over 64 MiB of demo text\)/;

// A share link's fragment holding demo text of `bytes` bytes (header, then "1 1" / "0 1" lines), deflated
// as it is made, so the test never holds the text whole.
async function hugeLinkFragment(bytes) {
  const deflate = createDeflateRaw();
  const packed = [];
  deflate.on('data', (chunk) => packed.push(chunk));
  const finished = new Promise((resolve, reject) => { deflate.on('end', resolve); deflate.on('error', reject); });
  const piece = Buffer.from('1 1\n0 1\n'.repeat(MIB / 8));
  deflate.write('KRAST-DEMO 1\n');
  for (let written = 13; written < bytes; written += piece.length) {
    if (!deflate.write(piece)) await new Promise((resolve) => deflate.once('drain', resolve));
  }
  deflate.end();
  await finished;
  return `#demo=${Buffer.concat(packed).toString('base64url')}`;
}

// The page's renderer processes, from the browser: their peak and present resident memory (Linux's /proc).
async function rendererMemory(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  const kib = (status, field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status)?.[1] ?? 0) * 1024;
  let peak = 0;
  let now = 0;
  for (const {type, id} of processInfo) {
    if (type !== 'renderer') continue;
    let status;
    try {
      status = readFileSync(`/proc/${id}/status`, 'utf8');
    } catch {
      continue;  // a spare renderer that has gone
    }
    peak = Math.max(peak, kib(status, 'VmHWM'));
    now = Math.max(now, kib(status, 'VmRSS'));
  }
  return {peak, now};
}

async function noticeShown(page) {
  await page.waitForFunction(() => !document.getElementById('notice').hidden, null, {timeout: 60000});
  return page.locator('#notice').textContent();
}

async function freshPage(options = {}) {
  const context = await shared.browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  return {context, page, errors};
}

test('a link whose demo inflates past 64 MiB is refused as it inflates, in bounded memory', async (t) => {
  const browserSession = await shared.browser.newBrowserCDPSession();
  const cases = [
    {what: '1 GiB of text', bytes: 1024 * MIB, locale: 'ja-JP', refused: /^このリンクのデモは見られません: /, reason: TOO_LARGE},
    {what: 'a valid 200 MiB demo', bytes: 200 * MIB, locale: 'en-GB', refused: /^This link's demo cannot be watched: /,
      reason: TOO_LARGE_EN},
  ];
  for (const {what, bytes, locale, refused, reason} of cases) {
    await t.test(what, async () => {
      const fragment = await hugeLinkFragment(bytes);
      const {context, page, errors} = await freshPage({locale});
      try {
        await page.goto(shared.server.url);
        await page.waitForFunction(() => window.krast.framesShown() > 0, null, {timeout: 20000});
        const before = await rendererMemory(browserSession);
        const heap = await page.evaluate(() => window.krast.programMemory());
        const started = performance.now();
        await page.goto(`${shared.server.url}${fragment}`);
        const notice = await noticeShown(page);
        const refusedMs = performance.now() - started;
        assert.match(notice, refused);
        assert.match(notice, reason);
        await page.waitForFunction(() => window.krast.phase() === 'playing', null, {timeout: 20000});
        // The status line of the new game does not take the reason away.
        assert.match(await page.locator('#notice').textContent(), reason);
        const after = await rendererMemory(browserSession);
        console.log(`# ${what} in a ${(fragment.length / 1e6).toFixed(2)} MB link: refused after ` +
          `${Math.round(refusedMs)} ms; renderer peak ${Math.round(after.peak / MIB)} MiB (before the link ` +
          `${Math.round(before.peak / MIB)}), ${Math.round(after.now / MIB)} MiB kept; program heap ` +
          `${heap / MIB} MiB, then ${(await page.evaluate(() => window.krast.programMemory())) / MIB} MiB`);
        // The link is at most 64 MiB and its pieces in memory at once; the whole text would be 200 MiB to 3 GB.
        assert.ok(after.peak < before.peak + 400 * MIB, `the renderer peaked at ${after.peak / MIB} MiB`);
        assert.equal(await page.evaluate(() => window.krast.programMemory()), heap, 'the program\'s heap grew');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test('demo files that cannot be watched are said on the notice line, and the game goes on', async (t) => {
  const {context, page, errors} = await freshPage();
  const dir = mkdtempSync(path.join(tmpdir(), 'krast-web-limits-'));
  try {
    await page.goto(shared.server.url);
    await page.waitForFunction(() => window.krast.framesShown() > 0, null, {timeout: 20000});
    const heap = await page.evaluate(() => window.krast.programMemory());
    const expectRefused = async (name, reason) => {
      const notice = await noticeShown(page);
      assert.ok(notice.startsWith(`${name} は見られません: `), notice);
      assert.match(notice, reason);
      assert.equal(await page.evaluate(() => window.krast.phase()), 'playing');
      assert.equal(await page.evaluate(() => window.krast.programMemory()), heap, 'the program\'s heap grew');
      // Until a demo is watched, the notice stays; hidden here so the next case shows its own.
      await page.evaluate(() => { document.getElementById('notice').hidden = true; });
    };
    // A drop the page's own handler sees, with what the browser gives for a folder or a file it cannot read.
    const drop = (kind) => page.evaluate((dropped) => {
      const file = new File(['KRAST-DEMO 1\n'], dropped === 'folder' ? 'saves' : 'gone.kdemo');
      if (dropped === 'unreadable') {
        file.stream = () => new ReadableStream({pull: (c) => c.error(new DOMException('The file could not be read.', 'NotReadableError'))});
      }
      const event = new Event('drop', {bubbles: true, cancelable: true});
      event.dataTransfer = {files: [file], items: [{webkitGetAsEntry: () => ({isDirectory: dropped === 'folder'})}]};
      document.querySelector('main').dispatchEvent(event);
    }, kind);

    await t.test('a sparse file of 1.2 GB is refused unread', async () => {
      const file = path.join(dir, 'disk.img');
      writeFileSync(file, '');
      truncateSync(file, 1200 * 1000 * 1000);  // 1.2 GB of nothing: a hole, not bytes on the disk
      await page.locator('#open-demo').setInputFiles(file);
      await expectRefused('disk.img', TOO_LARGE);
    });
    await t.test('a file one byte over 64 MiB', async () => {
      await page.evaluate(() => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(64 * 1024 * 1024 + 1)], 'big.kdemo'));
        document.querySelector('main').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
      });
      await expectRefused('big.kdemo', TOO_LARGE);
    });
    await t.test('a folder dropped', async () => {
      await drop('folder');
      await expectRefused('saves', /フォルダーです。\.kdemo ファイルを一つ落とすか開いてください/);
    });
    await t.test('a file that cannot be read', async () => {
      await drop('unreadable');
      await expectRefused('gone.kdemo', /読み込めません \(The file could not be read\.\)/);
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(dir, {recursive: true, force: true});
  }
});

test('a link whose text is not a demo keeps its reason on the notice line after the new game starts', async () => {
  const {context, page, errors} = await freshPage();
  try {
    const fragment = `#demo=${deflateRawSync('KRAST-DEMO 1\nhello\n').toString('base64url')}`;
    await page.goto(`${shared.server.url}${fragment}`);
    const notice = await noticeShown(page);
    assert.match(notice, /^このリンクのデモは見られません: line 2: expected "MASK COUNT", found 1 field。/);
    await page.waitForFunction(() => window.krast.phase() === 'playing', null, {timeout: 20000});
    await page.waitForFunction(() => window.krast.stateDump()?.keyReads > 20, null, {timeout: 20000});
    assert.match(await page.locator('#status').textContent(), /^プレイ中/);
    assert.equal(await page.locator('#notice').isVisible(), true, 'the reason went with the new game\'s status');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
