// The game's page in headless Chromium, played as a player would: the title drawn in
// the canvas, a click on QUIT, a scripted hand that ends as the native program's,
// options kept over a reload, a match kept over a reload with the options it was played
// with, a log that cannot come back told of, a second tab refused, and a burst of clicks
// and keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  canvasIndices, clickAt, differingPixels, keptFiles, nativeReplay, nativeRun, openPage,
  pagePoint, patience, playATurn, tempDir, textRows, titleShown, waitForCanvas, waitForExit,
  waitForState, withBrowser,
} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

test('the lockfile names no download address', () => {
  const lock = fs.readFileSync(path.join(here, 'package-lock.json'), 'utf8');
  assert.doesNotMatch(lock, /:\/\//);
});

test('the page loads and draws the title in its canvas, at the picture\'s own size', async () => {
  await withBrowser(async session => {
    const page = await openPage(session);
    await waitForState(page, 'running');
    const canvas = await waitForCanvas(page, titleShown, 'the title\'s bars and frames');
    assert.equal(canvas.height, 200);
    // The canvas fills the largest 4:3 box of the 960x720 page above the records' line.
    const [game, records] = await page.evaluate(() => ['screen', 'records'].map(id => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    }));
    assert.deepEqual(game, { left: 16, top: 0, width: 928, height: 696 });
    assert.equal(records.top, 696);
    assert.equal(records.height, 24);
  });
});

test('a click on QUIT shows the notice and ends the program with status 0', async () => {
  await withBrowser(async session => {
    const page = await openPage(session, 'index.html?words=NODISK');
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title');
    await clickAt(page, 320, 188);  // inside QUIT's box
    // The notice on the text screen in the canvas, at its rows, as a terminal shows it.
    const notice = await waitForCanvas(page, c => c.width === 640 &&
      textRows(c)[12] === 'PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS.', 'the notice');
    const rows = textRows(notice);
    assert.equal(notice.height, 200);
    assert.match(rows[1], /^ Cardomat CGA, by its developers\. +Version: 1\.2$/);
    assert.equal(rows[7], '              The Cardomat CGA developers');
    assert.equal(rows[8], '              Gin rummy in a web browser, written by its developers.');
    assert.equal(rows[10], '              reports to wherever you got your copy.');
    // A click ends it at once.
    await clickAt(page, 320, 100);
    assert.equal(await waitForExit(page), 0);
    assert.match(await page.$eval('#message-text', e => e.textContent), /has ended/);
    // The page offers to start again, and does.
    await page.click('#again');
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title after a new start');
  });
});

test('the usage text and the manual speak of the page', async () => {
  await withBrowser(async session => {
    for (const [words, wanted] of [
      ['HELP', ['Up to Six words of the page\'s address (words=...) can be used.',
        'Example:  index.html?words=go+038+NoDisk+Quix']],
      ['VIEW', ['  10. The words of the page\'s address']]]) {
      const page = await openPage(session, 'index.html?words=' + words);
      const shown = await waitForCanvas(page, c => c.width === 640 &&
        textRows(c).some(row => row.includes(wanted[0])), words);
      const rows = textRows(shown);
      for (const line of wanted) assert.ok(rows.includes(line), `${words}: ${line}`);
      assert.ok(!rows.some(row => /Linux|window|C:\\/.test(row)), rows.join('\n'));
      await page.close();
    }
  });
});

// The page's picture and kept files are the native run's.
async function expectNativePicture(page, native) {
  const canvas = await canvasIndices(page);
  assert.equal(differingPixels(canvas.indices, native.indices), 0);
  const kept = await keptFiles(page);
  assert.deepEqual(Object.keys(kept).sort(), Object.keys(native.files).sort());
  for (const name of Object.keys(native.files)) {
    assert.equal(kept[name].toString('latin1'), native.files[name].toString('latin1'), name);
  }
}

