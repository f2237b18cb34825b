// The page in Debian's chromium, driven by puppeteer-core: the demo data and a chosen folder
// play area 16 with frames equal to the desktop headless build's captures, Escape pauses,
// the AREA= prompt comes back after the area, and a folder edited while paused is read again
// by Reload. The findings panel says what --check says. Frames are stepped by the page's hook, so
// that the test never depends on the wall clock's pace.
//
// usage: node page_e2e.mjs PAGE_DIR VIEWER DEMO_GENERATOR
// With KORVANE_WEB_SCREENSHOT set, a screenshot of the page playing is written there.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const [pageDir, viewer, demoGenerator] = process.argv.slice(2);
const screenshotFile = process.env.KORVANE_WEB_SCREENSHOT;
const inputs = new URL('../inputs/', import.meta.url).pathname;
const Area = '16';
const CaptureEvery = 250;
// Area 16 starts at row 255 and ends after row -39: 295 rows of 8 frames.
const AreaFrames = 295 * 8;
const PauseCheckMs = 300;
const StepTimeoutMs = 120000;
// Area 16's first row; a row lasts 8 frames.
const AreaStartRow = 255;
const FramesPerRow = 8;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-e2e-'));
const captures = path.join(scratch, 'captures');
const downloads = path.join(scratch, 'downloads');
let server;
let baseUrl;
let browser;

function makeDemo(folder) {
  execFileSync(demoGenerator, [folder], { stdio: 'inherit' });
}

const MimeTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ttf': 'font/ttf' };

// Serves the page folder, and the desktop captures under /captures/.
function serve(request, response) {
  const url = new URL(request.url, 'http://localhost');
  const name = decodeURIComponent(url.pathname);
  const file = name.startsWith('/captures/') ? path.join(captures, path.basename(name))
    : name.startsWith('/scratch/') ? path.join(scratch, path.normalize(name.slice(9)).replace(/^(\.\.[/\\])+/, ''))
    : name.startsWith('/downloads/') ? path.join(downloads, path.basename(name))
    : path.join(pageDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': MimeTypes[path.extname(file)] || 'application/octet-stream' });
    response.end(data);
  });
}

