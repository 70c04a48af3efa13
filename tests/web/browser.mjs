// What the browser tests share: the site served on 127.0.0.1, headless Chromium with a
// new empty profile, the game's page and its canvas in palette indices, the files the
// page keeps in IndexedDB, and the native program's headless run to compare with.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { serveSite } from '../../tools/serve_site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webBuild = process.env.CARDOMAT_WEB_BUILD || path.join(here, '../../build-web');
export const nativeBuild = process.env.CARDOMAT_NATIVE_BUILD || path.join(here, '../../build-test');

// Generous bounds: the machine may be slow and loaded.
export const patience = 60000;

// The palette C1 of the program's default mode, index by index.
const palette = [[0, 0, 0], [0x55, 0xff, 0xff], [0xff, 0x55, 0xff], [0xff, 0xff, 0xff]];

export function indexOf(r, g, b) {
  const index = palette.findIndex(c => c[0] === r && c[1] === g && c[2] === b);
  return index < 0 ? 255 : index;
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `cardomat-${name}-`));
}

// Chromium: CARDOMAT_CHROMIUM, or chromium on the PATH.
function chromiumPath() {
  if (process.env.CARDOMAT_CHROMIUM) return process.env.CARDOMAT_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on the PATH (set CARDOMAT_CHROMIUM)');
}

// A browser with a profile of its own, and the site (with the folders given beside it,
// for scripts) served for it. close() ends both and removes the profile.
export async function openBrowser(extraFolders = [], site = path.join(webBuild, 'site')) {
  const server = await serveSite([site, path.join(webBuild, 'probe'), ...extraFolders]);
  const profile = tempDir('profile');
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    protocolTimeout: patience,
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  let serving = true;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    server.closeAllConnections();
    await new Promise(resolve => server.close(resolve));
  };
  return {
    browser,
    base,
    server,
    stopServer,
    async close() {
      await browser.close();
      await stopServer();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the site at the address given (relative to the site), 960x720 like the
// window, with everything it prints collected in page.printed.
export async function openPage(session, address = 'index.html') {
  const page = await session.browser.newPage();
  page.printed = [];
  page.on('console', message => page.printed.push(message.text()));
  page.on('pageerror', error => page.printed.push('page error: ' + error.message));
  await page.setViewport({ width: 960, height: 720 });
  await page.goto(/^[a-z]+:/.test(address) ? address : session.base + address);
  return page;
}

export async function waitForState(page, state) {
  await page.waitForFunction(s => document.documentElement.dataset.state === s,
    { timeout: patience }, state);
}

export async function waitForExit(page) {
  await waitForState(page, 'ended');
  return Number(await page.evaluate(() => document.documentElement.dataset.exitStatus));
}

// The canvas #screen as palette indices and as RGB, row by row, with its size.
export async function canvasIndices(page) {
  const { width, height, rgba } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  });
  const indices = new Uint8Array(width * height);
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0; i < indices.length; ++i) {
    indices[i] = indexOf(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    rgb.set([rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]], i * 3);
  }
  return { width, height, indices, rgb };
}

// Waits until the canvas passes the check, which gets its indices; returns them.
export async function waitForCanvas(page, check, what) {
  const end = Date.now() + patience;
  for (;;) {
    const canvas = await canvasIndices(page);
    if (check(canvas)) return canvas;
    if (Date.now() > end) throw new Error(`the canvas never showed ${what}`);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

// Where driver units (x 0..639, y 0..199) lie on the page, as the player sees the canvas.
export async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x + 0.5) * box.width / 640, y: box.top + (y + 0.5) * box.height / 200 };
}

export async function clickAt(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

// The files the page keeps in the browser's IndexedDB: name to bytes.
export async function keptFiles(page) {
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/web_user');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve({});
        return;
      }
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const found = {};
      const cursor = store.openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const entry = cursor.result;
        if (!entry) {
          db.close();
          resolve(found);
          return;
        }
        if (entry.value.contents) {
          found[entry.key.replace(/^.*\//, '')] = Array.from(entry.value.contents);
        }
        entry.continue();
      };
    };
  }));
  const out = {};
  for (const [name, bytes] of Object.entries(files)) out[name] = Buffer.from(bytes);
  return out;
}

// The native program, headless, in a new directory with the script, seed and date (and
// the files given, name to bytes): its exit status, its final picture as palette indices
// and the files it left.
export function nativeRun(script, { words = [], seed = '1', date = '1994-03-07', record = false,
  files = {} } = {}) {
  return nativeProgram(dir => {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    const env = { CARDOMAT_INPUT: 'script.txt', CARDOMAT_SEED: seed, CARDOMAT_DATE: date };
    if (record) env.CARDOMAT_RECORD = `${dir}.log`;
    return { words, env };
  });
}

// The native program's headless replay of a log's bytes, in an empty directory.
export function nativeReplay(log) {
  return nativeProgram(dir => {
    fs.writeFileSync(path.join(dir, 'session.log'), log);
    return { words: [], env: { CARDOMAT_REPLAY: 'session.log' } };
  });
}

