// The page around the program, run before it: the command-line words and the scripted
// input from the page's address, the save directory kept in the browser's IndexedDB,
// one game per browser profile at a time, and what the page shows when the game ends.
//
//   index.html?words=GO+050+ANNA&script=steps.txt&seed=7&date=1994-03-07
//   index.html?record       the session recorded (CARDOMAT_RECORD), offered when it ends
//   index.html?replay=NAME  a recorded session replayed (CARDOMAT_REPLAY), a site's file
//
// The state of the page is on <html data-state>: loading, running, refused (another
// tab plays), ended (data-exit-status holds the program's exit status) or failed.
//
// Under the picture the page offers the game's files for download and loads such files
// back; the service worker (sw.js) keeps the site for visits without the network.
(function () {
  'use strict';

  // The page's file system: the save directory (the current directory, kept in
  // IndexedDB), the program's place and its documentation beside it, the script.
  const saveDirectory = '/home/web_user';
  const programPath = '/usr/bin/crdmtcga';
  const documentationDirectory = '/usr/share/doc/cardomat';
  const documentationFile = 'CRDMTCGA.DOC';
  const scriptDirectory = '/script';
  const replayDirectory = '/replay';
  const recordingPath = '/recording/session.log';
  const lockName = 'cardomat-game';
  // The game's files the page moves in and out, by their links; a loaded file is
  // checked by the game in checkDirectory first.
  const gameFiles = [['get-cfg', 'CARDOMAT.CFG'], ['get-sta', 'CARDOMAT.STA'],
    ['get-scr', 'CARDOMAT.SCR']];
  const checkDirectory = '/check';
  const largestGameFile = 65536;

  const root = document.documentElement;
  const address = new URLSearchParams(location.search);
  let releaseLock = null;

  function show(state, text) {
    root.dataset.state = state;
    const message = document.getElementById('message-text');
    if (message && text !== undefined) message.textContent = text;
  }

  // The words, separated by "+" or spaces.
  function words() {
    return (address.get('words') || '').split(/[\s+]+/).filter(word => word !== '');
  }

  // A script is a file of the site's folder: a relative path of plain names, none of
  // which starts with a dot, so that no address elsewhere can be named.
  function siteFile(name) {
    return /^[A-Za-z0-9_-][A-Za-z0-9._-]*(\/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$/.test(name);
  }

  async function fetchBytes(name) {
    const url = new URL(name, document.baseURI);
    if (url.origin !== location.origin) return null;
    try {
      const response = await fetch(url, { credentials: 'same-origin', cache: 'no-store' });
      return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    } catch (error) {
      return null;
    }
  }

  // The save directory from IndexedDB; where the browser keeps none (storage blocked),
  // the files live as long as the page does.
  function loadSaveDirectory() {
    FS.mkdirTree(saveDirectory);
    FS.mount(FS.filesystems.IDBFS, {}, saveDirectory);
    return new Promise(resolve => {
      FS.syncfs(true, error => {
        if (error) {
          FS.unmount(saveDirectory);
          root.dataset.files = 'page';
          err('crdmtcga: this browser keeps no files for the page; they last until it closes');
        } else {
          root.dataset.files = 'browser';
        }
        FS.chdir(saveDirectory);
        resolve();
      });
    });
  }

  // IndexedDB takes a file again only when its time differs from the one it holds; two
  // writes within a millisecond would leave the first. Every completed write of the game
  // ends in a rename: the file it puts in place gets a time of its own.
  function stampEveryWrite() {
    const rename = FS.rename;
    let last = 0;
    FS.rename = (from, to) => {
      rename(from, to);
      last = Math.max(Date.now(), last + 1);
      FS.utime(to, last, last);
    };
  }

  // VIEW finds the documentation beside the program, as an installed game's.
  async function loadDocumentation() {
    FS.mkdirTree(documentationDirectory);
    FS.mkdirTree(programPath.replace(/\/[^/]*$/, ''));
    FS.symlink(programPath, '/proc/self/exe');
    const text = await fetchBytes(documentationFile);
    if (text) FS.writeFile(documentationDirectory + '/' + documentationFile, text);
  }

  // A file of the site's folder named in the address (a script, a log to replay), put
  // into the page's file system; the program is told its path in the variable given. One
  // that cannot be fetched is missing, and the program refuses it as it would a file.
  async function loadSiteFile(word, directory, variable) {
    const name = address.get(word);
    if (name === null) return true;
    if (!siteFile(name)) {
      err('crdmtcga: the ' + word + ' must be a file of the site\'s folder: "' + name + '"');
      return false;
    }
    const path = directory + '/' + name;
    FS.mkdirTree(path.replace(/\/[^/]*$/, ''));
    const bytes = await fetchBytes(name);
    if (bytes) FS.writeFile(path, bytes);
    ENV[variable] = path;
    return true;
  }

  // The scripted input of the address, read as CARDOMAT_INPUT reads its file.
  async function loadScript() {
    if (!(await loadSiteFile('script', scriptDirectory, 'CARDOMAT_INPUT'))) return false;
    if (address.has('seed')) ENV['CARDOMAT_SEED'] = address.get('seed');
    if (address.has('date')) ENV['CARDOMAT_DATE'] = address.get('date');
    return true;
  }

  // A session recorded: its log lies in the page's memory as the program writes it.
  function startRecording() {
    if (!address.has('record')) return;
    FS.mkdirTree(recordingPath.replace(/\/[^/]*$/, ''));
    ENV['CARDOMAT_RECORD'] = recordingPath;
  }

  // When the game has ended, its recording is Module.recording, and the page offers it.
  function offerRecording() {
    if (!address.has('record')) return;
    try {
      Module.recording = FS.readFile(recordingPath);
    } catch (error) {
      return;
    }
    const link = document.getElementById('recording');
    link.href = URL.createObjectURL(new Blob([Module.recording]));
    link.hidden = false;
  }

  // One game per browser profile: the first tab holds the lock until its game ends,
  // and a second one says so instead of racing it over the files. Without the Web
  // Locks API (a page served over plain http from elsewhere than this machine) the
  // game starts unguarded.
  function withLock(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request(lockName, { ifAvailable: true }, lock => {
      if (!lock) {
        show('refused', 'Cardomat CGA is already open in another tab of this browser. ' +
          'Play it there, or close that tab and start again here.');
        return undefined;
      }
      start();
      return new Promise(resolve => { releaseLock = resolve; });
    });
  }

  function ended(status) {
    offerRecording();
    root.dataset.exitStatus = String(status);
    if (releaseLock) releaseLock();
    show('ended', 'Cardomat CGA has ended.');
  }

  // Standard output and error are no terminal: the console's text goes to the text
  // screen in the canvas, and what is written to the streams to the browser's console.
  function lines(write) {
    let bytes = [];
    return code => {
      if (code === null || code === 10) {
        write(new TextDecoder().decode(new Uint8Array(bytes)));
        bytes = [];
      } else {
        bytes.push(code);
      }
    };
  }

  // Sharp bilinear scaling: the picture of #screen enlarged pixel by pixel by the largest
  // whole factors that fit its box on the display into #view, which the browser scales
  // smoothly the rest of the way, so that every row comes out equally high. With
  // ?scale=nearest the browser scales #screen alone, by nearest-neighbour.
  function showSharpPicture() {
    const screen = document.getElementById('screen');
    const view = document.getElementById('view');
    if (!screen || !view || address.get('scale') === 'nearest') return;
    const box = screen.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.floor(box.width * ratio / screen.width)) * screen.width;
    const height = Math.max(1, Math.floor(box.height * ratio / screen.height)) * screen.height;
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
    }
    const context = view.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(screen, 0, 0, width, height);
    screen.classList.add('sharp');
  }
  window.addEventListener('resize', showSharpPicture);

  Module['pictureShown'] = showSharpPicture;
  Module['arguments'] = words();
  Module['thisProgram'] = programPath;
  Module['stdin'] = () => null;  // a page has no terminal: its input is at its end
  Module['stdout'] = lines(text => console.log(text));
  Module['stderr'] = lines(text => console.warn(text));
  Module['onExit'] = ended;
  Module['onAbort'] = () => {
    if (releaseLock) releaseLock();
    show('failed', 'Cardomat CGA stopped because of an error.');
  };
  Module['preRun'] = [() => {
    addRunDependency('page');
    withLock(async () => {
      try {
        await loadSaveDirectory();
        stampEveryWrite();
        startRecording();
        const loaded = await Promise.all([loadScript(), loadDocumentation(),
          loadSiteFile('replay', replayDirectory, 'CARDOMAT_REPLAY')]);
        if (!loaded[0] || !loaded[2]) {
          ended(64);
          return;
        }
      } catch (error) {
        Module['onAbort'](error);
        return;
      }
      show('running');
      removeRunDependency('page');
    });
  }];

  // The game's text entry (the name editor) in the page's text field, which brings up a
  // phone's keyboard while it has the focus. A key of a keyboard reaches the game as its
  // key press, which keeps it from the field; what else changes the field's text (a
  // phone's keyboard, which names no keys) reaches the game as the characters added and
  // a Backspace for each one taken away. The field starts with one character, so that
  // a Backspace has something to take.
  function typedText() {
    const field = document.getElementById('keys');
    if (!field) return;
    const start = ' ';
    let last = start;
    const type = code => { if (Module['_typedOnPage']) Module['_typedOnPage'](code); };
    Module.textEntry = on => {
      field.value = last = start;
      if (on) {
        field.focus({ preventScroll: true });
        field.setSelectionRange(1, 1);
      } else {
        field.blur();
      }
    };
    field.addEventListener('input', event => {
      const value = field.value;
      let same = 0;
      while (same < last.length && same < value.length && last[same] === value[same]) ++same;
      for (let i = same; i < last.length; ++i) type(8);
      for (const c of value.slice(same)) type(c.charCodeAt(0));
      last = value;
      if (value === '' && !event.isComposing) field.value = last = start;
    });
  }

  function sayOfRecords(text) {
    const message = document.getElementById('records-message');
    if (message) message.textContent = text;
  }

  // A download of one of the game's files as the game wrote it.
  function offerGameFile(id, name) {
    const link = document.getElementById(id);
    if (!link) return;
    link.addEventListener('click', event => {
      let bytes = null;
      try {
        bytes = FS.readFile(saveDirectory + '/' + name);
      } catch (error) {
        bytes = null;
      }
      if (bytes === null) {
        event.preventDefault();
        sayOfRecords(name + ' has not been written yet.');
        return;
      }
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      sayOfRecords('');
    });
  }

  // The game's name of a chosen file, by its ending (a browser may have renamed a
  // download, as "CARDOMAT (1).STA"); null for another file.
  function gameFileName(fileName) {
    const ending = fileName.toUpperCase().replace(/^.*\./, '.');
    const found = gameFiles.find(([, name]) => name.endsWith(ending));
    return found ? found[1] : null;
  }

  // Whether the game takes the bytes for a file of the name: it reads them as its own.
  function wellFormed(name, bytes) {
    const index = gameFiles.findIndex(([, n]) => n === name);
    FS.mkdirTree(checkDirectory);
    const path = checkDirectory + '/' + name;
    FS.writeFile(path, bytes);
    try {
      return Module['_gameFileWellFormedOnPage'](index) === 1;
    } finally {
      FS.unlink(path);
    }
  }

  function loadingRefused() {
    if (root.dataset.state !== 'running' || !Module['_matchUnderWayOnPage']) {
      return 'Records are loaded while the game runs.';
    }
    if (Module['_matchUnderWayOnPage']()) return 'Records are loaded between matches, not in one.';
    return null;
  }

  // Files chosen to load: each one a well-formed file of the game, or none is taken. Those
  // taken replace the game's and the game starts again with them.
  async function loadGameFiles(chosen) {
    const loaded = {};
    for (const file of chosen) {
      const name = gameFileName(file.name);
      const bytes = name && file.size <= largestGameFile ?
        new Uint8Array(await file.arrayBuffer()) : null;
      let refusal = loadingRefused();
      if (refusal === null && (bytes === null || !wellFormed(name, bytes))) {
        refusal = file.name + ' is not an options, statistics or high score file of the game.';
      }
      if (refusal !== null) {
        sayOfRecords(refusal + ' Nothing was loaded.');
        return;
      }
      loaded[name] = bytes;
    }
    const names = Object.keys(loaded);
    if (names.length === 0) return;
    for (const name of names) {
      FS.writeFile(saveDirectory + '/' + name, loaded[name]);
      const now = Date.now();
      FS.utime(saveDirectory + '/' + name, now, now);
    }
    sayOfRecords('Loaded ' + names.join(', ') + '; the game starts again.');
    FS.syncfs(false, () => location.reload());
  }

  function recordsLine() {
    gameFiles.forEach(file => offerGameFile(file[0], file[1]));
    const input = document.getElementById('load-records');
    if (!input) return;
    input.addEventListener('change', () => {
      const chosen = Array.from(input.files);
      input.value = '';
      loadGameFiles(chosen).catch(error => sayOfRecords('The files could not be loaded: ' + error));
    });
  }

  // The site kept for the next visit, once the program's own files have come.
  function keepSite() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(error => {
      console.warn('crdmtcga: the site is not kept for offline play: ' + error);
    });
  }
  Module['onRuntimeInitialized'] = keepSite;

  // The program's end unwinds its stack by an exception of its own, which is no error.
  window.addEventListener('error', event => {
    if (event.error instanceof ExitStatus) event.preventDefault();
  });
  window.addEventListener('unhandledrejection', event => {
    if (event.reason instanceof ExitStatus) event.preventDefault();
  });

  // The page's markup comes before its script.
  typedText();
  recordsLine();
  document.getElementById('again').addEventListener('click', () => location.reload());
  // The right button is the game's while it runs, not the page's menu.
  document.addEventListener('contextmenu', event => {
    if (root.dataset.state === 'running') event.preventDefault();
  });
})();
