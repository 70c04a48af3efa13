// The site as an installed app and offline, and the game's files taken out of the page
// and brought back: downloads byte for byte the native program's files, loads checked by
// the game and refused whole when a file is not the game's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  canvasIndices, differingPixels, keptFiles, nativeList, nativeRun, openBrowser, openPage,
  patience, playATurn, tempDir, titleShown, waitForCanvas, waitForExit, waitForState, webBuild,
  withBrowser,
} from './browser.mjs';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function until(check, what) {
  const end = Date.now() + patience;
  for (;;) {
    const value = await check();
    if (value) return value;
    assert.ok(Date.now() < end, `never: ${what}`);
    await sleep(100);
  }
}

// The caches of the page's origin, name to the paths each holds.
function cachedSite(page) {
  return page.evaluate(async () => {
    const found = {};
    for (const name of await caches.keys()) {
      const keys = await (await caches.open(name)).keys();
      found[name] = keys.map(request => new URL(request.url).pathname).sort();
    }
    return found;
  });
}

const siteFiles = ['/', '/CRDMTCGA.DOC', '/cardomat-192.png', '/cardomat-512.png',
  '/cardomat.png', '/crdmtcga.js', '/crdmtcga.wasm', '/index.html', '/manifest.webmanifest'];

test('the manifest makes the site installable', async () => {
  await withBrowser(async session => {
    const page = await openPage(session);
    await waitForState(page, 'running');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.orientation, 'landscape');
    assert.deepEqual(parsed.icons.map(icon => icon.sizes), ['192x192', '512x512']);
  });
});

