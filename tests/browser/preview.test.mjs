// The live preview driven in Debian's chromium, headless: the page shows what `shot` and
// `render` draw, takes clicks as touches, seeks, reloads on save, keeps the last picture of a
// broken edit, records touches that `render --touch` replays, and serves ten pages at once.
// Every wait is for a condition, bounded only by a guard time; the scene is paused and stepped.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const tool = process.env.THEMECORE_TOOL;
const fixtures = process.env.THEMECORE_FIXTURE_DIR;
const outputRoot = process.env.THEMECORE_TEST_OUTPUT_DIR || os.tmpdir();
fs.mkdirSync(outputRoot, { recursive: true });
const output = fs.mkdtempSync(path.join(outputRoot, 'preview-'));
// A cross build's programs run through the target's emulator (scripts/test-cross), many times
// slower. The emulator cannot follow the tool's hand-over to its preview program, which is
// then started directly with the arguments the tool would hand it.
const emulator = (process.env.THEMECORE_EMULATOR || '').split(' ').filter(Boolean);
const guard = 20000 * Number(process.env.THEMECORE_GUARD_FACTOR || 1);
// Polled on a timer: a page in a background tab draws no animation frames to poll on.
const waitOptions = { timeout: guard, polling: 50 };
const size = '270x480';
const clock = '2026-03-09T10:08:30';
const options = ['--size', size, '--time', clock];

