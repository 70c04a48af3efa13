// Figures of the browser build: the sizes of its .wasm and .js (raw and gzip), the time
// from navigation to the first title frame in headless Chromium, and the share of a core
// an idle tab on the title costs over ten seconds, beside the native window's share in
// the same run (under Xvfb) and an empty tab's; over an emulated slow network (1.6 Mbit/s,
// 150 ms round trip), the first title frame and the bytes the server sent, on a first
// visit (an empty cache) and on the next (the service worker's cache).
//
//   node bench/web_figures.mjs NATIVE_BUILD WEB_BUILD    (WEB_IDLE_SECONDS sets the 10)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { openBrowser, openPage, tempDir, waitForState } from '../tests/web/browser.mjs';

const [nativeBuild, webBuild] = process.argv.slice(2);
const seconds = Number(process.env.WEB_IDLE_SECONDS || 10);
const runs = 5;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function sizes() {
  for (const name of ['crdmtcga.wasm', 'crdmtcga.js']) {
    const bytes = fs.readFileSync(path.join(webBuild, 'site', name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, gzip ${(gzip / 1024).toFixed(1)} KiB`);
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

// Milliseconds from the page's navigation until its canvas shows the title's bars.
async function firstTitleFrame(session, given = null) {
  const page = given || await openPage(session);
  const handle = await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    const pixel = (x, y) => Array.from(canvas.getContext('2d').getImageData(x, y, 1, 1).data);
    const white = p => p[0] === 255 && p[1] === 255 && p[2] === 255;
    return white(pixel(160, 45)) && white(pixel(160, 73)) && performance.now();
  }, { polling: 'raf', timeout: 60000 });
  const ms = await handle.jsonValue();
  if (!given) await page.close();
  return ms;
}

// CPU seconds of each of the browser's processes so far, by kind.
async function processTimes(session) {
  const cdp = await session.browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  const times = { renderer: 0, all: 0 };
  for (const p of processInfo) {
    times.all += p.cpuTime;
    if (p.type === 'renderer') times.renderer += p.cpuTime;
  }
  return times;
}

async function idleShare(session, address) {
  const page = await openPage(session, address);
  if (address !== 'about:blank') await waitForState(page, 'running');
  await sleep(2000);
  const before = await processTimes(session);
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = await processTimes(session);
  const wall = (Date.now() - start) / 1000;
  await page.close();
  return {
    renderer: (100 * (after.renderer - before.renderer)) / wall,
    all: (100 * (after.all - before.all)) / wall,
  };
}

// CPU nanoseconds of a process and its threads so far.
function cpuNs(pid) {
  let total = 0;
  for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
    total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
  }
  return total;
}

// The native game's first screen in its window under Xvfb, waiting for input.
async function nativeWindowShare() {
  const dir = tempDir('window');
  const pidFile = path.join(dir, 'pid');
  const xvfb = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24 -nolisten tcp', 'sh', '-c',
    `echo $$ > "${pidFile}"; exec "${path.join(nativeBuild, 'crdmtcga')}" NODISK`],
  { cwd: dir, stdio: 'ignore', detached: true });
  try {
    for (let i = 0; i < 100 && !fs.existsSync(pidFile); ++i) await sleep(100);
    await sleep(3000);
    const pid = Number(fs.readFileSync(pidFile, 'utf8'));
    const before = cpuNs(pid);
    const start = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const share = (100 * (cpuNs(pid) - before)) / Number(process.hrtime.bigint() - start);
    process.kill(pid);
    return share;
  } finally {
    try {
      process.kill(-xvfb.pid);
    } catch {
      // already ended with the game
    }
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

console.log('== the browser build');
sizes();
const session = await openBrowser();
try {
  const times = [];
  for (let i = 0; i < runs; ++i) times.push(await firstTitleFrame(session));
  console.log(`navigation to the first title frame: median ${median(times).toFixed(0)} ms, ` +
    `lowest ${Math.min(...times).toFixed(0)} ms, highest ${Math.max(...times).toFixed(0)} ms ` +
    `(${runs} runs, headless Chromium)`);
  const blank = await idleShare(session, 'about:blank');
  const title = await idleShare(session, 'index.html?words=NODISK');
  console.log(`an idle tab on the title, over ${seconds} s: ${title.renderer.toFixed(2)}% of one ` +
    `core in its renderer, ${title.all.toFixed(2)}% in all of Chromium's processes ` +
    `(an empty tab: ${blank.renderer.toFixed(2)}% and ${blank.all.toFixed(2)}%)`);
} finally {
  await session.close();
}
// The bytes the server has sent so far, over every connection.
function bytesSent(server) {
  const sockets = new Set();
  let closed = 0;
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return () => closed + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// A first visit and the next over a slow network, each in a page of its own.
async function slowVisits() {
  const slow = await openBrowser();
  try {
    const sent = bytesSent(slow.server);
    const results = [];
    for (const visit of ['first', 'second']) {
      const page = await slow.browser.newPage();
      await page.setViewport({ width: 960, height: 720 });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
        downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
      const before = sent();
      await page.goto(slow.base + 'index.html?words=NODISK', { waitUntil: 'domcontentloaded' });
      const ms = await firstTitleFrame(slow, page);
      if (visit === 'first') {
        // The worker keeps the site before the next visit.
        await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
          (await (await caches.open((await caches.keys())[0])).keys()).length === 9,
        { timeout: 120000, polling: 200 });
      }
      await sleep(1000);
      results.push(`${visit} visit: first title frame ${ms.toFixed(0)} ms, ` +
        `${((sent() - before) / 1024).toFixed(1)} KiB sent`);
      await page.close();
    }
    console.log(`over 1.6 Mbit/s with 150 ms round trips: ${results.join('; ')}`);
  } finally {
    await slow.close();
  }
}

await slowVisits();
console.log(`the native window on the title, over ${seconds} s under Xvfb: ` +
  `${(await nativeWindowShare()).toFixed(2)}% of one core`);
