// Loading the game's program: its download watched for stalls, compiled for the Emscripten module, and
// every failure told in words a player can act on.
'use strict';

(() => {
  // A download of the program that gets no bytes for this long has stalled (a test may shorten it).
  const LOAD_STALL_MS = window.krastTestHooks?.loadStallMs ?? 20000;

  const SERVE_COMMAND = 'python3 -m http.server 8080';

  // What failed while loading the program, and what the player can do about it: `reason` names the page's
  // words for it ({why, url, detail}, krast_page_words.js loadFailure), the message is them in English.
  class LoadFailure extends Error {
    constructor(reason, command = null) {
      super(window.KrastWeb.pageWords('en').loadFailure[reason.why](reason));
      this.reason = reason;
      this.command = command;
    }

    // What failed, in the page's words in `language`.
    words(language) { return window.KrastWeb.pageWords(language).loadFailure[this.reason.why](this.reason); }
  }

  // A download watched for bytes: when none come for LOAD_STALL_MS, it is given up as stalled.
  class StallWatch {
    constructor(url) {
      this.url = url;
      this.controller = new AbortController();
      this.stalled = false;
      this.progress();
      this.timer = setInterval(() => {
        if (performance.now() - this.lastProgress < LOAD_STALL_MS) return;
        this.stalled = true;
        this.done();
        this.controller.abort();
      }, Math.min(1000, LOAD_STALL_MS / 4));
    }

    progress() { this.lastProgress = performance.now(); }

    done() { clearInterval(this.timer); }

    // The response with its body counted as it comes.
    watched(response) {
      if (!response.body) return response;
      const reader = response.body.getReader();
      const body = new ReadableStream({
        pull: async (controller) => {
          const {done, value} = await reader.read();
          if (done) {
            this.done();
            controller.close();
            return;
          }
          this.progress();
          controller.enqueue(value);
        },
        cancel: (reason) => reader.cancel(reason),
      });
      return new Response(body, {status: response.status, statusText: response.statusText, headers: response.headers});
    }

    failure() {
      return new LoadFailure({why: 'stalled', url: this.url, detail: (LOAD_STALL_MS / 1000).toLocaleString('en')});
    }
  }

  // Fetches and compiles the program for the Emscripten module, with a failure a player can act on.
  async function instantiateProgram(url, imports) {
    if (typeof WebAssembly !== 'object') {
      throw new LoadFailure({why: 'noWebAssembly'});
    }
    const watch = new StallWatch(url);
    try {
      return await fetchAndInstantiate(url, imports, watch);
    } catch (error) {
      throw watch.stalled ? watch.failure() : error;
    } finally {
      watch.done();
    }
  }

  async function fetchAndInstantiate(url, imports, watch) {
    let response;
    try {
      response = watch.watched(await fetch(url, {signal: watch.controller.signal}));
    } catch (error) {
      if (location.protocol === 'file:') {
        throw new LoadFailure({why: 'fromFile', url}, SERVE_COMMAND);
      }
      throw new LoadFailure({why: 'connection', url, detail: error.message});
    }
    if (!response.ok) {
      throw new LoadFailure({why: 'server', url, detail: `${response.status} ${response.statusText}`});
    }
    try {
      // Compiled while it downloads when the server names it as WebAssembly, as most do.
      if (WebAssembly.instantiateStreaming && response.headers.get('Content-Type') === 'application/wasm') {
        return await WebAssembly.instantiateStreaming(response, imports);
      }
      return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
    } catch (error) {
      throw new LoadFailure({why: 'notStarted', url, detail: error.message});
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {},
    {LoadFailure, instantiateProgram, SERVE_COMMAND});
})();
