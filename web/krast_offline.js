// The offline copy of the game: the service worker is registered once the title is up and the page has its
// sounds (so that it competes with neither), then asked to keep the sounds this browser plays.
'use strict';

(() => {
  // `soundFiles`: a promise of the sound files the page plays, resolved once its own fetches are over.
  // Resolves to the files the worker has kept, or null without a worker (an old browser, a page opened
  // from disk, storage refused).
  async function keepOffline(soundFiles) {
    if (!navigator.serviceWorker) return null;
    const files = await soundFiles;
    try {
      await navigator.serviceWorker.register('service_worker.js');
    } catch {
      return null;
    }
    const registration = await navigator.serviceWorker.ready;
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      registration.active.postMessage({keep: files}, [channel.port2]);
    });
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {keepOffline});
})();