test('a page loaded once plays with the server gone, and a new build replaces its cache',
  async () => {
    const site = tempDir('site');
    fs.cpSync(path.join(webBuild, 'site'), site, { recursive: true });
    const session = await openBrowser([], site);
    try {
      const page = await openPage(session);
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title');
      const first = await until(async () => {
        const cached = await cachedSite(page);
        const names = Object.keys(cached);
        return names.length === 1 && cached[names[0]].length === siteFiles.length && cached;
      }, 'the site in one cache');
      const [name] = Object.keys(first);
      assert.match(name, /^cardomat-[0-9a-f]{16}$/);
      assert.deepEqual(first[name], siteFiles);
      // Another build: its worker's cache takes the place of the first.
      const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
      assert.ok(worker.includes(name));
      fs.writeFileSync(path.join(site, 'sw.js'), worker.replace(name, 'cardomat-0123456789abcdef'));
      await page.reload();
      await waitForState(page, 'running');
      await until(async () => {
        const names = Object.keys(await cachedSite(page));
        return names.length === 1 && names[0] === 'cardomat-0123456789abcdef';
      }, 'the new build\'s cache alone');
      // No server: the page comes from the cache, and a turn is played.
      await session.stopServer();
      await page.reload();
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title without the server');
      await page.keyboard.press('b');
      await playATurn(page);
      await playATurn(page);
    } finally {
      await session.close();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });

// The options saved with a limit of 0 (every match one hand), then BEGIN GAME.
const oneHandMatch = 'key o\nwait 1\nkey -\nwait 1\nkey -\nwait 1\nclick 500 181\nwait 1\nkey m\n' +
  'wait 1\nkey b\nwait 2\nmove 10 10\n';

// A one-hand match, the drawn card thrown away at each turn.
function matchScript() {
  let script = oneHandMatch;
  for (let i = 0; i < 30; ++i) script += 'key d\nwait 1\nkey d\nwait 4\nkey space\nwait 1\nkey space\nwait 1\n';
  return script;
}

// Loads files (name to bytes) through the page's Load records.
async function loadRecords(page, files) {
  const dir = tempDir('load');
  try {
    const paths = Object.entries(files).map(([name, bytes]) => {
      fs.writeFileSync(path.join(dir, name), bytes);
      return path.join(dir, name);
    });
    await (await page.$('#load-records')).uploadFile(...paths);
  } finally {
    setTimeout(() => fs.rmSync(dir, { recursive: true, force: true }), patience);
  }
}

function recordsMessage(page) {
  return page.$eval('#records-message', e => e.textContent);
}

test('statistics made natively are loaded into the page and shown by its statistics screen',
  async () => {
    const made = nativeRun(matchScript(), { seed: '7' });
    assert.equal(made.status, 86, made.output);
    const files = { 'CARDOMAT.CFG': made.files['CARDOMAT.CFG'], 'CARDOMAT.STA': made.files['CARDOMAT.STA'] };
    const shown = nativeRun('key s\nwait 2\n', { files });
    await withBrowser(async session => {
      const page = await openPage(session);
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title');
      const navigated = page.waitForNavigation({ timeout: patience });
      await loadRecords(page, files);
      await navigated;
      await waitForState(page, 'running');
      const kept = await keptFiles(page);
      for (const name of Object.keys(files)) assert.equal(Buffer.compare(kept[name], files[name]), 0, name);
      await waitForCanvas(page, titleShown, 'the title after the load');
      await page.keyboard.press('s');
      await waitForCanvas(page, c => differingPixels(c.indices, shown.indices) === 0,
        'the native statistics screen');
    });
  });

test('a match played in the page downloads as the native files, which LIST shows', async () => {
  const native = nativeRun(matchScript(), { seed: '7' });
  const scripts = tempDir('scripts');
  const downloads = tempDir('downloads');
  fs.writeFileSync(path.join(scripts, 'match.txt'), matchScript());
  try {
    await withBrowser(async session => {
      const page = await openPage(session, 'index.html?script=match.txt&seed=7');
      assert.equal(await waitForExit(page), 86);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      for (const id of ['get-cfg', 'get-sta']) await page.click('#' + id);
      await page.click('#get-scr');  // none was written: the page says so
      assert.match(await recordsMessage(page), /CARDOMAT.SCR has not been written yet/);
      const got = await until(() => {
        const names = fs.readdirSync(downloads).sort();
        return names.join() === 'CARDOMAT.CFG,CARDOMAT.STA' && names;
      }, 'the downloads');
      const files = {};
      for (const name of got) {
        files[name] = fs.readFileSync(path.join(downloads, name));
        assert.equal(Buffer.compare(files[name], native.files[name]), 0, name);
      }
      const list = nativeList(files);
      assert.equal(list.status, 0);
      assert.match(list.output, /^PLAYER +0\.0 +1 +0 +1 +1$/m);
    }, [scripts]);
  } finally {
    fs.rmSync(scripts, { recursive: true, force: true });
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

// A one-hand match the player wins with seed 1 (64 points): at each turn H asks for a hint, then the
// key of the card it marks takes (P or D) or discards (a slot's digit, D for the drawn
// card); K knocks when offered.
function wonMatchScript() {
  let script = oneHandMatch;
  for (const [pick, discard] of ['p1', 'd8', 'd9', 'd7', 'p9']) {
    script += `key h\nwait 1\nkey ${pick}\nwait 1\n` +
      `key h\nwait 1\nkey ${discard}\nwait 1\nkey k\nwait 4\n`;
  }
  return script + 'key space\nwait 1\nkey space\nwait 1\n';
}

// The texts of a high score file's 35-byte entries: each byte was stored as the stored
// byte before it plus 35 plus the character, wrapped at 255.
function highScoreEntries(bytes) {
  const entries = [];
  for (let at = 0; at < bytes.length; at += 35) {
    const stored = bytes.subarray(at, at + 35);
    let previous = 0;
    entries.push(Array.from(stored, b => {
      let v = b - previous - stored.length;
      previous = b;
      while (v < 0) v += 255;
      return String.fromCharCode(v);
    }).join(''));
  }
  return entries;
}

const filler = '  0........   0  0 0FALSE00/00/0000';

test('a match won in the page downloads as the native files, which LIST and the high scores show',
  async () => {
    const native = nativeRun(wonMatchScript(), { seed: '1' });
    assert.equal(native.status, 86, native.output);
    const scripts = tempDir('scripts');
    const downloads = tempDir('downloads');
    fs.writeFileSync(path.join(scripts, 'won.txt'), wonMatchScript());
    try {
      await withBrowser(async session => {
        const page = await openPage(session, 'index.html?script=won.txt&seed=1&date=1994-03-07');
        assert.equal(await waitForExit(page), 86);
        const cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        for (const id of ['get-cfg', 'get-sta', 'get-scr']) await page.click('#' + id);
        await until(() => fs.readdirSync(downloads).sort().join() ===
          'CARDOMAT.CFG,CARDOMAT.SCR,CARDOMAT.STA', 'the downloads');
      }, [scripts]);
      const files = {};
      for (const name of ['CARDOMAT.CFG', 'CARDOMAT.SCR', 'CARDOMAT.STA']) {
        files[name] = fs.readFileSync(path.join(downloads, name));
        assert.equal(Buffer.compare(files[name], native.files[name] ?? Buffer.alloc(0)), 0, name);
      }
      // Place 1 holds the match: an average of 64 from one hand of 64 to a limit of 0.
      assert.deepEqual(highScoreEntries(files['CARDOMAT.SCR']),
        [' 64PLAYER    64  0 1FALSE 3/ 7/1994', ...Array(19).fill(filler)]);
      const list = nativeList(files);
      assert.equal(list.status, 0);
      assert.match(list.output, /^PLAYER +64\.0 +1 +1 +0 +1$/m);
      // The native high scores screen reads them: one row, place 1's, in white (3), and
      // the line below one row; no other row and no "No high score file found.".
      const scores = nativeRun('key h\nwait 1\n', { files });
      assert.equal(scores.status, 86);
      const count = (y1, y2, x1, x2, index) => {
        let n = 0;
        for (let y = y1; y <= y2; ++y) {
          for (let x = x1; x <= x2; ++x) n += scores.indices[y * 320 + x] === index ? 1 : 0;
        }
        return n;
      };
      assert.ok(count(26, 33, 0, 319, 3) > 100, 'place 1\'s row');
      assert.equal(count(0, 199, 0, 319, 3), count(26, 33, 0, 319, 3), 'white outside the row');
      assert.equal(count(36, 36, 5, 310, 2), 306, 'the line below one row');
    } finally {
      fs.rmSync(scripts, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

test('a damaged file, or one loaded during a match, is refused and changes nothing', async () => {
  const made = nativeRun(matchScript(), { seed: '7' });
  const sta = made.files['CARDOMAT.STA'];
  const damaged = Buffer.concat([sta, Buffer.from('x')]);
  await withBrowser(async session => {
    const page = await openPage(session);
    await waitForState(page, 'running');
    await waitForCanvas(page, titleShown, 'the title');
    const before = await keptFiles(page);
    const title = await canvasIndices(page);
    for (const files of [{ 'CARDOMAT.STA': damaged },
      { 'CARDOMAT.CFG': made.files['CARDOMAT.CFG'], 'CARDOMAT.STA': damaged },
      { 'notes.txt': sta }]) {
      await page.evaluate(() => { document.getElementById('records-message').textContent = ''; });
      await loadRecords(page, files);
      await until(async () => /Nothing was loaded/.test(await recordsMessage(page)), 'the refusal');
      assert.match(await recordsMessage(page), /is not an options, statistics or high score file/);
    }
    assert.deepEqual(await keptFiles(page), before);
    assert.equal(differingPixels((await canvasIndices(page)).indices, title.indices), 0);
    // In a match even a sound file is refused.
    await page.keyboard.press('b');
    await playATurn(page);
    await page.evaluate(() => { document.getElementById('records-message').textContent = ''; });
    await loadRecords(page, { 'CARDOMAT.STA': sta });
    await until(async () => /between matches/.test(await recordsMessage(page)), 'the refusal in a match');
    assert.equal((await keptFiles(page))['CARDOMAT.STA'].toString('latin1'),
      before['CARDOMAT.STA'].toString('latin1'));
  });
});
