// Demo bytes as the page takes them in (a link's text as it inflates, a file dropped or opened): never more
// than the desktop's limit on a demo, checked as they come, so a link or file far larger is refused as soon as
// it passes the limit and no more of it is inflated, read or kept.
'use strict';

(() => {
  const MIB = 1 << 20;

  // Why a demo of more than `limit` bytes is refused, for the page's words (krast_page_words.js).
  const tooLargeForDemo = (limit) => ({why: 'tooLarge', detail: limit / MIB});

  // Reads a stream of bytes to its end: {bytes}, or {error} once it passes `limit` bytes, where the stream
  // is cancelled (an inflating link stops inflating). A stream that fails rejects, as the stream does.
  // An {error} here is {why, detail}, which the page puts in words.
  async function readWithin(stream, limit, expected = 0) {
    const reader = stream.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        reader.cancel().catch(() => {});
        return {error: tooLargeForDemo(limit)};
      }
      chunks.push(value);
    }
    if (chunks.length === 1 && (expected === 0 || expected === total)) return {bytes: chunks[0]};
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return {bytes};
  }

  // The most a deflated byte inflates to is about a thousand bytes: fed this much at a time, the inflater
  // holds at most a mebibyte or so of its output before it is read (a whole link at once would put all of
  // its gigabyte in the stream's queue before the first read could stop it).
  const INFLATE_PIECE = 1024;

  // Deflated bytes (a link's) inflated: {bytes}, or {error} once past `limit` bytes, where inflating stops.
  // Damaged or cut short, it rejects.
  async function inflateWithin(packed, limit) {
    const inflater = new DecompressionStream('deflate-raw');
    const writer = inflater.writable.getWriter();
    const feeding = (async () => {
      for (let at = 0; at < packed.length; at += INFLATE_PIECE) {
        await writer.ready;
        await writer.write(packed.subarray(at, at + INFLATE_PIECE));
      }
      await writer.close();
    })();
    feeding.catch(() => {});  // a refusal cancels the inflater under it; damage is seen by the reader too
    const result = await readWithin(inflater.readable, limit);
    if (!result.error) await feeding;
    return result;
  }

  // A file's bytes: {bytes} or {error}. One larger than the limit is refused before any of it is read (a
  // sparse disk image of gigabytes costs nothing); one that cannot be read says so.
  async function readDemoFile(file, limit) {
    if (file.size > limit) return {error: tooLargeForDemo(limit)};
    try {
      return await readWithin(file.stream(), limit, file.size);
    } catch (error) {
      return {error: {why: 'unreadable', detail: error?.message || String(error)}};
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {inflateWithin, readDemoFile, tooLargeForDemo});
})();
