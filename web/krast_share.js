// Demos shared as links: the demo's text compressed into the link's fragment (which the browser never sends
// to a server), and a link opened watches it. Part of the page (krast_page.js).
'use strict';

(() => {
  const KW = window.KrastWeb;
  const $ = (id) => document.getElementById(id);
  const FRAGMENT = '#demo=';
  // The longest link made. RFC 9110 asks every HTTP sender and receiver to take request lines of at least
  // 8,000 octets, and chat programs that show whole messages of that length (Slack, Teams, WhatsApp,
  // Signal, e-mail) keep such a link whole; Discord (2,000 characters) and Telegram (4,096) cut a long one.
  const LINK_LIMIT = 8000;

  // Bytes as base64url without padding, and back (null when the text is not base64url).
  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function through(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  // A moment of the demo in the link: "&at=N", watched from key read N, paused.
  const AT = '&at=';

  // The link that watches demo text (from key read `at`, paused, when given): this page's address with the
  // demo in its fragment.
  async function demoLink(text, at = null) {
    const packed = await through(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
    const moment = at === null ? '' : `${AT}${at}`;
    return `${location.origin}${location.pathname}${location.search}${FRAGMENT}${toBase64Url(packed)}${moment}`;
  }

  // The demo's bytes in a link's fragment, and the read it opens at (null: its start, playing):
  // {bytes, at} or {error}. It inflates a piece at a time and stops at `limit` bytes: a small link may hold
  // gigabytes.
  async function linkDemo(fragment, limit) {
    const [demoPart, atPart] = fragment.slice(FRAGMENT.length).split(AT);
    const at = atPart === undefined ? null : /^\d{1,15}$/.test(atPart) ? Number(atPart) : NaN;
    if (Number.isNaN(at)) return {error: {why: 'badMoment', detail: atPart}};
    const packed = fromBase64Url(demoPart);
    if (!packed || packed.length === 0) return {error: {why: 'notALink'}};
    try {
      return {...(await KW.inflateWithin(packed, limit)), at};
    } catch {
      return {error: {why: 'damaged'}};
    }
  }

  class PageShare {
    // Share on the demo watched, or on the player's own game so far: a link copied to the clipboard, or shown
    // to be copied; a demo too long for a link is offered as a file. Resolves to {link} or {error}.
    async shareDemo() {
      const words = this.words();
      if (!this.module) return {error: words.why.notLoaded()};
      const watched = this.phase === 'watching' && this.demo;
      if (!watched) await this.catchUp();  // the game so far, up to now
      const text = watched ? new TextDecoder().decode(this.demo.bytes) : this.recordedDemo();
      if (!text) {
        this.showShareBox(words.nothingToShare);
        return {error: words.nothingToShare};
      }
      // A demo paused is shared from here: the link opens it paused at this very read.
      const at = watched && this.demoPaused() ? Math.max(0, this.module._krast_timeline_position()) : null;
      const link = await demoLink(text, at);
      const what = watched ? words.thisDemo : words.gameSoFar;
      const length = link.length.toLocaleString('en');
      if (link.length > LINK_LIMIT) {
        const error = words.linkTooLong(what, length, LINK_LIMIT.toLocaleString('en'));
        this.showShareBox(error, {save: true});
        return {error, length: link.length};
      }
      try {
        await navigator.clipboard.writeText(link);
        this.showShareBox(words.linkCopied(what, length));
      } catch {
        this.showShareBox(words.copyLink(what, length), {link});
      }
      return {link};
    }

    // Check this run: the verdict on the demo watched, or on the player's own game so far, replayed to its end
    // out of sight, the same block `krast --verify` prints for the same demo; Each floor shows its report.
    async checkRun() {
      const words = this.words();
      if (!this.module) return {error: words.why.notLoaded()};
      const watched = this.phase === 'watching' && this.demo;
      if (!watched) await this.catchUp();
      const bytes = watched ? this.demo.bytes : new TextEncoder().encode(this.recordedDemo());
      if (bytes.length === 0) {
        this.showShareBox(words.nothingToCheck);
        return {error: words.nothingToCheck};
      }
      const verdict = this.verdictOf(bytes, false);
      const what = watched ? words.thisDemo : words.gameSoFar;
      if (verdict.startsWith('error: ')) {
        this.showShareBox(words.cannotCheck(what, verdict.slice(7)));
        return {error: verdict.slice(7)};
      }
      this.checkedBytes = bytes;
      this.showShareBox(words.verdictOn(what), {verdict});
      return {verdict};
    }

    verdictOf(bytes, asReport) {
      const address = this.module._malloc(Math.max(bytes.length, 1));
      this.module.HEAPU8.set(bytes, address);
      const text = this.module.UTF8ToString(this.module._krast_verdict(address, bytes.length, asReport ? 1 : 0));
      this.module._free(address);
      return text;
    }

    showShareBox(text, {link = null, save = false, verdict = null} = {}) {
      $('share-text').textContent = text;
      $('share-verdict').hidden = verdict === null;
      $('share-verdict').textContent = verdict || '';
      $('share-report').hidden = verdict === null;
      $('share-link').hidden = !link;
      $('share-link').value = link || '';
      $('share-save').hidden = !save;
      $('share-box').hidden = false;
      if (link) {
        $('share-link').focus();
        $('share-link').select();
      }
    }

    hideShareBox() {
      $('share-box').hidden = true;
      this.focusGame();
    }

    listenToShare() {
      $('share-demo').addEventListener('click', () => this.shareDemo());
      $('check-run').addEventListener('click', () => this.checkRun());
      $('share-report').addEventListener('click', () => {
        if (this.checkedBytes) $('share-verdict').textContent = this.verdictOf(this.checkedBytes, true);
        $('share-report').hidden = true;
      });
      $('share-close').addEventListener('click', () => this.hideShareBox());
      $('share-save').addEventListener('click', () => {
        this.saveDemo(this.phase === 'watching' && this.demo ? new TextDecoder().decode(this.demo.bytes) : null);
        this.hideShareBox();
      });
      window.addEventListener('hashchange', () => this.openSharedLink());
    }

    // A link with a demo in its fragment: the demo is watched (at the page's speed, with the timeline).
    // Returns whether the page's address held one.
    openSharedLink() {
      if (!location.hash.startsWith(FRAGMENT)) return false;
      const refuse = (error) => {
        this.setNotice('link', this.words().linkRefused(this.reason(error)));
        this.startRun(null);
      };
      linkDemo(location.hash, this.module._krast_demo_byte_limit()).then(({bytes, at, error}) => {
        if (error) {
          refuse(error);
          return;
        }
        const problem = this.loadDemo(bytes);
        if (problem) {
          refuse(problem);
          return;
        }
        this.setNotice('link', null);
        this.playDemo(bytes, this.words().sharedDemo,
          {origin: 'a shared link', ...(at === null ? {} : {from: at, paused: true})});
      });
      return true;
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {PageShare});
})();