// The script in the page, with the words, seed and date of the native runs (ANNA, 7,
// 7 March 1994), to the script's end; `check` then looks at the page.
async function runScriptInPage(script, name, check) {
  const scripts = tempDir('scripts');
  fs.writeFileSync(path.join(scripts, name), script);
  try {
    await withBrowser(async session => {
      const page = await openPage(session,
        `index.html?words=ANNA&script=${name}&seed=7&date=1994-03-07`);
      assert.equal(await waitForExit(page), 86);
      await check(page);
    }, [scripts]);
  } finally {
    fs.rmSync(scripts, { recursive: true, force: true });
  }
}

// The options saved with big cards, then a hand: a deal, a stock draw, the drawn card
// thrown away, and the computer's turn.
const handScript = `key o
wait 1
key b
click 500 181
wait 1
key m
wait 1
key b
wait 2
move 10 10
key d
wait 1
click 287 85
wait 4
`;

test('a scripted hand ends in the native program\'s picture and files', async () => {
  const native = nativeRun(handScript, { words: ['ANNA'], seed: '7', date: '1994-03-07' });
  assert.equal(native.status, 86);
  // The hand cut off by the script's end leaves its log.
  assert.deepEqual(Object.keys(native.files).sort(), ['CARDOMAT.CFG', 'CARDOMAT.LOG', 'CARDOMAT.STA']);
  await runScriptInPage(handScript, 'hand.txt', async page => {
    const canvas = await canvasIndices(page);
    assert.equal(canvas.width, 320);
    await expectNativePicture(page, native);
  });
});

// PRO chosen and saved in the options menu, then a whole match in which the player only
// draws and throws the drawn card away; the script ends at PLAY AGAIN ?.
const proMatchScript = 'key o\nwait 1\nkey e\nkey e\nkey s\nwait 1\nkey m\nwait 1\nkey b\nwait 2\n' +
  'key d\nmove 10 10\n'.repeat(400);

test('a whole match against PRO ends in the native program\'s picture and files', async () => {
  const native = nativeRun(proMatchScript, { words: ['ANNA'], seed: '7', date: '1994-03-07' });
  assert.equal(native.status, 86);
  // The match is over: its log has gone, the statistics count it, the options keep PRO.
  assert.deepEqual(Object.keys(native.files).sort(), ['CARDOMAT.CFG', 'CARDOMAT.STA']);
  assert.equal(native.files['CARDOMAT.CFG'].toString('latin1'), 'PLAYER  100TFFPT155\r\n');
  await runScriptInPage(proMatchScript, 'pro.txt', async page => {
    await expectNativePicture(page, native);
    if (process.env.CARDOMAT_SHOTS) {
      await page.screenshot({ path: path.join(process.env.CARDOMAT_SHOTS, 'pro_match_page.png') });
    }
  });
});

test('a session recorded by the native program replays in the page to its picture and files',
  async () => {
    const native = nativeRun(handScript, { words: ['ANNA'], seed: '7', record: true });
    assert.equal(native.status, 86);
    const logs = tempDir('logs');
    fs.writeFileSync(path.join(logs, 'hand.log'), native.log);
    try {
      await withBrowser(async session => {
        const page = await openPage(session, 'index.html?replay=hand.log');
        assert.equal(await waitForExit(page), 86);
        await expectNativePicture(page, native);
      }, [logs]);
    } finally {
      fs.rmSync(logs, { recursive: true, force: true });
    }
  });

// IndexedDB takes a file again only when its time differs: with the page's clock stopped,
// every write comes in the same millisecond.
test('two saves in the same millisecond both reach the browser\'s store', async () => {
  const script = 'key o\nwait 1\nkey b\nclick 500 181\nwait 1\nkey +\nclick 500 181\nwait 1\n';
  const native = nativeRun(script);
  const scripts = tempDir('scripts');
  fs.writeFileSync(path.join(scripts, 'saves.txt'), script);
  try {
    await withBrowser(async session => {
      const page = await session.browser.newPage();
      await page.evaluateOnNewDocument(() => {
        const now = Date.now();
        Date.now = () => now;
      });
      await page.goto(session.base + 'index.html?script=saves.txt');
      assert.equal(await waitForExit(page), 86);
      const kept = await keptFiles(page);
      assert.equal(kept['CARDOMAT.CFG'].toString('latin1'),
        native.files['CARDOMAT.CFG'].toString('latin1'));
    }, [scripts]);
  } finally {
    fs.rmSync(scripts, { recursive: true, force: true });
  }
});

