// The page's own words in both languages: its controls, instructions, touch buttons, the status line's
// phases and the notes of a game stopped. An element names its words with data-words (its text),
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
        'the keys. Ctrl+I or Status tells the floor, life, food, experience and item. Sound starts with your ' +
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
      // Why a demo is refused, where the page finds it (the program's reasons are its own).
      why: {
        tooLarge: (mib) => `it is too large for a demo (over ${mib} MiB of demo text)`,
        unreadable: (detail) => `it cannot be read (${detail}); is it a file this browser may open?`,
        folder: () => 'it is a folder; drop or open one .kdemo file',
        notLoaded: () => 'the game has not loaded yet; try again in a moment',
        notALink: () => 'its demo is not written as a link writes it',
        badMoment: (at) => `its moment (at=${at}) is not a count of key reads`,
        damaged: () => 'its demo is cut short or damaged',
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
        'ます。F1 でキーの一覧。Ctrl+I か「状態」で階、体力、食料、経験値、アイテムを読み上げます。音は最初の' +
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
      why: {
        tooLarge: (mib) => `デモとしては大きすぎます (デモの文字が ${mib} MiB を超えています)`,
        unreadable: (detail) => `読み込めません (${detail})。このブラウザーで開けるファイルですか?`,
        folder: () => 'フォルダーです。.kdemo ファイルを一つ落とすか開いてください',
        notLoaded: () => 'ゲームがまだ読み込まれていません。少し待ってからもう一度どうぞ',
        notALink: () => 'デモがリンクの形で書かれていません',
        badMoment: (at) => `リンクの時点 (at=${at}) がキー読み取りの回数ではありません`,
        damaged: () => 'デモが途中で切れているか壊れています',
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
