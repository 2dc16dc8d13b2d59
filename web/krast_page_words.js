// The page's own words in both languages, the one home of every text the page shows or names: its controls,
// instructions, touch buttons, the status line's phases, the notes of a game stopped, the share box, Rewind
// and Continue, the notices and why something failed (a refusal is {why, detail}, put in words here). An element names its words with data-words (its text),
// data-words-label (its aria-label) or, on a touch-only phone, data-words-touch (its text there); the page's
// language (<html lang>) follows the choice, so a screen reader reads each text with the right voice.
'use strict';

(() => {
  const WORDS = {
    en: {
      helpKeyHint: 'F1: keys', options: 'Options', gameMenu: 'Game menu', screen: "The game's screen", startAgain: 'Start again',
      walk: 'Walk', walkUp: 'Walk up', walkDown: 'Walk down', walkLeft: 'Walk left', walkRight: 'Walk right',
      turn: 'Turn', attack: 'Attack', item: 'Item', use: 'Use', touchButtons: 'Game buttons',
      turnLabel: 'Turn (hold, then a direction)', attackLabel: 'Attack, start', itemLabel: 'Next item',
      useLabel: 'Use the item',
      timeline: 'Demo timeline', seek: 'Position in the demo', link: 'Link to the demo', saveDemo: 'Save demo',
      close: 'Close', fullscreen: 'Fullscreen', share: 'Share', checkRun: 'Check this run', eachFloor: 'Each floor',
      watchDemo: 'Watch demo…', at: 'at',
      speed: 'Speed of demos watched', fastest: 'fastest', size: 'Size', fit: 'Fit the page',
      small: '320 × 200 (Shrink)', large: '640 × 400 (Enlarge)', wholeScale: 'Whole-number scale',
      touchControls: 'Touch controls', continue: 'Continue', rewind: 'Rewind', keys: 'Keys…', status: 'Status',
      help: 'Help', helpOnKeys: ' on keys (F1)', sound: 'Sound', volume: 'Volume', language: 'Language',
      messages: 'Game messages',
      keysHowTo: 'Arrows walk; Shift, then an arrow, turns; Space attacks; Tab picks an item; Enter uses it. ' +
        'Ctrl+Q quits. Esc takes you from the game to these buttons; click the picture to play on. F1 shows ' +
        'the keys. Ctrl+I or Status tells the floor, life, food, experience and item; Ctrl+A the cells around, ' +
        'Ctrl+V what is in view, Ctrl+M where the stairway, the key and you are. Sound starts with your ' +
        'first key or tap.',
      demoHowTo: 'While a demo is watched: Space pauses; ← → jump five seconds, ↑ ↓ a minute, PgUp PgDn a floor, Home and End to ' +
        'the start and the end; . steps one key read on and , one back while paused; - and + change the ' +
        'speed; T takes over, and the game plays on from there with your keys. At its end a demo waits, ' +
        'paused: Space watches it again, ← goes back, T plays on.',
      touchHowTo: 'Touch: the pad walks; hold Turn and press a direction to turn; tap the picture to answer ' +
        '“PUSH SPACE KEY” and messages. Help shows the controls. Sound starts with your first tap.',
      dropHint: 'Or drop a .kdemo file on the page to watch it.',
      loading: 'Loading the game…', playing: 'Playing. Save demo keeps what you have played.',
      continuing: 'Continuing where you left off…',
      watching: (name, speed) => `Watching ${name} at ${speed}.`, watchingPaused: (name) => `Watching ${name}: paused.`,
      fastestSpeed: 'the fastest speed',
      gameEnded: 'The game has ended.', gameStopped: 'The game has stopped.', demoEnded: 'The demo has ended.',
      newGame: 'Press a key or Start again for a new game.', newGameTouch: 'Tap Start again for a new game.',
      stoppedOnError: (error) => `The game stopped on an error: ${error}`,
      demoEndedAfter: (name, reads) => `${name} has ended after ${reads} key reads.`,
      demoWaitsAtEnd: (name, reads) => `${name} has ended after ${reads} key reads. Space watches it again, ← ` +
        'goes back, T plays on from there.',
      demoRefused: (name, reason) => `${name} cannot be watched: ${reason}. The game goes on.`,
      soundsFailed: (count, named, more) => {
        const which = count === 1 ? "One of the game's sounds" : `${count} of the game's sounds`;
        const listed = [...named, ...(more ? [`and ${more} more`] : [])].join('; ');
        return `${which} could not be loaded (${listed}). The game plays on without ${count === 1 ? 'it' : 'them'}; ` +
          'check the connection and reload the page to hear every sound.';
      },
      linkRefused: (reason) => `This link's demo cannot be watched: ${reason}. Ask for the link again, or for ` +
        'the demo file. A new game goes on.',
      // Demos by what they are, where no file names them.
      sharedDemo: 'the shared demo', yourGame: 'your game', savedGame: 'the saved game', aDemo: 'the demo',
      // The share box and the verdict: `what` is thisDemo or gameSoFar.
      thisDemo: 'this demo', gameSoFar: 'your game so far',
      linkTooLong: (what, length, limit) => `The link to ${what} would be ${length} characters, more than the ` +
        `${limit} that chat programs keep whole. Save it as a demo file and share the file instead.`,
      linkCopied: (what, length) => `A link to ${what} (${length} characters) is copied. Whoever opens it ` +
        'watches it; the demo is in the link itself, sent to no server.',
      copyLink: (what, length) => `Copy this link to ${what} (${length} characters); the demo is in the link ` +
        'itself, sent to no server:',
      nothingToShare: 'There is nothing to share yet.', nothingToCheck: 'There is nothing to check yet.',
      verdictOn: (what) => `The verdict on ${what}, as krast --verify gives it on any system:`,
      cannotCheck: (what, why) => `${what[0].toUpperCase()}${what.slice(1)} cannot be checked: ${why}`,
      // Rewind, Continue and the game kept.
      cannotRewind: (error) => `Your game cannot be rewound (${error}); it goes on.`,
      nothingToRewind: 'There is nothing to rewind yet.',
      playingOn: 'Playing on where you left off.',
      tookOver: 'You have taken over: the keys are yours. Save demo or Share keeps the demo up to here and what ' +
        'you play.',
      replayProgress: (done, all) => `Continuing where you left off: ${done} of ${all} key reads`, stop: 'Stop',
      sessionRefused: (problem) => `This game cannot be kept for Continue: ${problem}. The game goes on.`,
      otherTab: 'This tab\'s game is not kept to continue: another tab of this page keeps its game.',
      keptGame: (note, when) => 'Your game is kept' + (note ? `: floor ${note.floor}` : '') +
        (note && note.deepest > note.floor ? `, deepest ${note.deepest}` : '') + (note ? `, ${when}` : '') + '.',
      earlierGames: 'Earlier games…', continueEarlier: 'Continue an earlier game',
      keptFloor: (floor) => `, floor ${floor}`,
      keptAsPlayed: 'This game is kept as it is played: start again at the title to continue an earlier one.',
      alreadyContinued: 'This game is the one to continue: you are already where you left off.',
      nothingToContinue: 'There is no game to continue yet.',
      cannotContinue: (error) => `The saved game cannot be continued (${error}); a new game goes on.`,
      loadFailed: (failure) => `The game could not be loaded: ${failure}`,
      // Why the game's program did not load ({why, url, detail}, krast_loader.js).
      loadFailure: {
        stalled: ({url, detail}) => `The game's program (${url}) could not be loaded: its download stalled, with ` +
          `nothing received for ${detail} s. Check the connection and reload the page.`,
        noWebAssembly: () => 'This browser cannot run WebAssembly, which the game needs. Open the page in a ' +
          'current browser.',
        fromFile: ({url}) => `The game's program (${url}) could not be loaded: this page was opened from a file, ` +
          'and browsers load programs only from a web server. Serve this folder over HTTP: run the command ' +
          'below in it, then open http://localhost:8080/',
        connection: ({url, detail}) => `The game's program (${url}) could not be loaded: the connection failed ` +
          `(${detail}). Check the connection and reload the page.`,
        server: ({url, detail}) => `The game's program (${url}) could not be loaded: the server answered ` +
          `${detail}. Reload the page; if this stays, the site lacks ${url}.`,
        missing: ({url}) => `The game's program (${url}) could not be loaded. Reload the page; if this stays, ` +
          `the site lacks ${url}.`,
        notStarted: ({url, detail}) => `The game's program (${url}) could not be started: ${detail}. Reload the ` +
          `page; if this stays, the site's ${url} is damaged.`,
      },
      // Why a demo is refused, where the page finds it (the program's reasons are its own).
      why: {
        tooLarge: (mib) => `it is too large for a demo (over ${mib} MiB of demo text)`,
        unreadable: (detail) => `it cannot be read (${detail}); is it a file this browser may open?`,
        folder: () => 'it is a folder; drop or open one .kdemo file',
        notLoaded: () => 'the game has not loaded yet; try again in a moment',
        notALink: () => 'its demo is not written as a link writes it',
        badMoment: (at) => `its moment (at=${at}) is not a count of key reads`,
        damaged: () => 'its demo is cut short or damaged',
        connectionFailed: (detail) => `the connection failed (${detail})`,
        serverAnswered: (detail) => `the server answered ${detail}`,
        soundUnreadable: (detail) => `it could not be read (${detail})`,
        storageFull: () => "the browser's storage is full",
        storageOff: () => "the browser's storage is turned off",
        storageRefused: (detail) => `the browser's storage refused it (${detail})`,
      },
    },
    ja: {
      helpKeyHint: 'F1: 操作キー', options: 'オプション', gameMenu: 'ゲームのメニュー', screen: 'ゲームの画面', startAgain: '新しく始める',
      walk: '歩く', walkUp: '上へ歩く', walkDown: '下へ歩く', walkLeft: '左へ歩く', walkRight: '右へ歩く',
      turn: '向き', attack: '攻撃', item: 'アイテム', use: '使う', touchButtons: 'ゲームのボタン',
      turnLabel: '向きだけ変える (押したまま方向)', attackLabel: '攻撃・開始', itemLabel: 'アイテムを選ぶ',
      useLabel: 'アイテムを使う',
      timeline: 'デモのタイムライン', seek: 'デモの位置', link: 'デモへのリンク', saveDemo: 'デモを保存',
      close: '閉じる', fullscreen: '全画面', share: '共有', checkRun: 'この記録を確かめる', eachFloor: '階ごと',
      watchDemo: 'デモを見る…', at: '速度',
      speed: '見るデモの速度', fastest: '最速', size: '大きさ', fit: 'ページに合わせる',
      small: '320 × 200 (縮小)', large: '640 × 400 (拡大)', wholeScale: '整数倍で拡大',
      touchControls: 'タッチ操作', continue: '続きから', rewind: '巻き戻す', keys: 'キー設定…', status: '状態',
      help: 'ヘルプ', helpOnKeys: ' (F1)', sound: '音', volume: '音量', language: '言語',
      messages: 'ゲームのメッセージ',
      keysHowTo: '矢印キーで歩き、Shift を押してから矢印で向きだけ変え、Space で攻撃、Tab でアイテムを選び、' +
        'Enter で使います。Ctrl+Q で終了。Esc でゲームからこのボタンへ移り、画面をクリックするとゲームに戻り' +
        'ます。F1 でキーの一覧。Ctrl+I か「状態」で階、体力、食料、経験値、アイテムを、Ctrl+A で周りのマス、' +
        'Ctrl+V で見えているもの、Ctrl+M で階段と鍵と自分の位置を読み上げます。音は最初の' +
        'キーかタップで鳴り始めます。',
      demoHowTo: 'デモを見ている間: Space で一時停止、← → で5秒、↑ ↓ で1分、PgUp PgDn で1階移動、Home と End で最初と最後へ。' +
        '一時停止中は . で1回分進み、, で1回分戻ります。- と + で速度を変え、T でそこから自分で操作できます。' +
        '最後まで来たデモは一時停止して待ちます: Space でもう一度見て、← で戻り、T で続きを遊べます。',
      touchHowTo: 'タッチ: パッドで歩き、「向き」を押したまま方向を押すと向きだけ変わります。画面をタップすると' +
        '「PUSH SPACE KEY」やメッセージに答えます。「ヘルプ」で操作の一覧。音は最初のタップで鳴り始めます。',
      dropHint: '.kdemo ファイルをページに落とすとデモを見られます。',
      loading: 'ゲームを読み込んでいます…', playing: 'プレイ中。「デモを保存」でここまでのプレイを保存できます。',
      continuing: '続きから再開しています…',
      watching: (name, speed) => `${name}を ${speed} で見ています。`, watchingPaused: (name) => `${name}を一時停止中。`,
      fastestSpeed: '最速',
      gameEnded: 'ゲームを終了しました。', gameStopped: 'ゲームが止まりました。', demoEnded: 'デモが終わりました。',
      newGame: 'キーを押すか「新しく始める」で新しいゲームを始めます。',
      newGameTouch: '「新しく始める」をタップすると新しいゲームを始めます。',
      stoppedOnError: (error) => `エラーでゲームが止まりました: ${error}`,
      demoEndedAfter: (name, reads) => `${name}は ${reads} 回のキー読み取りで終わりました。`,
      demoWaitsAtEnd: (name, reads) => `${name}は ${reads} 回のキー読み取りで終わりました。Space でもう一度見て、` +
        '← で戻り、T でそこから続きを遊べます。',
      demoRefused: (name, reason) => `${name} は見られません: ${reason}。ゲームはそのまま続きます。`,
      soundsFailed: (count, named, more) => `ゲームの音 ${count} 個を読み込めませんでした ` +
        `(${[...named, ...(more ? [`ほか ${more} 個`] : [])].join('; ')})。音なしでゲームを続けます。接続を確かめて` +
        'ページを読み込み直すと、すべての音が聞こえます。',
      linkRefused: (reason) => `このリンクのデモは見られません: ${reason}。リンクかデモのファイルをもう一度` +
        'もらってください。新しいゲームを始めます。',
      sharedDemo: '共有されたデモ', yourGame: 'あなたのゲーム', savedGame: '保存したゲーム', aDemo: 'デモ',
      thisDemo: 'このデモ', gameSoFar: 'ここまでのゲーム',
      linkTooLong: (what, length, limit) => `${what}へのリンクは ${length} 文字になり、チャットで切られずに送れる ` +
        `${limit} 文字を超えます。デモのファイルとして保存し、ファイルを送ってください。`,
      linkCopied: (what, length) => `${what}へのリンク (${length} 文字) をコピーしました。開いた人はそのデモを` +
        '見られます。デモはリンクそのものに入っていて、サーバーには送られません。',
      copyLink: (what, length) => `${what}へのこのリンク (${length} 文字) をコピーしてください。デモはリンク` +
        'そのものに入っていて、サーバーには送られません:',
      nothingToShare: '共有するものはまだありません。', nothingToCheck: '確かめるものはまだありません。',
      verdictOn: (what) => `${what}の判定です (どのシステムの krast --verify でも同じになります):`,
      cannotCheck: (what, why) => `${what}は確かめられません: ${why}`,
      cannotRewind: (error) => `ゲームを巻き戻せません (${error})。ゲームはそのまま続きます。`,
      nothingToRewind: '巻き戻せるところはまだありません。',
      playingOn: '中断したところから続けています。',
      tookOver: '操作を引き継ぎました。ここからはあなたのキーで進みます。「デモを保存」か「共有」で、ここまでのデモと' +
        'この先のプレイを残せます。',
      replayProgress: (done, all) => `続きから再開しています: ${done} / ${all} 回のキー読み取り`, stop: '中止',
      sessionRefused: (problem) => `このゲームは「続きから」のために残せません: ${problem}。ゲームはそのまま続きます。`,
      otherTab: 'このタブのゲームは続きに残りません（別のタブが記録中）。',
      keptGame: (note, when) => '続きのゲームがあります' + (note ? `: 地下${note.floor}階` : '') +
        (note && note.deepest > note.floor ? `（最深 地下${note.deepest}階）` : '') + (note ? `・${when}` : '') + '。',
      earlierGames: '前のゲーム…', continueEarlier: '前のゲームを続ける',
      keptFloor: (floor) => `・地下${floor}階`,
      keptAsPlayed: 'このゲームは記録中です。前のゲームはタイトルで選んでください。',
      alreadyContinued: 'このゲームが続きのゲームです。もう中断したところにいます。',
      nothingToContinue: '続きのゲームはまだありません。',
      cannotContinue: (error) => `保存したゲームを続けられません (${error})。新しいゲームを始めます。`,
      loadFailed: (failure) => `ゲームを読み込めませんでした: ${failure}`,
      loadFailure: {
        stalled: ({url, detail}) => `ゲームのプログラム (${url}) を読み込めませんでした: ${detail} 秒のあいだ何も` +
          '届かず、ダウンロードが止まりました。接続を確かめてページを読み込み直してください。',
        noWebAssembly: () => 'このブラウザーはゲームに必要な WebAssembly を動かせません。新しいブラウザーで' +
          'ページを開いてください。',
        fromFile: ({url}) => `ゲームのプログラム (${url}) を読み込めませんでした: このページはファイルから開かれて` +
          'いますが、ブラウザーはプログラムをウェブサーバーからしか読み込みません。このフォルダーで下のコマンドを' +
          '実行して HTTP で配信し、http://localhost:8080/ を開いてください。',
        connection: ({url, detail}) => `ゲームのプログラム (${url}) を読み込めませんでした: 接続に失敗しました ` +
          `(${detail})。接続を確かめてページを読み込み直してください。`,
        server: ({url, detail}) => `ゲームのプログラム (${url}) を読み込めませんでした: サーバーの応答は ` +
          `${detail} でした。ページを読み込み直してください。直らなければ、サイトに ${url} がありません。`,
        missing: ({url}) => `ゲームのプログラム (${url}) を読み込めませんでした。ページを読み込み直してください。` +
          `直らなければ、サイトに ${url} がありません。`,
        notStarted: ({url, detail}) => `ゲームのプログラム (${url}) を起動できませんでした: ${detail}。ページを` +
          `読み込み直してください。直らなければ、サイトの ${url} が壊れています。`,
      },
      why: {
        tooLarge: (mib) => `デモとしては大きすぎます (デモの文字が ${mib} MiB を超えています)`,
        unreadable: (detail) => `読み込めません (${detail})。このブラウザーで開けるファイルですか?`,
        folder: () => 'フォルダーです。.kdemo ファイルを一つ落とすか開いてください',
        notLoaded: () => 'ゲームがまだ読み込まれていません。少し待ってからもう一度どうぞ',
        notALink: () => 'デモがリンクの形で書かれていません',
        badMoment: (at) => `リンクの時点 (at=${at}) がキー読み取りの回数ではありません`,
        damaged: () => 'デモが途中で切れているか壊れています',
        connectionFailed: (detail) => `接続に失敗しました (${detail})`,
        serverAnswered: (detail) => `サーバーの応答は ${detail} でした`,
        soundUnreadable: (detail) => `読み込めません (${detail})`,
        storageFull: () => 'ブラウザーの保存領域がいっぱいです',
        storageOff: () => 'ブラウザーの保存領域が使えないように設定されています',
        storageRefused: (detail) => `ブラウザーの保存領域に断られました (${detail})`,
      },
    },
  };

  const languageOf = (language) => (language === 'en' ? 'en' : 'ja');

  // The words of the page in `language` ('ja' or 'en').
  function pageWords(language) { return WORDS[languageOf(language)]; }

  // Puts the page's words in `language` on every element that names them, and sets <html lang>.
  function showPageWords(language, {touchOnly = false} = {}) {
    const words = pageWords(language);
    document.documentElement.lang = languageOf(language);
    for (const element of document.querySelectorAll('[data-words]')) {
      const touchWords = touchOnly && element.dataset.wordsTouch;
      element.textContent = words[touchWords || element.dataset.words];
    }
    for (const element of document.querySelectorAll('[data-words-label]')) {
      element.setAttribute('aria-label', words[element.dataset.wordsLabel]);
    }
  }

  window.KrastWeb = Object.assign(window.KrastWeb || {}, {pageWords, showPageWords});
})();