test('a script outside the site\'s folder is refused, a missing one as the program does', async () => {
  await withBrowser(async session => {
    for (const [name, printed] of [['../etc/passwd', /must be a file of the site/],
      ['http://127.0.0.1:9/steps.txt', /must be a file of the site/],
      ['missing.txt', /cannot read the input script/]]) {
      const page = await openPage(session, 'index.html?script=' + encodeURIComponent(name));
      assert.equal(await waitForExit(page), 64, name);
      assert.match(page.printed.join('\n'), printed, name);
      await page.close();
    }
  });
});

test('options saved in the options menu are there after a reload', async () => {
  await withBrowser(async session => {
    const page = await openPage(session);
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title');
    await page.keyboard.press('o');
    const before = await waitForCanvas(page, c => !titleShown(c), 'the options menu');
    await page.keyboard.press('b');  // BIG CARDS
    const changed = await waitForCanvas(page,
      c => differingPixels(c.indices, before.indices) > 0, 'BIG CARDS changed');
    await clickAt(page, 500, 181);  // SAVE OPTIONS
    const bigCardsSaved = async () => {
      const options = (await keptFiles(page))['CARDOMAT.CFG'];
      return options !== undefined && options.toString('latin1')[12] === 'T';
    };
    const end = Date.now() + patience;
    while (!(await bigCardsSaved())) {
      assert.ok(Date.now() < end, 'the options file never reached the browser\'s store');
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    await page.reload();
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title after the reload');
    await page.keyboard.press('o');
    await waitForCanvas(page, c => differingPixels(c.indices, changed.indices) === 0,
      'the options menu as saved');
  });
});

test('a second tab of the same browser is refused until the first has ended', async () => {
  await withBrowser(async session => {
    const first = await openPage(session, 'index.html?words=NODISK');
    await waitForState(first, 'running');
    await waitForCanvas(first, titleShown, 'the title in the first tab');
    const second = await openPage(session, 'index.html?words=NODISK');
    await waitForState(second, 'refused');
    assert.match(await second.$eval('#message-text', e => e.textContent),
      /already open in another tab/);
    assert.equal(await first.evaluate(() => document.documentElement.dataset.state), 'running');
    await first.bringToFront();
    await clickAt(first, 320, 188);  // QUIT
    assert.equal(await waitForExit(first), 0);
    await second.bringToFront();
    await second.click('#again');
    await waitForState(second, 'running');
    await waitForCanvas(second, titleShown, 'the title in the second tab');
  });
});

test('a session played in the page and recorded replays natively to its picture and files',
  async () => {
    await withBrowser(async session => {
      const page = await openPage(session, 'index.html?record&words=GO');
      await waitForState(page, 'running');
      await playATurn(page);
      await playATurn(page);
      // QUIT in the first hand, then QUIT at the title; a click ends the notice.
      for (const key of ['q', 'y']) {
        await page.keyboard.press(key);
        await new Promise(resolve => setTimeout(resolve, 300));
      }
      await waitForCanvas(page, titleShown, 'the title after the quit');
      await page.keyboard.press('q');
      await waitForCanvas(page, c => c.width === 640, 'the notice');
      await clickAt(page, 320, 100);
      assert.equal(await waitForExit(page), 0);
      const log = Buffer.from(await page.evaluate(() => Array.from(Module.recording)));
      assert.ok(await page.$eval('#recording', e => !e.hidden), 'the page offers the recording');
      const kept = await keptFiles(page);
      const canvas = await canvasIndices(page);
      const native = nativeReplay(log);
      assert.equal(native.status, 0, native.output);
      // The last picture, the notice on the text screen, but for the line that says where
      // the game runs.
      const pageRows = textRows(canvas);
      const nativeRows = textRows({ width: 640, rgb: native.rgb });
      assert.equal(pageRows[8], '              Gin rummy in a web browser, written by its developers.');
      assert.equal(nativeRows[8], '              Gin rummy for Linux, written by its developers.');
      const rowBytes = 640 * 8 * 3;
      for (const rgb of [native.rgb, canvas.rgb]) rgb.fill(0, 8 * rowBytes, 9 * rowBytes);
      assert.equal(Buffer.compare(Buffer.from(native.rgb), Buffer.from(canvas.rgb)), 0,
        'the last picture, the notice on the text screen');
      assert.deepEqual(Object.keys(kept).sort(), Object.keys(native.files).sort());
      for (const name of Object.keys(native.files)) {
        assert.equal(kept[name].toString('latin1'), native.files[name].toString('latin1'), name);
      }
    });
  });

test('a match cut off by a reload comes back at BEGIN GAME, and its log goes at its end',
  async () => {
    await withBrowser(async session => {
      const page = await openPage(session);
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title');
      await page.keyboard.press('b');
      await playATurn(page);
      const before = await playATurn(page);
      const logKept = async () => (await keptFiles(page))['CARDOMAT.LOG'] !== undefined;
      const end = Date.now() + patience;
      while (!(await logKept())) {
        assert.ok(Date.now() < end, 'the match\'s log never reached the browser\'s store');
        await new Promise(resolve => setTimeout(resolve, 100));
      }
      await page.reload();
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title after the reload');
      await page.keyboard.press('b');
      await waitForCanvas(page, c => differingPixels(c.indices, before.indices) === 0,
        'the table as it was before the reload');
      // QUIT, YES in the first hand: back at the title, and no log is kept.
      await page.keyboard.press('q');
      await new Promise(resolve => setTimeout(resolve, 300));
      await page.keyboard.press('y');
      await waitForCanvas(page, titleShown, 'the title after the quit');
      while (await logKept()) {
        assert.ok(Date.now() < end, 'the log is still in the browser\'s store');
        await new Promise(resolve => setTimeout(resolve, 100));
      }
    });
  });

// Waits until the browser's store holds (or no longer holds) the match's log.
async function awaitLogKept(page, kept) {
  const end = Date.now() + patience;
  while ((((await keptFiles(page))['CARDOMAT.LOG']) !== undefined) !== kept) {
    assert.ok(Date.now() < end, kept ? 'the match\'s log never reached the browser\'s store'
      : 'the log is still in the browser\'s store');
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

test('a match played after an option changed without SAVE OPTIONS comes back with it after a reload',
  async () => {
    await withBrowser(async session => {
      const page = await openPage(session);
      await waitForState(page, 'running');
      const title = await waitForCanvas(page, titleShown, 'the title');
      const options = (await keptFiles(page))['CARDOMAT.CFG'];
      await page.keyboard.press('o');
      const menu = await waitForCanvas(page, c => !titleShown(c), 'the options menu');
      await page.keyboard.press('-');  // the score limit from 100 to 50
      await waitForCanvas(page, c => differingPixels(c.indices, menu.indices) > 0, 'the limit');
      await page.keyboard.press('m');
      await waitForCanvas(page, c => differingPixels(c.indices, title.indices) === 0, 'the title');
      await page.keyboard.press('b');
      await playATurn(page);
      const before = await playATurn(page);
      await awaitLogKept(page, true);
      await page.reload();
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title after the reload');
      await page.keyboard.press('b');
      await waitForCanvas(page, c => differingPixels(c.indices, before.indices) === 0,
        'the table as it was before the reload, to 50');
      const kept = await keptFiles(page);
      assert.equal(kept['CARDOMAT.OLD'], undefined, 'nothing set aside');
      assert.equal(kept['CARDOMAT.CFG'].toString('latin1'), options.toString('latin1'),
        'the options file as it was');
    });
  });

// Puts a file into the page's store beside the options file, as the game would keep it.
async function putKeptFile(page, name, text) {
  await page.evaluate((name, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/web_user');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const entry = cursor.result;
        if (!entry.key.endsWith('/CARDOMAT.CFG')) {
          entry.continue();
          return;
        }
        const value = { ...entry.value, contents: new TextEncoder().encode(text) };
        const put = store.put(value, entry.key.replace(/CARDOMAT\.CFG$/, name));
        put.onsuccess = () => { db.close(); resolve(); };
        put.onerror = () => reject(put.error);
      };
    };
  }), name, text);
}