// A headless run of the native program in a directory of its own, which prepare fills and
// which gives the words and the environment: its exit status, its last picture (final.png,
// as palette indices and as RGB), the game's files it left and the log it recorded, if any
// (beside the directory, DIR.log).
function nativeProgram(prepare) {
  const dir = tempDir('native');
  const { words, env } = prepare(dir);
  const run = spawnSync(path.join(nativeBuild, 'crdmtcga'), words, {
    cwd: dir,
    encoding: 'utf8',
    timeout: patience,
    env: { ...process.env, CARDOMAT_VIDEO: 'headless', CARDOMAT_SNAPSHOT: 'final.png', ...env },
  });
  const rgb = execFileSync('convert', [path.join(dir, 'final.png'), 'rgb:-']);
  const indices = new Uint8Array(rgb.length / 3);
  for (let i = 0; i < indices.length; ++i) {
    indices[i] = indexOf(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    if (name.startsWith('CARDOMAT.')) files[name] = fs.readFileSync(path.join(dir, name));
  }
  fs.rmSync(dir, { recursive: true, force: true });
  const logPath = `${dir}.log`;
  const log = fs.existsSync(logPath) ? fs.readFileSync(logPath) : null;
  fs.rmSync(logPath, { force: true });
  return { status: run.status, output: run.stdout + run.stderr, indices, rgb, files, log };
}

// How many pixels two pictures of palette indices differ in.
export function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length);
  let count = 0;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++count;
  return count;
}

// The text screen's glyphs as the native build draws them: 256 strings of 64 "0" and "1".
let glyphs = null;
function pcGlyphs() {
  if (glyphs === null) {
    glyphs = execFileSync(path.join(nativeBuild, 'pc_glyphs'), { encoding: 'utf8' }).split('\n');
  }
  return glyphs;
}

// The code whose glyph has this ink in its first rows (the cursor underlines the last two).
function codeOf(ink, rows) {
  const wanted = ink.slice(0, rows * 8);
  for (let i = 0; i < 256; ++i) {
    const code = (i + 32) % 256;
    if (pcGlyphs()[code].slice(0, rows * 8) === wanted) return code;
  }
  return -1;
}

// The text screen read back from the canvas (640x200, 8x8 cells): 25 lines without their
// trailing blanks, a cell of no glyph as "?".
export function textRows(canvas) {
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    let line = '';
    for (let column = 0; column < 80; ++column) {
      let ink = '';
      for (let y = 0; y < 8; ++y) {
        for (let x = 0; x < 8; ++x) {
          const i = ((row * 8 + y) * canvas.width + column * 8 + x) * 3;
          ink += Math.max(canvas.rgb[i], canvas.rgb[i + 1], canvas.rgb[i + 2]) > 0x55 ? '1' : '0';
        }
      }
      let code = codeOf(ink, 8);
      if (code < 0) code = codeOf(ink, 6);
      line += code >= 32 && code < 127 ? String.fromCharCode(code) : '?';
    }
    lines.push(line.replace(/ +$/, ''));
  }
  return lines;
}

// The title's white bars and the frames of its menu (the first of BEGIN GAME's two).
const titleBars = [[1, 1, 319, 5], [1, 44, 319, 47], [1, 72, 319, 75]];
const titleFrames = [[79, 79, 241, 101], [115, 105, 205, 125], [96, 130, 224, 150],
  [108, 154, 212, 174], [132, 178, 188, 198]];

function at(canvas, x, y) {
  return canvas.indices[y * canvas.width + x];
}

export function titleShown(canvas) {
  if (canvas.width !== 320) return false;
  for (const [x1, y1, x2, y2] of titleBars) {
    for (let y = y1; y <= y2; ++y) {
      for (let x = x1; x <= x2; ++x) if (at(canvas, x, y) !== 3) return false;
    }
  }
  for (const [x1, y1, x2, y2] of titleFrames) {
    for (let x = x1; x <= x2; ++x) {
      if (at(canvas, x, y1) !== 2 || at(canvas, x, y2) !== 2) return false;
    }
    for (let y = y1; y <= y2; ++y) {
      if (at(canvas, x1, y) !== 2 || at(canvas, x2, y) !== 2) return false;
    }
  }
  return true;
}

export async function withBrowser(body, extraFolders = []) {
  const session = await openBrowser(extraFolders);
  try {
    await body(session);
  } finally {
    await session.close();
  }
}

// The player's pick waits: the QUIT button's frame.
export function pickShown(canvas) {
  return canvas.width === 320 && at(canvas, 275, 181) === 2;
}

// A turn of the player's in the page: a stock draw, the drawn card thrown away, and the
// computer's turn (whose messages a key ends) until the next pick waits. N is that key: it
// also declines a knock offer, which an unseeded deal sometimes makes, and no pick takes it.
export async function playATurn(page) {
  await waitForCanvas(page, pickShown, 'the pick');
  await page.keyboard.press('d');
  await waitForCanvas(page, c => !pickShown(c), 'the discard');
  await page.keyboard.press('d');
  const end = Date.now() + patience;
  for (;;) {
    await new Promise(resolve => setTimeout(resolve, 500));
    if (pickShown(await canvasIndices(page))) break;
    assert.ok(Date.now() < end, 'the next pick never came');
    await page.keyboard.press('n');
  }
  // The same picture a while later: the table waits.
  for (;;) {
    const first = await canvasIndices(page);
    await new Promise(resolve => setTimeout(resolve, 300));
    const second = await canvasIndices(page);
    if (pickShown(second) && differingPixels(first.indices, second.indices) === 0) return second;
    assert.ok(Date.now() < end, 'the pick never settled');
  }
}

// The native program's LIST in a directory holding the files given (name to bytes).
export function nativeList(files) {
  const dir = tempDir('list');
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    const run = spawnSync(path.join(nativeBuild, 'crdmtcga'), ['LIST'], {
      cwd: dir, encoding: 'utf8', timeout: patience, input: '',
      env: { ...process.env, CARDOMAT_VIDEO: 'headless' },
    });
    return { status: run.status, output: run.stdout };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