before(async () => {
  const desktopData = path.join(scratch, 'desktop');
  makeDemo(desktopData);
  const run = spawnSync(viewer, ['--headless', '--unpaced', '--data', desktopData, '--capture', captures,
    '--capture-every', String(CaptureEvery)], { input: Area + '\n', stdio: ['pipe', 'ignore', 'inherit'] });
  assert.equal(run.status, 0, 'the desktop viewer ends with its input');
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  baseUrl = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.KORVANE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function captureFrames() {
  return fs.readdirSync(captures).filter((name) => /^frame-\d{6}\.png$/.test(name)).sort()
    .map((name) => Number(name.slice(6, 12)));
}

async function openPage(query = '?unpaced') {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 620 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(`${baseUrl}/index.html${query}`);
  return { page, problems };
}

// The path of a finished download.
async function downloaded(name) {
  const file = path.join(downloads, name);
  for (let waited = 0; !fs.existsSync(file); waited += 50) {
    if (waited > StepTimeoutMs) throw new Error('no download ' + name);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return file;
}

async function waitForPrompt(page) {
  await page.waitForFunction(() => Module.korvane.state === 'input' &&
    (Module.korvane.textLines[0] || '').startsWith('AREA='), { timeout: StepTimeoutMs });
}

// Lets the viewer run until `frames` frames have been presented, and waits for it to stop.
async function stepTo(page, frames) {
  await page.evaluate((count) => Module.korvane.stepTo(count), frames);
  await page.waitForFunction((count) => Module.korvane.heldFrames === count, { timeout: StepTimeoutMs }, frames);
}

// Pixels that differ from the desktop's capture of the same frame (or from the picture at
// `url`): of the canvas, or of an image the page can fetch, over the capture's size.
async function differencesFromCapture(page, frame, imageUrl = null,
  url = `/captures/frame-${String(frame).padStart(6, '0')}.png`) {
  return page.evaluate(async (captureUrl, otherUrl) => {
    const pixelsOf = async (from, width, height) => {
      const image = await createImageBitmap(await (await fetch(from)).blob(),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(width || image.width, height || image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, canvas.width, canvas.height);
    };
    const want = await pixelsOf(captureUrl);
    const got = otherUrl ? await pixelsOf(otherUrl, want.width, want.height)
      : document.getElementById('screen').getContext('2d').getImageData(0, 0, want.width, want.height);
    let differences = 0;
    for (let i = 0; i < want.data.length; i++) if (want.data[i] !== got.data[i]) differences++;
    return differences;
  }, url, imageUrl);
}

// A file or folder dropped on the screen as a file manager drops it.
async function dropOnScreen(page, file) {
  const session = await page.createCDPSession();
  const box = await (await page.$('#console')).boundingBox();
  const drag = { items: [], files: [file], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await session.send('Input.dispatchDragEvent', { type, x: box.x + 100, y: box.y + 100, data: drag });
  }
}

// The lines of the desktop's --check of the folder.
function checkLines(folder) {
  const run = spawnSync(viewer, ['--check', '--data', folder], { encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1, 'the desktop check reads the folder');
  return run.stdout.split('\n').filter((line) => line !== '');
}

// The findings panel as the page shows it.
async function findingsPanel(page) {
  await page.waitForSelector('#findings:not([hidden])', { timeout: StepTimeoutMs });
  return page.evaluate(() => {
    const lines = (id) => [...document.querySelectorAll(`#${id} li`)].map((item) => item.textContent);
    return { summary: document.getElementById('findings-summary').textContent,
      lines: lines('findings-lines'), tallies: lines('findings-tallies'),
      reloadNote: document.getElementById('findings-reload').hidden ? null
        : document.getElementById('findings-reload-note').textContent,
      reloadLines: lines('findings-reload-lines') };
  });
}

// The scratch URL of the desktop headless build's first frame of area 16 on the folder,
// sought to the row.
function desktopFrameAtRow(folder, row, name) {
  const out = path.join(scratch, name);
  const copy = out + '-data';  // the desktop viewer writes its masks there, not beside the page's
  fs.cpSync(folder, copy, { recursive: true });
  const run = spawnSync(viewer, ['--headless', '--unpaced', '--data', copy, '--area', Area,
    '--start-row', String(row), '--capture', out, '--capture-every', '1000000'],
  { input: '', stdio: ['pipe', 'ignore', 'inherit'] });
  assert.equal(run.status, 0, 'the desktop viewer plays the area from the row');
  assert.ok(fs.existsSync(path.join(out, 'frame-000000.png')));
  return `/scratch/${name}/frame-000000.png`;
}

async function typeArea(page) {
  await page.keyboard.type(Area);
  await page.keyboard.press('Enter');
}

async function expectFramesEqual(page, frames) {
  for (const frame of frames) {
    await stepTo(page, frame + 1);
    assert.equal(await differencesFromCapture(page, frame), 0, `frame ${frame}`);
  }
}

test('the demo plays area 16 with the desktop frames, pauses on Escape and asks again', async () => {
  const { page, problems } = await openPage();
  await page.click('#demo');
  await waitForPrompt(page);
  await page.evaluate(() => Module.korvane.stepTo(1));
  await typeArea(page);

  const frames = captureFrames();
  assert.equal(frames.length, Math.ceil(AreaFrames / CaptureEvery));
  const half = Math.floor(frames.length / 2);
  await expectFramesEqual(page, frames.slice(0, half));

  // Escape down when a frame ends pauses after it; the pause lasts through its release and
  // until a second press has been released.
  const pausedAt = frames[half] - 10;
  const stillPaused = async (what) => {
    await new Promise((resolve) => setTimeout(resolve, PauseCheckMs));
    assert.equal(await page.evaluate(() => Module.korvane.presentedFrames()), pausedAt, what);
  };
  await stepTo(page, pausedAt);
  await page.keyboard.down('Escape');
  await page.evaluate((count) => Module.korvane.stepTo(count), frames[half] + 1);
  await stillPaused('paused while Escape is down');
  await page.keyboard.up('Escape');
  await stillPaused('paused after Escape is released');
  if (screenshotFile) await page.screenshot({ path: screenshotFile });
  await page.keyboard.down('Escape');
  await stillPaused('paused until the second press is released');
  await page.keyboard.up('Escape');
  await page.waitForFunction((count) => Module.korvane.heldFrames === count, { timeout: StepTimeoutMs },
    frames[half] + 1);
  assert.equal(await differencesFromCapture(page, frames[half]), 0, `frame ${frames[half]} after the pause`);
  await expectFramesEqual(page, frames.slice(half + 1));

  // The Escape presses are the pending key that ends the area's key wait.
  await page.evaluate(() => Module.korvane.stepTo(Number.MAX_SAFE_INTEGER));
  await waitForPrompt(page);
  assert.equal(await page.evaluate(() => Module.korvane.presentedFrames()), AreaFrames);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a dropped folder plays by itself without the hook; typed lines go through the line editor', async () => {
  const folder = path.join(scratch, 'dropped');
  makeDemo(folder);
  const { page, problems } = await openPage('');
  await dropOnScreen(page, folder);
  await waitForPrompt(page);
  // Two items are refused with the message in full-width cells, and the prompt comes again.
  await page.keyboard.type('1,2');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.korvane.textLines[2] === 'AREA=', { timeout: StepTimeoutMs });
  assert.deepEqual(await page.evaluate(() => Module.korvane.textLines.slice(0, 2)),
    ['AREA=1,2', '入力データの個数が多すぎます']);
  assert.ok(await page.evaluate(() => Module.korvane.lineCells[1].every((cell) => cell.width === 2)));
  // Backspace takes back the last character typed.
  await page.keyboard.type('17');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('6');
  await page.keyboard.press('Enter');
  const shownFrames = 30;
  await page.waitForFunction((count) => Module.korvane.presentedFrames() >= count,
    { timeout: StepTimeoutMs }, shownFrames);
  // The canvas shows the map: the red border's top-left corner is at (55, 47).
  const corner = await page.evaluate(() =>
    [...document.getElementById('screen').getContext('2d').getImageData(55, 47, 1, 1).data]);
  assert.deepEqual(corner, [255, 0, 0, 255]);
  // Record and Stop give a WebM file of what the canvas showed meanwhile.
  await page.click('#record');
  const recordedFrom = await page.evaluate(() => Module.korvane.presentedFrames());
  await page.waitForFunction((count) => Module.korvane.presentedFrames() >= count,
    { timeout: StepTimeoutMs }, recordedFrom + 30);
  await page.click('#record');
  const video = fs.readFileSync(await downloaded('korvane.webm'));
  assert.ok(video.length > 1000, 'the recording holds frames');
  assert.equal(video.readUInt32BE(0), 0x1a45dfa3, 'the recording is a WebM (EBML) file');
  // The playback keys work as on the desktop: Q leaves the area for the prompt.
  await page.keyboard.press('q');
  await waitForPrompt(page);
  assert.ok(await page.evaluate(() => Module.korvane.presentedFrames()) < 2360,
    'the prompt came back before the area had played out');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a chosen folder plays, its pictures decoded by the browser; screenshot and masks download', async () => {
  const folder = path.join(scratch, 'chosen');
  makeDemo(folder);
  fs.rmdirSync(path.join(folder, 'bmp', 'msk'));  // a picked folder carries no empty folder
  fs.mkdirSync(path.join(folder, 'pictures'));
  for (const name of ['gif/six_pixels.gif', 'jpeg/two_halves.jpg'])
    fs.copyFileSync(path.join(inputs, name), path.join(folder, 'pictures', path.basename(name)));
  const { page, problems } = await openPage();
  const picker = await page.$('#pick');
  await picker.uploadFile(folder);
  await waitForPrompt(page);

  // GIF and JPEG files were decoded by the browser when the folder was chosen; the viewer's
  // picture decoder finds their pixels by content.
  const decoded = await page.evaluate(() => ['six_pixels.gif', 'two_halves.jpg'].map((name) => {
    const found = Module.korvane.findPicture(Module.FS.readFile('/data/pictures/' + name));
    const pixels = new Uint32Array(found.width * found.height);
    Module.korvane.copyPicture(found.index, pixels);
    return { width: found.width, height: found.height, pixels: [...pixels] };
  }));
  assert.deepEqual(decoded[0], { width: 3, height: 2,
    pixels: [0x0000ff, 0x00ff00, 0xff0000, 0, 0xffffff, 0] });
  assert.deepEqual([decoded[1].width, decoded[1].height], [8, 4]);
  const channels = (c) => [c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff];
  const near = (c, want) => channels(c).every((v, i) => Math.abs(v - want[i]) < 60);
  assert.ok(near(decoded[1].pixels[1 * 8 + 1], [255, 0, 0]), 'red left half');
  assert.ok(near(decoded[1].pixels[2 * 8 + 6], [0, 0, 255]), 'blue right half');

  await page.evaluate(() => Module.korvane.stepTo(1));
  await typeArea(page);
  await expectFramesEqual(page, captureFrames().slice(0, 2));

  // The screenshot button saves the shown frame; the masks button saves the masks made,
  // which equal those the desktop viewer wrote on its first start.
  await page.click('#screenshot');
  const screenshot = await downloaded('frame-000250.png');
  assert.equal(await differencesFromCapture(page, 250, '/downloads/' + path.basename(screenshot)), 0,
    'the screenshot shows frame 250');
  await page.click('#masks');
  const unpacked = path.join(scratch, 'masks');
  execFileSync('python3', ['-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    z.extractall(sys.argv[2])
`, await downloaded('masks.zip'), unpacked]);
  const desktopMasks = path.join(scratch, 'desktop', 'bmp', 'msk');
  const made = fs.readdirSync(path.join(unpacked, 'bmp', 'msk')).sort();
  assert.deepEqual(made, fs.readdirSync(desktopMasks).sort());
  for (const name of made) {
    assert.ok(fs.readFileSync(path.join(unpacked, 'bmp', 'msk', name))
      .equals(fs.readFileSync(path.join(desktopMasks, name))), name);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('a dropped zip whose mask folder is a file shows the writer\'s message box once, until OK', async () => {
  const folder = path.join(scratch, 'zipped');
  makeDemo(folder);
  fs.rmdirSync(path.join(folder, 'bmp', 'msk'));
  fs.writeFileSync(path.join(folder, 'bmp', 'msk'), 'not a folder');
  const archive = path.join(scratch, 'zipped.zip');
  execFileSync('python3', ['-c', `
import os, sys, zipfile
root, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            z.write(path, os.path.join('zipped', os.path.relpath(path, root)))
`, folder, archive]);
  const { page, problems } = await openPage();
  await dropOnScreen(page, archive);
  const message = async () => {
    await page.waitForSelector('#message[open]', { timeout: StepTimeoutMs });
    return page.evaluate(() => [document.getElementById('message-caption').textContent,
      document.getElementById('message-text').textContent]);
  };
  assert.deepEqual(await message(), ['エラー', 'ファイルを開くことができませんでした']);
  // The viewer waits for the OK.
  assert.equal(await page.evaluate(() => Module.korvane.state), 'loading');
  await page.click('#message-ok');
  // No mask can be written, but the same message is not shown again in this start: the
  // viewer goes on to the prompt without another box.
  await page.waitForFunction(() => Module.korvane.state === 'input', { timeout: StepTimeoutMs });
  assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test('Reload while paused reads an edited tile and replays to the row; the panel shows the findings', async () => {
  const folder = path.join(scratch, 'edited');
  makeDemo(folder);
  const { page, problems } = await openPage();
  const checked = checkLines(folder);
  await (await page.$('#pick')).uploadFile(folder);
  await waitForPrompt(page);
  const first = await findingsPanel(page);
  assert.equal(first.summary, 'Data check: ' + checked[checked.length - 1]);
  assert.deepEqual(first.tallies, checked.slice(checked.indexOf('summary:') + 1, -1).map((line) => line.trim()));
  assert.equal(first.lines.length, checked.indexOf('summary:'));

  // Paused in the middle of a row, after frame pausedAt - 1 has been shown.
  const pausedAt = 1003;
  const row = AreaStartRow - Math.floor((pausedAt - 1) / FramesPerRow);
  await page.evaluate(() => Module.korvane.stepTo(1));
  await typeArea(page);
  await stepTo(page, pausedAt);
  await page.keyboard.down('Escape');
  await page.evaluate((count) => Module.korvane.stepTo(count), pausedAt + 1);
  await new Promise((resolve) => setTimeout(resolve, PauseCheckMs));
  await page.keyboard.up('Escape');
  assert.equal(await page.evaluate(() => Module.korvane.presentedFrames()), pausedAt, 'paused');
  const before = desktopFrameAtRow(folder, row, 'before-edit');

  // The most used tile, its colours inverted, as an editor saves it.
  const tile = path.join(folder, 'bmp', 'map', '580.bmp');
  const bytes = fs.readFileSync(tile);
  for (let i = bytes.readUInt32LE(10); i < bytes.length; i++) bytes[i] ^= 0xff;
  fs.writeFileSync(tile, bytes);
  await (await page.$('#reload-pick')).uploadFile(folder);
  // The replay presents the frame on screen again, on the edited data, and the pause goes on.
  await page.waitForFunction((count) => Module.korvane.heldFrames === count, { timeout: StepTimeoutMs },
    pausedAt + 1);
  const edited = desktopFrameAtRow(folder, row, 'after-edit');
  assert.equal(await differencesFromCapture(page, 0, null, edited), 0, 'the edited data at the row');
  assert.ok(await differencesFromCapture(page, 0, null, before) > 0, 'the edit shows');
  await new Promise((resolve) => setTimeout(resolve, PauseCheckMs));
  assert.equal(await page.evaluate(() => Module.korvane.presentedFrames()), pausedAt + 1, 'still paused');

  const reloaded = await findingsPanel(page);
  assert.equal(reloaded.reloadNote, 'reloaded bmp/map/580.bmp: 0 findings');
  assert.deepEqual(reloaded.reloadLines, []);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the findings panel shows a broken file\'s error first, and a quiet reload\'s findings with the folder checked again', async () => {
  const folder = path.join(scratch, 'broken');
  makeDemo(folder);
  fs.writeFileSync(path.join(folder, 'bmp', 'map', '001.bmp'), 'BM garbage');
  const errors = checkLines(folder).filter((line) => line.startsWith('error: '));
  assert.equal(errors.length, 1);
  const { page, problems } = await openPage();
  await (await page.$('#pick')).uploadFile(folder);
  await waitForPrompt(page);
  const panel = await findingsPanel(page);
  assert.match(panel.summary, /^Data check: 1 error, /);
  assert.deepEqual(panel.lines.slice(0, 1), errors);

  // At the prompt the reload is quiet, but its findings come when the next area starts.
  fs.writeFileSync(path.join(folder, 'bmp', 'map', '002.bmp'), 'BM garbage too');
  await (await page.$('#reload-pick')).uploadFile(folder);
  await page.waitForFunction(() => !document.getElementById('findings-reload').hidden, { timeout: StepTimeoutMs });
  await page.evaluate(() => Module.korvane.stepTo(1));
  await typeArea(page);
  await page.waitForFunction(() => document.querySelectorAll('#findings-reload-lines li').length > 0,
    { timeout: StepTimeoutMs });
  const afterReload = await findingsPanel(page);
  const nowErrors = checkLines(folder).filter((line) => line.startsWith('error: '));
  assert.deepEqual(afterReload.reloadLines, nowErrors.filter((line) => line.includes('002.bmp')));
  assert.equal(afterReload.reloadLines.length, 1);
  // The whole folder is checked again: both errors come first.
  await page.waitForFunction(() => /^Data check: 2 errors, /.test(document.getElementById('findings-summary').textContent),
    { timeout: StepTimeoutMs });
  assert.deepEqual((await findingsPanel(page)).lines.slice(0, 2), nowErrors);
  assert.deepEqual(problems, []);
  await page.close();
});