test('a match log that cannot come back is told of in the canvas before the new match',
  async () => {
    await withBrowser(async session => {
      const page = await openPage(session);
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title');
      await putKeptFile(page, 'CARDOMAT.LOG', 'just some text\n');
      await page.reload();
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title after the reload');
      await page.keyboard.press('b');
      // The notice's double frame across the middle row, black inside.
      const at = (c, x, y) => c.indices[y * 320 + x];
      const notice = await waitForCanvas(page, c => c.width === 320 && at(c, 20, 100) === 2 &&
        at(c, 22, 100) === 2 && at(c, 24, 100) === 0 && at(c, 299, 100) === 2, 'the notice');
      await new Promise(resolve => setTimeout(resolve, 500));
      assert.equal(differingPixels((await canvasIndices(page)).indices, notice.indices), 0,
        'the notice waits');
      assert.ok(page.printed.some(line => /could not be resumed: it is no log of this game/
        .test(line)), page.printed.join('\n'));
      await page.keyboard.press(' ');
      await waitForCanvas(page, c => at(c, 275, 181) === 2, 'the new match\'s pick');
      await awaitLogKept(page, true);
      assert.equal((await keptFiles(page))['CARDOMAT.OLD'].toString('latin1'), 'just some text\n');
    });
  });

test('a burst of 16 clicks and 16 keys is all seen, in order', async () => {
  await withBrowser(async session => {
    const page = await openPage(session, 'probe.html');
    const ready = Date.now() + patience;
    while (!page.printed.includes('ready')) {
      assert.ok(Date.now() < ready, 'the probe never became ready');
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    const point = await pagePoint(page, 200, 60);
    await page.mouse.move(point.x, point.y);
    // As the window gives them: characters as typed, Enter, Escape, Backspace and Tab as
    // their codes, cursor and function keys as 0 and the scan code.
    const keys = [['a', [97]], ['Z', [90]], ['~', [126]], [' ', [32]], ['Enter', [13]],
      ['Escape', [27]], ['Backspace', [8]], ['Tab', [9]], ['ArrowUp', [0, 72]],
      ['ArrowDown', [0, 80]], ['ArrowLeft', [0, 75]], ['ArrowRight', [0, 77]], ['Home', [0, 71]],
      ['F1', [0, 59]], ['F10', [0, 68]], ['F12', [0, 134]]];
    const sent = [];
    for (let i = 0; i < 16; ++i) {
      sent.push(page.keyboard.press(keys[i][0]));
      sent.push(page.mouse.down({ button: i % 2 ? 'right' : 'left' }));
      sent.push(page.mouse.up({ button: i % 2 ? 'right' : 'left' }));
    }
    await Promise.all(sent);
    const expectedPointer = [];
    for (let i = 0; i < 16; ++i) expectedPointer.push(`pointer 200 60 ${i % 2 ? 2 : 1}`, 'pointer 200 60 0');
    const expectedKeys = keys.flatMap(([, codes]) => codes.map(code => `key ${code}`));
    const end = Date.now() + patience;
    for (;;) {
      const pointer = page.printed.filter(l => l.startsWith('pointer'));
      const burst = pointer.slice(pointer.indexOf('pointer 200 60 0') + 1);
      const seenKeys = page.printed.filter(l => l.startsWith('key'));
      if (seenKeys.length >= expectedKeys.length && burst.length >= 32) {
        await new Promise(resolve => setTimeout(resolve, 500));  // nothing more comes
        assert.deepEqual(page.printed.filter(l => l.startsWith('key')), expectedKeys);
        const all = page.printed.filter(l => l.startsWith('pointer'));
        assert.deepEqual(all.slice(all.indexOf('pointer 200 60 0') + 1), expectedPointer);
        break;
      }
      assert.ok(Date.now() < end, 'seen: ' + page.printed.slice(-40).join(' | '));
      await new Promise(resolve => setTimeout(resolve, 100));
    }
  });
});

test('a tap is a left click at its place', async () => {
  await withBrowser(async session => {
    const page = await openPage(session, 'probe.html');
    await page.setViewport({ width: 960, height: 720, hasTouch: true });
    const ready = Date.now() + patience;
    while (!page.printed.includes('ready')) {
      assert.ok(Date.now() < ready, 'the probe never became ready');
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    const point = await pagePoint(page, 400, 150);
    await page.touchscreen.tap(point.x, point.y);
    const end = Date.now() + patience;
    const wanted = ['pointer 400 150 0', 'pointer 400 150 1', 'pointer 400 150 0'];
    for (;;) {
      const pointer = page.printed.filter(l => l.startsWith('pointer')).slice(-3);
      if (JSON.stringify(pointer) === JSON.stringify(wanted)) break;
      assert.ok(Date.now() < end, 'seen: ' + page.printed.slice(-10).join(' | '));
      await new Promise(resolve => setTimeout(resolve, 100));
    }
  });
});

// #view as the page shows it: its size, and whether each of its pixels is the #screen
// pixel under it enlarged by its whole factors.
async function viewOfScreen(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const view = document.getElementById('view');
    const source = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const shown = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    const factorX = view.width / screen.width, factorY = view.height / screen.height;
    let differing = 0;
    for (let y = 0; y < view.height; ++y) {
      for (let x = 0; x < view.width; ++x) {
        const from = (Math.floor(y / factorY) * screen.width + Math.floor(x / factorX)) * 4;
        const to = (y * view.width + x) * 4;
        for (let c = 0; c < 3; ++c) differing += shown[to + c] !== source[from + c] ? 1 : 0;
      }
    }
    return {
      width: view.width, height: view.height, differing,
      smooth: getComputedStyle(view).imageRendering === 'auto',
      screenShown: getComputedStyle(screen).opacity === '1',
    };
  });
}

