// The browser build's page in headless Chromium, as a phone shows it (390 x 844 at pixel ratio
// 3): it boots to the home screen, a game is played by touch to its end, and after a reload the
// best score is still there. Screenshots of home, play and game over go to OUT; the game's record,
// read from the page's saved data, is checked by the desktop program's --replay when given.
//
//   node page.test.mjs WEB_DIR OUT_DIR [DESKTOP_GLOWTILE]
//
// Chromium comes from PATH (or CHROMIUM). The page's server and the browser listen on loopback
// only, and every wait is bounded: the whole test stops by itself within about three minutes.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { startServer } from './serve.mjs';

const [webDir, outDir, desktop] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: node page.test.mjs WEB_DIR OUT_DIR [DESKTOP_GLOWTILE]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const Viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Where the board's squares are, as shares of the canvas: 8 columns, 14 rows (the top two the
// waiting row and the one it enters through). Measured on the play screen's screenshot.
const Board = { left: 0.1076, top: 0.2009, cellWidth: 0.0983, cellHeight: 0.04554, columns: 8, rows: 14 };
// The buttons pressed, as shares of the canvas.
const PlayButton = { x: 0.5, y: 0.555 };
// How to play comes before a new player's first game: Next, Next, then Done in the same place.
const HowToPlayNext = { x: 0.657, y: 0.696 };
const NoThanksButton = { x: 0.5, y: 0.6875 };
const MaxDrags = 160;
const Seed = 7;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failures = 0;
function check(ok, what) {
  console.log(`web test: ${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures += 1;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH');
}

async function waitFor(page, test, what, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(test);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const hasEvent = (name) => new Function(`return window.glowtile && window.glowtile.events.some((e) => e.event === ${JSON.stringify(name)})`);

// The canvas's rectangle in CSS pixels.
const canvasRect = (page) =>
  page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
const at = (rect, share) => ({ x: rect.x + rect.width * share.x, y: rect.y + rect.height * share.y });
const squareAt = (rect, column, row, dx = 0.5, dy = 0.5) =>
  at(rect, { x: Board.left + (column + dx) * Board.cellWidth, y: Board.top + (row + dy) * Board.cellHeight });

// Which squares hold a block, read from a screenshot: a block's face is bright, an empty square dark.
async function occupiedSquares(page, rect) {
  const shot = await page.screenshot({ encoding: 'base64' });
  const points = [];
  for (let row = 0; row < Board.rows; ++row) {
    for (let column = 0; column < Board.columns; ++column) {
      // Off the centre, where a block's mark is drawn.
      points.push(squareAt(rect, column, row, 0.22, 0.3));
    }
  }
  const bright = await page.evaluate(
    async (shot, points, scale) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + shot;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return points.map((p) => {
        const d = context.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data;
        return Math.max(d[0], d[1], d[2]) > 110;
      });
    },
    shot,
    points,
    Viewport.deviceScaleFactor,
  );
  const grid = [];
  for (let row = 0; row < Board.rows; ++row) grid.push(bright.slice(row * Board.columns, (row + 1) * Board.columns));
  return grid;
}

async function drag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  const steps = 5;
  for (let step = 1; step <= steps; ++step) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * step) / steps, from.y);
    await sleep(30);
  }
  await page.touchscreen.touchEnd();
}

// A deterministic stream for the drags, so a failure shows the same game again.
function dragStream(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(Viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('glowtile:') && !text.startsWith('glowtile: first frame')) console.log(`web test: page said: ${text}`);
  });
  page.errors = errors;
  return page;
}

// Loads the page and waits for its first frame: the home screen. Milliseconds from navigation.
async function loadHome(page, url, query = '') {
  const stamp = new Promise((resolve) => {
    page.on('console', (message) => {
      const match = /^glowtile: first frame (\d+)$/.exec(message.text());
      if (match) resolve(Number(BigInt(match[1]) / 1000n) / 1000);
    });
  });
  await page.goto(url + '?stamp' + query, { waitUntil: 'load', timeout: 30000 });
  const firstFrame = await Promise.race([stamp, sleep(30000).then(() => null)]);
  if (firstFrame === null) throw new Error('no first frame within 30 s');
  const origin = await page.evaluate(() => performance.timeOrigin);
  await waitFor(page, hasEvent('LoadLeaderboardSucceeded'), 'the home screen', 10000);
  return firstFrame - origin;
}

// A browser without what the game needs gets one line saying what, and no game.
const MissingCases = [
  { name: 'WebAssembly', hide: () => { delete window.WebAssembly; }, said: 'it has no WebAssembly' },
  {
    name: 'WebGL',
    hide: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    },
    said: 'it has no WebGL',
  },
];
async function checkMissing(browser, url) {
  for (const missing of MissingCases) {
    const page = await openPage(browser, url);
    await page.evaluateOnNewDocument(missing.hide);
    await page.goto(url, { waitUntil: 'load', timeout: 30000 });
    const shown = await page.evaluate(() => {
      const line = document.getElementById('error');
      return { text: line.textContent, visible: getComputedStyle(line).display !== 'none', started: !!window.Module };
    });
    check(shown.visible && shown.text.includes(missing.said) && !shown.started, `without ${missing.name} the page says so in one line ("${shown.text}")`);
    await page.close();
  }
}

// On a slow line the bar fills as the program downloads.
async function checkLoadingBar(browser, url) {
  const page = await openPage(browser, url);
  await page.emulateNetworkConditions({ download: 2 * 1024 * 1024, upload: 1024 * 1024, latency: 20 });
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 30000 });
  const filled = await waitFor(page, () => {
    const fill = parseFloat(document.getElementById('fill').style.width) || 0;
    return fill > 0 && fill < 100 ? fill : 0;
  }, 'the loading bar', 20000);
  await page.screenshot({ path: path.join(outDir, 'loading.png') });
  check(filled > 0, `the loading bar fills while the program downloads (${filled}%)`);
  await page.close();
}

function gzipSize(file) {
  return gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function main() {
  const { server, url } = await startServer(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glowtile-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, timeout: 30000 });
  try {
    const sizes = ['glowtile.wasm', 'glowtile.js', 'glowtile.data', 'index.html'].map((name) => [name, fs.statSync(path.join(webDir, name)).size, gzipSize(path.join(webDir, name))]);
    const total = sizes.reduce((sum, s) => sum + s[2], 0);
    console.log(`web test: sizes (bytes, gzip): ${sizes.map((s) => `${s[0]} ${s[1]} (${s[2]})`).join(', ')}; all the page loads ${total} gzipped`);
    check(total <= 3 * 1024 * 1024, 'everything the page loads is at most 3 MB gzipped');

    await checkMissing(browser, url);
    await checkLoadingBar(browser, url);

    let page = await openPage(browser, url);
    // A seed whose game, with these drags, clears rows: a best score of 0 would prove nothing kept.
    const firstFrame = await loadHome(page, url, `&seed=${Seed}`);
    console.log(`web test: first frame ${firstFrame.toFixed(0)} ms after navigation (loopback)`);
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, 'home.png') });
    const rect = await canvasRect(page);
    check(Math.abs(rect.width - Viewport.width) <= 1 && rect.height <= Viewport.height, `the canvas fills the phone's width (${rect.width} x ${rect.height} CSS pixels)`);
    const drawing = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height };
    });
    check(drawing.width === Math.round(rect.width * Viewport.deviceScaleFactor), `the canvas draws at the pixel ratio (${drawing.width} x ${drawing.height})`);

    const tapAt = at(rect, PlayButton);
    await page.touchscreen.tap(tapAt.x, tapAt.y);
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, 'how-to-play.png') });
    const nextAt = at(rect, HowToPlayNext);
    for (let panel = 0; panel < 3; ++panel) {
      await page.touchscreen.tap(nextAt.x, nextAt.y);
      await sleep(900);
    }
    await sleep(2500);
    const playing = await occupiedSquares(page, rect);
    check(playing.flat().some(Boolean), 'a tap on Play starts a game: blocks are on the board');

    // Frame time while playing: the page's frames over two seconds.
    const frames = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const times = [];
          const tick = (t) => {
            times.push(t);
            if (t - times[0] < 2000) requestAnimationFrame(tick);
            else resolve(times);
          };
          requestAnimationFrame(tick);
        }),
    );
    const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
    console.log(`web test: frame time in play: mean ${((frames[frames.length - 1] - frames[0]) / gaps.length).toFixed(1)} ms, median ${gaps[Math.floor(gaps.length / 2)].toFixed(1)} ms, slowest ${gaps[gaps.length - 1].toFixed(1)} ms`);
    await page.screenshot({ path: path.join(outDir, 'play.png') });

    // Drags a block that has room beside it, one square at a time, until the game asks to continue.
    const next = dragStream(1);
    let drags = 0;
    while (!(await page.evaluate(hasEvent('AskContinueToPlay')))) {
      if (drags >= MaxDrags) throw new Error(`no game over after ${MaxDrags} drags`);
      const grid = await occupiedSquares(page, rect);
      const moves = [];
      for (let row = 2; row < Board.rows; ++row) {
        for (let column = 0; column < Board.columns; ++column) {
          if (!grid[row][column]) continue;
          if (column > 0 && !grid[row][column - 1]) moves.push([row, column, -1]);
          if (column < Board.columns - 1 && !grid[row][column + 1]) moves.push([row, column, 1]);
        }
      }
      if (moves.length === 0) {
        await sleep(300);
        continue;
      }
      const [row, column, direction] = moves[next(moves.length)];
      await drag(page, squareAt(rect, column, row), squareAt(rect, column + direction, row));
      drags += 1;
      await sleep(900);
    }
    console.log(`web test: the game asked to continue after ${drags} drags`);
    await sleep(800);
    // The stack at the top: the continue offer, with the game's score.
    await page.screenshot({ path: path.join(outDir, 'continue-offer.png') });
    const noThanks = at(rect, NoThanksButton);
    await page.touchscreen.tap(noThanks.x, noThanks.y);
    await waitFor(page, hasEvent('GameOver'), 'the game over', 15000);
    await sleep(2500);
    // After the game over: the house advertisement that follows it.
    await page.screenshot({ path: path.join(outDir, 'game-over.png') });
    const memory = await page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    console.log(`web test: memory: wasm heap ${(memory.wasm / 1048576).toFixed(1)} MB, JavaScript heap ${(memory.js / 1048576).toFixed(1)} MB`);

    // The saved data reaches IndexedDB; the game's record comes out of the games file.
    await page.evaluate(() => new Promise((resolve) => Module.FS.syncfs(false, resolve)));
    const files = await page.evaluate(() =>
      Module.FS.readdir('/data')
        .filter((name) => name.startsWith('games.sqlite3'))
        .map((name) => [name, Array.from(Module.FS.readFile('/data/' + name))]),
    );
    check(page.errors.length === 0, `no page errors (${page.errors.join('; ')})`);
    await page.close();

    page = await openPage(browser, url);
    await loadHome(page, url);
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, 'home-after-reload.png') });
    const local = await page.evaluate(() => window.glowtile.events.find((e) => e.event === 'LoadLeaderboardSucceeded').args[0].local);
    check(local.score > 0, `after a reload the best score is kept (${local.score})`);

    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'glowtile-web-record-'));
    try {
      for (const [name, bytes] of files) fs.writeFileSync(path.join(scratch, name), Buffer.from(bytes));
      const record = execFileSync('sqlite3', [path.join(scratch, 'games.sqlite3'), 'SELECT record FROM records ORDER BY id DESC LIMIT 1'], { encoding: 'utf8' }).trim();
      check(record.length > 0, 'the finished game left its record in the browser');
      const recordFile = path.join(scratch, 'record.json');
      fs.writeFileSync(recordFile, record + '\n');
      fs.copyFileSync(recordFile, path.join(outDir, 'record.json'));
      if (desktop && record.length > 0) {
        const replayed = execFileSync(desktop, ['--replay', recordFile], { encoding: 'utf8' }).trim();
        console.log(`web test: desktop replay: ${replayed}`);
        check(new RegExp(`\\bscore ${local.score}\\b`).test(replayed), `the desktop replays the browser's game to its score ${local.score}`);
      }
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
    check(page.errors.length === 0, `no page errors after the reload (${page.errors.join('; ')})`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const watchdog = setTimeout(() => {
  console.error('web test: FAILED: still running after 240 s');
  process.exit(1);
}, 240000);
main()
  .then(() => {
    clearTimeout(watchdog);
    console.log(failures === 0 ? 'web test: passed' : `web test: ${failures} checks FAILED`);
    process.exit(failures === 0 ? 0 : 1);
  })
  .catch((error) => {
    clearTimeout(watchdog);
    console.error(`web test: FAILED: ${error.stack || error}`);
    process.exit(1);
  });