function findChromium() {
  if (process.env.THEMECORE_CHROMIUM) return process.env.THEMECORE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// The program and arguments that run `program args` here.
function command(program, args) {
  return emulator.length ? [emulator[0], [...emulator.slice(1), program, ...args]] : [program, args];
}

function run(args) {
  const result = spawnSync(...command(tool, args), { encoding: 'utf8' });
  assert.equal(result.status, 0, `themecore ${args.join(' ')}: ${result.stderr}`);
}

// Write-and-rename, as editors save.
function save(file, text) {
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.swp`);
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, file);
}

let theme, server, serverExit, url, browser, page;

before(async () => {
  assert.ok(tool && fs.existsSync(tool), 'THEMECORE_TOOL names the themecore tool');
  const chromium = findChromium();
  assert.ok(chromium, 'chromium is on PATH (scripts/setup installs it) or named by THEMECORE_CHROMIUM');
  theme = path.join(output, 'water');
  fs.cpSync(path.join(fixtures, 'preview/water'), theme, { recursive: true });

  const previewArgs = [theme, ...options, '--record', path.join(output, 'recorded.txt')];
  server = spawn(...(emulator.length ? command(process.env.THEMECORE_PREVIEW_PROGRAM, previewArgs)
    : [tool, ['preview', ...previewArgs]]), { stdio: ['ignore', 'pipe', 'inherit'] });
  serverExit = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  url = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('no URL printed: ' + text)), guard);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32}/);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
  });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'themecore-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
    defaultViewport: { width: 1280, height: 900 } });
  page = await open();
});

after(async () => {
  if (browser) await browser.close();
  if (server && server.exitCode === null) server.kill('SIGTERM');
});

async function open() {
  const opened = await browser.newPage();
  opened.on('pageerror', (error) => console.error('page error:', error.message));
  await opened.goto(url);
  await opened.waitForFunction(() => window.preview && window.preview.framesShown > 0, waitOptions);
  await opened.evaluate(installHelpers);
  return opened;
}

// Runs in the page: snapshots of the canvas and comparisons, so that no picture crosses over.
function installHelpers() {
  const canvas = document.getElementById('scene');
  const shots = (window.shots = {});
  window.snapshot = (name) => {
    shots[name] = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  };
  window.loadPicture = async (name, base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
    scratch.getContext('2d').drawImage(bitmap, 0, 0);
    shots[name] = scratch.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height);
  };
  // Per channel: how far apart at most, and the share of pixels more than 8 apart.
  window.difference = (a, b, box) => {
    const p = shots[a], q = shots[b];
    if (p.width !== q.width || p.height !== q.height) return { sizes: `${p.width}x${p.height} ${q.width}x${q.height}` };
    const [x0, y0, x1, y1] = box || [0, 0, p.width, p.height];
    let max = 0, beyond = 0, sum = 0, count = 0;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        let far = 0;
        for (let c = 0; c < 3; c++) {
          const i = (y * p.width + x) * 4 + c;
          const d = Math.abs(p.data[i] - q.data[i]);
          far = Math.max(far, d);
          sum += d;
        }
        max = Math.max(max, far);
        if (far > 8) beyond++;
        count++;
      }
    }
    return { max, beyondShare: beyond / count, mean: sum / (3 * count) };
  };
  // The box of the pixels of one colour (the fixture's magenta and cyan parts).
  window.colourBox = (name, rgb) => {
    const p = shots[name];
    let box = null;
    for (let y = 0; y < p.height; y++) {
      for (let x = 0; x < p.width; x++) {
        const i = (y * p.width + x) * 4;
        if (Math.abs(p.data[i] - rgb[0]) + Math.abs(p.data[i + 1] - rgb[1]) + Math.abs(p.data[i + 2] - rgb[2]) > 30) continue;
        box = box || { left: x, top: y, right: x, bottom: y, count: 0 };
        box.left = Math.min(box.left, x);
        box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y);
        box.bottom = Math.max(box.bottom, y);
        box.count++;
      }
    }
    return box;
  };
}

const shown = (on = page) => on.evaluate(() => window.preview.shown);
const state = (on = page) => on.evaluate(() => window.preview.state);
// A click on a control as the page's own event: the mouse stays free for touches.
const click = (id) => page.$eval('#' + id, (control) => control.click());

// Waits for a still (a lossless frame) that satisfies the test, from a build after `generation`.
async function still(test, on = page) {
  await on.waitForFunction(test, waitOptions);
  return shown(on);
}

async function pause() {
  if ((await state()).playing) await click('play');
  await page.waitForFunction(() => window.preview.state && !window.preview.state.playing, waitOptions);
}

async function seek(seconds) {
  const generation = (await shown()).generation;
  await page.$eval('#seek-time', (input, value) => (input.value = value), String(seconds));
  await click('seek');
  const frame = Math.round(seconds * 30);
  return still(`window.preview.shown.lossless && window.preview.shown.generation > ${generation} && window.preview.shown.index === ${frame}`);
}

async function loadPicture(name, file) {
  await page.evaluate((n, b) => window.loadPicture(n, b), name, fs.readFileSync(file).toString('base64'));
}

async function expectSame(a, b, what) {
  const d = await page.evaluate((x, y) => window.difference(x, y), a, b);
  assert.ok(d.max !== undefined, `${what}: sizes differ (${d.sizes})`);
  assert.ok(d.beyondShare <= 0.005, `${what}: ${(d.beyondShare * 100).toFixed(2)} % of pixels beyond 8 (max ${d.max})`);
}

// The scene's pixels in box, given as fractions of the frame.
function box(fractions) {
  const [w, h] = size.split('x').map(Number);
  return [Math.round(fractions[0] * w), Math.round(fractions[1] * h), Math.round(fractions[2] * w), Math.round(fractions[3] * h)];
}

async function canvasPoint(x, y) {
  const rect = await page.$eval('#scene', (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height };
  });
  return { x: rect.left + (x * rect.width) / rect.w, y: rect.top + (y * rect.height) / rect.h };
}

async function stepFrames(count) {
  for (let i = 0; i < count; i++) {
    const index = (await shown()).index;
    await page.evaluate(() => window.preview.idle());
    await click('step');
    await still(`window.preview.shown.lossless && window.preview.shown.index === ${index + 1}`);
  }
}

test('the page shows what themecore shot draws', async () => {
  await pause();
  await seek(0);
  const file = path.join(output, 'shot.png');
  run(['shot', theme, '--out', file, ...options]);
  await loadPicture('shot', file);
  await page.evaluate(() => window.snapshot('page'));
  await expectSame('page', 'shot', 'frame 0 against shot');
});

test('seeking to 2 s shows the frame render draws at 2 s', async () => {
  const frame = await seek(2);
  assert.equal(frame.index, 60);
  const dir = path.join(output, 'render-2s');
  run(['render', theme, ...options, '--frames', '61', '--out', dir, '--quiet']);
  await loadPicture('render60', path.join(dir, 'frame_0060.png'));
  await page.evaluate(() => window.snapshot('page'));
  await expectSame('page', 'render60', 'the frame at 2 s');
});

test('a click on the water ripples around it within a few frames', async () => {
  await page.evaluate(() => window.snapshot('before'));
  const point = await canvasPoint(135, 400);
  await page.mouse.click(point.x, point.y);
  await stepFrames(3);
  await page.evaluate(() => window.snapshot('after'));
  const around = await page.evaluate((b) => window.difference('before', 'after', b), box([0.3, 0.75, 0.7, 0.92]));
  assert.ok(around.max > 8, `the water around the click changed (max ${around.max})`);
  const sky = await page.evaluate((b) => window.difference('before', 'after', b), box([0.5, 0, 1, 0.1]));
  assert.equal(sky.max, 0, 'the sky far from the click stayed');
});

test('the speed changes how fast the frames come, never the step', async () => {
  for (const speed of ['4', '0.25']) {
    await page.select('#speed', speed);
    await page.evaluate(() => window.preview.idle());
    const start = (await shown()).index;
    await click('play');
    // Frames can come before the state that says the scene plays: pause() reads that state, and
    // on a stale one it would wait for a still the playing scene never sends.
    await page.waitForFunction(
      `window.preview.state.playing && window.preview.shown.index >= ${start + 3}`, waitOptions);
    await pause();
    const stopped = await still('window.preview.shown.lossless');
    assert.equal(stopped.time.toFixed(6), (stopped.index / 30).toFixed(6), `×${speed}: frame k shows k/30 s`);
    await page.evaluate(() => window.snapshot('played'));
    await seek(stopped.index / 30);
    await page.evaluate(() => window.snapshot('sought'));
    await expectSame('played', 'sought', `×${speed}: the frame played equals the frame sought`);
  }
  await page.select('#speed', '1');
});

test('recorded touches replay with render --touch to the same frames', async () => {
  await pause();
  if ((await state()).recording) await click('record');
  await page.waitForFunction(() => !window.preview.state.recording, waitOptions);
  await click('record');
  await page.waitForFunction(() => window.preview.state.recording && !window.preview.state.seeking, waitOptions);
  const from = await canvasPoint(60, 380), to = await canvasPoint(200, 420);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await stepFrames(2);
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await stepFrames(2);
  await page.mouse.up();
  await stepFrames(3);
  await page.evaluate(() => window.preview.idle());
  const last = await shown();
  await page.evaluate(() => window.snapshot('recorded'));
  await page.waitForFunction(() => window.preview.state.recordedEvents >= 3, waitOptions);
  const script = await page.evaluate(async () => {
    const token = new URLSearchParams(location.search).get('token');
    return (await fetch('/touches?token=' + token)).text();
  });
  assert.match(script, /^\S+ down 0 /m);
  assert.match(script, /^\S+ up 0 /m);
  const recordFile = path.join(output, 'recorded.txt');
  assert.equal(fs.readFileSync(recordFile, 'utf8'), script, '--record FILE holds what the page downloads');
  const dir = path.join(output, 'replay');
  run(['render', theme, ...options, '--touch', recordFile, '--frames', String(last.index + 1), '--out', dir, '--quiet']);
  await loadPicture('replayed', path.join(dir, `frame_${String(last.index).padStart(4, '0')}.png`));
  await expectSame('recorded', 'replayed', `frame ${last.index} of the replay`);
  await click('record');
});

test('edits reload the scene at the same time, and a broken edit keeps the last picture', async () => {
  await pause();
  const reloaded = async (generation) =>
    still(`window.preview.shown.lossless && window.preview.shown.generation > ${generation}`);
  const magenta = [255, 0, 255], cyan = [0, 255, 255];
  await page.evaluate(() => window.snapshot('start'));
  const before = await page.evaluate((c) => window.colourBox('start', c), magenta);
  assert.ok(before, 'the magenta part is shown');
  let frame = await shown();

  // A file in a sprite's directory.
  const spriteFile = path.join(theme, 'marker/Sprite.xml');
  save(spriteFile, fs.readFileSync(spriteFile, 'utf8').replace('x="0"', 'x="200"'));
  let next = await reloaded(frame.generation);
  assert.equal(next.index, frame.index, 'rebuilt at the frame shown');
  await page.evaluate(() => window.snapshot('moved'));
  const moved = await page.evaluate((c) => window.colourBox('moved', c), magenta);
  assert.ok(moved.left - before.left >= 45 && moved.left - before.left <= 55, `moved by 200 design pixels (${moved.left - before.left})`);

  // A directory made after the start, and then a file in it.
  fs.mkdirSync(path.join(theme, 'late'));
  fs.copyFileSync(path.join(fixtures, 'preview/late/part.png'), path.join(theme, 'late/part.png'));
  save(path.join(theme, 'late/Sprite.xml'), fs.readFileSync(path.join(fixtures, 'preview/late/Sprite.xml'), 'utf8'));
  await page.waitForFunction(
    `window.preview.shown.generation > ${next.generation} && window.preview.state && !window.preview.state.reloadPending`,
    waitOptions);
  await page.waitForFunction(() => {
    window.snapshot('late');
    return window.colourBox('late', [0, 255, 255]);
  }, waitOptions);
  const late = await page.evaluate((c) => window.colourBox('late', c), cyan);
  next = await shown();
  save(path.join(theme, 'late/Sprite.xml'),
    fs.readFileSync(path.join(fixtures, 'preview/late/Sprite.xml'), 'utf8').replace('x="0"', 'x="200"'));
  await reloaded(next.generation);
  await page.evaluate(() => window.snapshot('late-moved'));
  const lateMoved = await page.evaluate((c) => window.colourBox('late-moved', c), cyan);
  assert.ok(lateMoved.left - late.left >= 45, `the new directory's sprite moved (${lateMoved.left - late.left})`);

  // Broken XML: its line on the page, the picture as it was.
  const rootFile = path.join(theme, 'lwp.xml');
  const good = fs.readFileSync(rootFile, 'utf8');
  next = await shown();
  save(rootFile, good.replace('<decorate>', '<decorate><sprite src="marker">'));
  await page.waitForFunction(`window.preview.state.generation > ${next.generation} && !window.preview.state.built`, waitOptions);
  const broken = await state();
  const lines = [...broken.errors, ...broken.lint.map((f) => `${f.file}:${f.line}: ${f.message}`)];
  assert.ok(lines.some((line) => /lwp\.xml:1[0-9]:/.test(line)), 'an error names lwp.xml and its line: ' + lines.join(' | '));
  const shownText = await page.$eval('#messages', (list) => list.textContent);
  assert.match(shownText, /lwp\.xml:1[0-9]/);
  await page.evaluate(() => window.snapshot('broken'));
  await expectSame('broken', 'late-moved', 'the last good picture stays');
  assert.equal((await shown()).seq, next.seq, 'no frame was sent for the broken theme');
  save(rootFile, good);
  await reloaded(broken.generation);
});

test('ten pages at once all get frames, and the stop button ends the server', async () => {
  const pages = [page];
  for (let i = 1; i < 10; i++) pages.push(await open());
  const counts = await Promise.all(pages.map((p) => p.evaluate(() => window.preview.framesShown)));
  await page.bringToFront();
  // Still water sends nothing: a touch sets it moving.
  const point = await canvasPoint(135, 400);
  await page.mouse.click(point.x, point.y);
  await click('play');
  try {
    await Promise.all(pages.map((p, i) => p.waitForFunction(`window.preview.framesShown >= ${counts[i] + 3}`, waitOptions)));
  } catch (error) {
    const now = await Promise.all(pages.map((p) => p.evaluate(() => window.preview.framesShown)));
    throw new Error(`frames shown per page: before ${counts.join(' ')}, now ${now.join(' ')}; state ${JSON.stringify(await state())}`);
  }
  for (const p of pages.slice(1)) await p.close();
  await click('stop');
  let timer;
  const code = await Promise.race([serverExit, new Promise((resolve) => (timer = setTimeout(() => resolve('still running'), guard)))]);
  clearTimeout(timer);
  assert.equal(code, 0);
});
