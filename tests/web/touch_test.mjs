// The game's page by touch, as on a phone: the hint by a long press and by a two-finger
// tap, the name typed through the page's text field, and the arrow hidden after a touch.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  canvasIndices, differingPixels, keptFiles, pagePoint, patience, pickShown, playATurn,
  titleShown, waitForCanvas, waitForState, withBrowser,
} from './browser.mjs';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A page of the site with touch, 960x720, set before it loads.
async function openTouchPage(session, address) {
  const page = await session.browser.newPage();
  page.printed = [];
  page.on('console', message => page.printed.push(message.text()));
  await page.setViewport({ width: 960, height: 720, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(session.base + address);
  await waitForState(page, 'running');
  return page;
}

// The canvas once it has stayed the same for a while and passes the check.
async function settledCanvas(page, check, what) {
  const end = Date.now() + patience;
  for (;;) {
    const first = await canvasIndices(page);
    await sleep(300);
    const second = await canvasIndices(page);
    if (check(second) && differingPixels(first.indices, second.indices) === 0) return second;
    assert.ok(Date.now() < end, `the canvas never settled on ${what}`);
  }
}

// Touches of the page at driver units, by the DevTools protocol: fingers down, then up.
async function touch(page, points, holdMs = 0) {
  const cdp = await page.createCDPSession();
  const touchPoints = [];
  for (const [i, [x, y]] of points.entries()) {
    const at = await pagePoint(page, x, y);
    touchPoints.push({ x: at.x, y: at.y, id: i + 1 });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  if (holdMs > 0) await sleep(holdMs);  // the gesture itself: a press held this long
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The hint at the same moment of a match each time: the match's second pick, which a
// reload brings back from the match's log (written at the turn's end, before the hint).
// Gives the picture once the gesture's hint has settled, for each gesture in turn.
async function hintsAtTheSameMoment(session, gestures) {
  const page = await openTouchPage(session, 'index.html');
  await waitForCanvas(page, titleShown, 'the title');
  await page.keyboard.press('b');
  await playATurn(page);
  const end = Date.now() + patience;
  while ((await keptFiles(page))['CARDOMAT.LOG'] === undefined) {
    assert.ok(Date.now() < end, 'the match\'s log never reached the browser\'s store');
    await sleep(100);
  }
  const before = await settledCanvas(page, pickShown, 'the pick');
  const pictures = [];
  for (const gesture of gestures) {
    if (pictures.length > 0) {
      await page.reload();
      await waitForState(page, 'running');
      await waitForCanvas(page, titleShown, 'the title after the reload');
      await page.keyboard.press('b');
      await settledCanvas(page, c => differingPixels(c.indices, before.indices) === 0,
        'the pick as it was');
    }
    await gesture(page);
    const after = await settledCanvas(page,
      c => differingPixels(c.indices, before.indices) > 0, 'the hint');
    pictures.push(after.indices);
  }
  return pictures;
}

test('a long press and a two-finger tap mark the hint as the middle button does', async () => {
  await withBrowser(async session => {
    const [middle, longPress, twoFingers] = await hintsAtTheSameMoment(session, [
      async page => {
        const at = await pagePoint(page, 320, 60);
        await page.mouse.move(at.x, at.y);
        await page.mouse.down({ button: 'middle' });
        await page.mouse.up({ button: 'middle' });
      },
      page => touch(page, [[320, 60]], 900),
      page => touch(page, [[300, 60], [400, 60]]),
    ]);
    assert.equal(differingPixels(longPress, middle), 0, 'the long press');
    assert.equal(differingPixels(twoFingers, middle), 0, 'the two-finger tap');
  });
});

test('a tap stays a left click, and a long press or two fingers are the middle button', async () => {
  await withBrowser(async session => {
    const page = await openTouchPage(session, 'probe.html');
    const end = Date.now() + patience;
    while (!page.printed.includes('ready')) {
      assert.ok(Date.now() < end, 'the probe never became ready');
      await sleep(50);
    }
    const seen = async wanted => {
      for (;;) {
        const pointer = page.printed.filter(l => l.startsWith('pointer')).slice(-wanted.length);
        if (JSON.stringify(pointer) === JSON.stringify(wanted)) return;
        assert.ok(Date.now() < end, 'seen: ' + page.printed.slice(-10).join(' | '));
        await sleep(100);
      }
    };
    await touch(page, [[100, 50]], 100);
    await seen(['pointer 100 50 0', 'pointer 100 50 1', 'pointer 100 50 0']);
    await touch(page, [[200, 60]], 900);
    await seen(['pointer 200 60 0', 'pointer 200 60 3', 'pointer 200 60 0']);
    await touch(page, [[300, 70], [400, 70]]);
    await seen(['pointer 300 70 0', 'pointer 300 70 3', 'pointer 300 70 0']);
  });
});

// The arrow: pixels drawn on the pointer's canvas.
async function arrowDrawn(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('pointer');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) return true;
    return false;
  });
}

async function waitForArrow(page, drawn) {
  const end = Date.now() + patience;
  while ((await arrowDrawn(page)) !== drawn) {
    assert.ok(Date.now() < end, drawn ? 'the arrow never came back' : 'the arrow stayed');
    await sleep(50);
  }
}

test('after a tap the arrow is not drawn until the mouse moves', async () => {
  await withBrowser(async session => {
    const page = await openTouchPage(session, 'index.html?words=NODISK');
    await waitForCanvas(page, titleShown, 'the title');
    let at = await pagePoint(page, 600, 20);
    await page.mouse.move(at.x, at.y);
    await waitForArrow(page, true);
    await touch(page, [[40, 20]]);  // above the menu: a click on nothing
    await waitForArrow(page, false);
    at = await pagePoint(page, 620, 30);
    await page.mouse.move(at.x, at.y);
    await waitForArrow(page, true);
  });
});

// The options' NAME box, in driver units; SAVE OPTIONS.
const nameBox = [376, 73];
const saveOptions = [500, 181];

test('a name typed through the page\'s text field is the player\'s, and saved', async () => {
  await withBrowser(async session => {
    const page = await openTouchPage(session, 'index.html');
    await waitForCanvas(page, titleShown, 'the title');
    await page.keyboard.press('o');
    await settledCanvas(page, c => !titleShown(c), 'the options menu');
    const focused = () => page.evaluate(() => document.activeElement?.id === 'keys');
    assert.equal(await focused(), false);
    await touch(page, [nameBox]);
    const end = Date.now() + patience;
    while (!(await focused())) {
      assert.ok(Date.now() < end, 'the text field never took the focus');
      await sleep(50);
    }
    // As a phone's keyboard types: text put into the field, no key named.
    for (const c of 'Quiz') await page.keyboard.sendCharacter(c);
    await page.evaluate(() => document.execCommand('delete'));
    await page.keyboard.sendCharacter('x');
    await page.keyboard.sendCharacter('~');  // not a character of names: the editor drops it
    await page.keyboard.press('Enter');
    while (await focused()) {
      assert.ok(Date.now() < end, 'the text field kept the focus after Enter');
      await sleep(50);
    }
    await settledCanvas(page, () => true, 'the options menu');
    await touch(page, [saveOptions]);
    for (;;) {
      const options = (await keptFiles(page))['CARDOMAT.CFG'];
      if (options !== undefined && options.toString('latin1').startsWith('Quix    ')) break;
      assert.ok(Date.now() < end, 'the name never reached the options file');
      await sleep(100);
    }
  });
});