test('the picture is enlarged by the largest whole factors that fit, then smoothly', async () => {
  await withBrowser(async session => {
    const page = await openPage(session);
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title');
    // A 960x720 box (the page less the records' line): three times across and down,
    // 960x600, then 1.2 times down.
    await page.setViewport({ width: 960, height: 720 + 24 });
    let view;
    const first = Date.now() + patience;
    do {
      view = await viewOfScreen(page);
    } while (view.width !== 960 && Date.now() < first);
    assert.deepEqual(view, { width: 960, height: 600, differing: 0, smooth: true,
      screenShown: false });
    // A 1000x750 box: still three times; 1280x960: four times, no smoothing left to do.
    for (const [width, height, factor] of [[1000, 750 + 24, 3], [1280, 960 + 24, 4]]) {
      await page.setViewport({ width, height });
      const end = Date.now() + patience;
      do {
        view = await viewOfScreen(page);
      } while (view.width !== 320 * factor && Date.now() < end);
      assert.deepEqual(view, { width: 320 * factor, height: 200 * factor, differing: 0,
        smooth: true, screenShown: false }, `${width}x${height}`);
    }
  });
  await withBrowser(async session => {
    const page = await openPage(session, 'index.html?scale=nearest');
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title, scale=nearest');
    assert.equal((await viewOfScreen(page)).screenShown, true);
  });
});
