'use strict';
// The page around the viewer: it puts the chosen data folder into the module's files,
// decodes the pictures with the browser, draws what the console window hands over, and
// passes keys in. Reload writes the folder chosen again and names the changed files to the
// viewer's watch; the findings panel shows the data check. The viewer runs as the program's
// main, sleeping between frames.
const DataRoot = '/data';
const DemoRoot = '/demo';
const CellWidth = 8;
const LineHeight = 16;
const TextFont = '16px KorvaneGothic';
const TextBaseline = 14;
const MaskFolder = 'bmp/msk';
const MaxPicturePixels = 1 << 22;

const screenCanvas = document.getElementById('screen');
const screen2d = screenCanvas.getContext('2d');
const textCanvas = document.getElementById('text');
const text2d = textCanvas.getContext('2d');
const statusLine = document.getElementById('status');
const dialog = document.getElementById('message');
const params = new URLSearchParams(location.search);

const page = {
  state: 'idle',        // idle, preparing (the page), loading (the viewer), input, playing, key, ended
  root: null,
  textLines: [],        // what each text line shows, for a reader of the page
  heldFrames: 0,        // while frames are stepped: the presents done when the viewer stopped
  pictures: new Map(),  // content key -> {index, width, height, pixels}
  pictureList: [],
  caret: { column: 0, line: 0, visible: false },
  lineCells: [],
  findings: null,       // the last check: {lines, tallies, counts}
  reload: null,         // the last reload: {note, lines}
};

// --- What the console window hands over -------------------------------------------------

const picture = screen2d.createImageData(screenCanvas.width, screenCanvas.height);
const picturePixels = new Uint32Array(picture.data.buffer);

// COLORREF words (red in the low byte, top byte 0) are RGBA in memory order, all but alpha.
page.showPicture = (pixels, width, height) => {
  const w = Math.min(width, screenCanvas.width), h = Math.min(height, screenCanvas.height);
  for (let y = 0; y < h; y++) {
    const from = y * width, to = y * screenCanvas.width;
    for (let x = 0; x < w; x++) picturePixels[to + x] = pixels[from + x] | 0xff000000;
  }
  screen2d.putImageData(picture, 0, 0);
};

function drawTextLine(line) {
  const top = line * LineHeight;
  text2d.clearRect(0, top, textCanvas.width, LineHeight);
  const cells = page.lineCells[line];
  if (cells) {
    text2d.font = TextFont;
    text2d.textBaseline = 'alphabetic';
    let column = 0;
    for (const cell of cells) {
      const left = column * CellWidth;
      text2d.fillStyle = '#000';
      text2d.fillRect(left, top, cell.width * CellWidth, LineHeight);
      if (cell.character !== ' ') {
        text2d.fillStyle = '#fff';
        text2d.fillText(cell.character, left, top + TextBaseline, cell.width * CellWidth);
      }
      column += cell.width;
    }
  }
  if (page.caret.visible && page.caret.line === line) {
    text2d.fillStyle = '#fff';
    text2d.fillRect(page.caret.column * CellWidth, top, 2, LineHeight);
  }
}

page.showTextLine = (line, characters, widths) => {
  const cells = [];
  let i = 0;
  for (const character of characters) cells.push({ character, width: Number(widths[i++]) });
  page.lineCells[line] = cells;
  page.textLines[line] = cells.map((cell) => cell.character).join('');
  drawTextLine(line);
};

page.showCaret = (column, line, visible) => {
  const before = page.caret.line;
  page.caret = { column, line, visible };
  drawTextLine(before);
  if (line !== before) drawTextLine(line);
};

page.frameHeld = (frames) => { page.heldFrames = frames; };
page.stateChanged = (state) => { page.state = state; };

page.openDialog = (caption, text) => {
  document.getElementById('message-caption').textContent = caption;
  document.getElementById('message-text').textContent = text;
  dialog.showModal();
};
page.dialogOpen = () => dialog.open;

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

page.downloadPng = (pixels, width, height, name) => {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  const words = new Uint32Array(image.data.buffer);
  for (let i = 0; i < words.length; i++) words[i] = pixels[i] | 0xff000000;
  canvas.getContext('2d').putImageData(image, 0, 0);
  canvas.toBlob((blob) => download(blob, name), 'image/png');
};

// --- Pictures decoded by the browser --------------------------------------------------

function contentKey(bytes) {
  let hash = 0x811c9dc5;  // FNV-1a
  for (let i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193);
  return bytes.length + ':' + (hash >>> 0);
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

page.findPicture = (bytes) => {
  const found = page.pictures.get(contentKey(bytes));
  return found && sameBytes(found.bytes, bytes) ? found : null;
};
page.copyPicture = (index, out) => out.set(page.pictureList[index].pixels);

function pictureKind(bytes) {
  // The viewer's own rule for telling the kinds apart.
  if (bytes.length >= 3 && bytes[0] === 0x47 && bytes[1] === 0x49 && bytes[2] === 0x46) return 'image/gif';
  if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xd8) return 'image/jpeg';
  return null;
}

async function decodePicture(bytes, kind) {
  const key = contentKey(bytes);
  if (page.pictures.has(key)) return;
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes], { type: kind }),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  } catch (error) {
    return;  // the viewer finds no pixels and treats the file as unreadable
  }
  if (bitmap.width * bitmap.height > MaxPicturePixels) return;
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const rgba = new Uint32Array(context.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer);
  const pixels = new Uint32Array(rgba.length);
  for (let i = 0; i < rgba.length; i++) pixels[i] = rgba[i] & 0x00ffffff;
  const entry = { index: page.pictureList.length, width: bitmap.width, height: bitmap.height, bytes, pixels };
  page.pictureList.push(entry);
  page.pictures.set(key, entry);
}

function walk(folder, visit) {
  for (const name of Module.FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const path = folder + '/' + name;
    if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, visit);
    else visit(path);
  }
}

async function decodePictures(root) {
  const work = [];
  walk(root, (path) => {
    const bytes = Module.FS.readFile(path);
    const kind = pictureKind(bytes);
    if (kind) work.push(decodePicture(bytes, kind));
  });
  await Promise.all(work);
}

// --- Data folders ---------------------------------------------------------------------

// The folder that holds area_mapdata.csv (the shallowest one), else the common top folder.
function dataRootOf(paths) {
  let best = null;
  for (const path of paths) {
    const parts = path.split('/');
    if (parts[parts.length - 1].toLowerCase() !== 'area_mapdata.csv') continue;
    const folder = parts.slice(0, -1).join('/');
    if (best === null || folder.split('/').length < best.split('/').length) best = folder;
  }
  if (best !== null) return best;
  const tops = new Set(paths.map((path) => (path.includes('/') ? path.split('/')[0] : '')));
  return tops.size === 1 ? [...tops][0] : '';
}

function writeFolder(files) {
  const root = dataRootOf(files.map((file) => file.path));
  const prefix = root ? root + '/' : '';
  Module.FS.mkdirTree(DataRoot);
  for (const file of files) {
    if (!file.path.startsWith(prefix)) continue;
    const path = DataRoot + '/' + file.path.slice(prefix.length);
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    Module.FS.writeFile(path, file.bytes);
  }
  // A folder picker and a drop carry no empty folders: the mask folder is made here.
  if (Module.FS.analyzePath(DataRoot + '/bmp').exists) Module.FS.mkdirTree(DataRoot + '/' + MaskFolder);
}

async function filesOfList(list) {
  return Promise.all([...list].map(async (file) => ({
    path: file.webkitRelativePath || file.name,
    bytes: new Uint8Array(await file.arrayBuffer()),
  })));
}

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function filesOfEntry(entry, out) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    out.push({ path: entry.fullPath.replace(/^\//, ''), bytes: new Uint8Array(await file.arrayBuffer()) });
    return;
  }
  const reader = entry.createReader();
  for (let batch = await readEntries(reader); batch.length; batch = await readEntries(reader)) {
    for (const child of batch) await filesOfEntry(child, out);
  }
}

async function filesOfDrop(transfer) {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
    .filter(Boolean);
  if (entries.length === 1 && entries[0].isFile && /\.zip$/i.test(entries[0].name)) {
    return KorvaneZip.read(await transfer.files[0].arrayBuffer());
  }
  const files = [];
  for (const entry of entries) await filesOfEntry(entry, files);
  return files;
}

// --- Reload: the chosen folder again, with the files that changed named to the viewer ----

function sameFile(path, bytes) {
  if (!Module.FS.analyzePath(path).exists) return false;
  const had = Module.FS.readFile(path);
  return had.length === bytes.length && sameBytes(had, bytes);
}

// Writes what differs from the page's files and removes what the new choice lacks, but for
// the masks, which the viewer may have made itself; the changed paths, relative to the folder.
function writeChanges(files) {
  const root = dataRootOf(files.map((file) => file.path));
  const prefix = root ? root + '/' : '';
  const chosen = new Set();
  const changed = [];
  for (const file of files) {
    if (!file.path.startsWith(prefix)) continue;
    const relative = file.path.slice(prefix.length);
    const path = DataRoot + '/' + relative;
    chosen.add(relative);
    if (sameFile(path, file.bytes)) continue;
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    Module.FS.writeFile(path, file.bytes);
    changed.push(relative);
  }
  walk(DataRoot, (path) => {
    const relative = path.slice(DataRoot.length + 1);
    if (chosen.has(relative) || relative.startsWith(MaskFolder + '/')) return;
    Module.FS.unlink(path);
    changed.push(relative);
  });
  return changed;
}

const ReloadStates = new Set(['input', 'playing', 'key']);

async function reloadFiles(getFiles) {
  // While the viewer still loads, it would miss the changes: it watches once it has loaded.
  if (page.root !== DataRoot || !ReloadStates.has(page.state) || page.reloading) return;
  page.reloading = true;
  try {
    setStatus('Reading files…');
    const changed = writeChanges(await getFiles());
    const pictures = [];
    for (const relative of changed) {
      const path = DataRoot + '/' + relative;
      if (!Module.FS.analyzePath(path).exists) continue;
      const bytes = Module.FS.readFile(path);
      const kind = pictureKind(bytes);
      if (kind) pictures.push(decodePicture(bytes, kind));
    }
    await Promise.all(pictures);
    if (!changed.length) {
      setStatus('Nothing has changed since the folder was read.');
      return;
    }
    // The viewer reads them at its next frame, or before the next area at the prompt.
    const files = changed.length === 1 ? '1 changed file' : changed.length + ' changed files';
    page.reload = { note: files + ' handed to the viewer', lines: [] };
    showFindings();
    for (const relative of changed) Module.ccall('KorvaneFileChanged', null, ['string'], [relative]);
    setStatus(page.reload.note);
  } catch (error) {
    setStatus('Cannot read these files: ' + error.message);
  } finally {
    page.reloading = false;
    consoleElement.focus();
  }
}

// --- The data check's findings --------------------------------------------------------

const FindingLevel = /^(error|warning|note): /;
const LevelRank = { error: 0, warning: 1, note: 2 };

// The check's text split into its findings, its tallies and the line of counts.
function checkFolder(root) {
  // Called directly: while the viewer sleeps, ccall hands back a promise, not the text.
  const size = Module.lengthBytesUTF8(root) + 1;
  const folder = Module._malloc(size);
  Module.stringToUTF8(root, folder, size);
  const pointer = Module._KorvaneCheckFolder(folder);
  Module._free(folder);
  const text = pointer ? Module.UTF8ToString(pointer) : '';
  Module._free(pointer);
  const lines = text.split('\n').filter((line) => line !== '');
  const summary = lines.indexOf('summary:');
  if (summary < 0) return { lines: [], tallies: [], counts: 'not available' };
  return {
    lines: lines.slice(0, summary),
    tallies: lines.slice(summary + 1, -1).map((line) => line.trim()),
    counts: lines[lines.length - 1],
  };
}

function findingItems(list, lines) {
  const sorted = lines.map((line, order) => ({ line, order, level: (FindingLevel.exec(line) || [])[1] }))
    .sort((a, b) => (LevelRank[a.level] ?? 3) - (LevelRank[b.level] ?? 3) || a.order - b.order);
  list.replaceChildren(...sorted.map(({ line, level }) => {
    const item = document.createElement('li');
    item.textContent = line;
    if (level) item.className = level;
    return item;
  }));
}

function showFindings() {
  const found = page.findings;
  if (!found) return;
  document.getElementById('findings').hidden = false;
  document.getElementById('findings-summary').textContent = 'Data check: ' + found.counts;
  findingItems(document.getElementById('findings-lines'), found.lines);
  findingItems(document.getElementById('findings-tallies'), found.tallies);
  const reload = page.reload;
  document.getElementById('findings-reload').hidden = !reload;
  if (reload) {
    document.getElementById('findings-reload-note').textContent = reload.note;
    findingItems(document.getElementById('findings-reload-lines'), reload.lines);
  }
}

// A reload writes its note and then its findings to standard error, in the check's words.
const ReloadNote = /^korvane-map: (reloaded .*)$/;
let recheck = null;
function readViewerError(text) {
  if (!page.reload) return;
  const note = ReloadNote.exec(text);
  if (note) {
    page.reload = { note: note[1], lines: [] };
    setStatus(note[1]);
  } else if (FindingLevel.test(text)) {
    page.reload.lines.push(text);
  } else {
    return;
  }
  showFindings();
  // The whole folder's check again once the viewer sleeps, so that its counts follow the edit.
  if (!recheck) {
    recheck = setTimeout(() => {
      recheck = null;
      page.findings = checkFolder(page.root);
      showFindings();
    }, 0);
  }
}

// --- Running the viewer ---------------------------------------------------------------

function setStatus(text) { statusLine.textContent = text; }

function lockChoice() {
  for (const id of ['demo', 'pick']) document.getElementById(id).disabled = true;
  document.getElementById('pick-label').classList.add('disabled');
}

async function startViewer(root) {
  page.root = root;
  page.state = 'preparing';
  setStatus('Decoding pictures…');
  await Promise.all([decodePictures(root), document.fonts.load(TextFont)]);
  setStatus('Checking the data…');
  await new Promise((resolve) => setTimeout(resolve, 0));  // let the status show
  page.findings = checkFolder(root);
  showFindings();
  setStatus('Type an area number (1 to 16) and Enter. Escape pauses. ' + (root === DataRoot
    ? 'After an edit, Reload reads the folder again.' : 'Reload the page to choose other data.'));
  document.getElementById('screenshot').disabled = false;
  document.getElementById('masks').disabled = false;
  document.getElementById('record').disabled = !('MediaRecorder' in window);
  consoleElement.focus();
  const args = ['--data', root];
  // The demo cannot change; a chosen folder is read again through Reload.
  if (root === DataRoot) {
    args.push('--watch');
    document.getElementById('reload-pick').disabled = false;
    document.getElementById('reload-label').classList.remove('disabled');
  }
  // ?unpaced: no waits between frames, for the tests, which step the frames themselves.
  if (params.has('unpaced')) args.push('--unpaced');
  requestAnimationFrame(paintLoop);
  page.state = 'loading';
  Module.callMain(args);
}

function paintLoop() {
  if (page.state === 'ended') return;
  Module._KorvaneShowPicture();
  requestAnimationFrame(paintLoop);
}

async function useFiles(getFiles) {
  if (page.state !== 'idle') return;
  page.state = 'preparing';
  lockChoice();
  await runtime;
  try {
    setStatus('Reading files…');
    writeFolder(await getFiles());
  } catch (error) {
    setStatus('Cannot read these files: ' + error.message);
    return;
  }
  await startViewer(DataRoot);
}

async function useDemo() {
  if (page.state !== 'idle') return;
  page.state = 'preparing';
  lockChoice();
  setStatus('Making the demo data…');
  await runtime;
  await new Promise((resolve) => setTimeout(resolve, 0));  // let the status show
  if (!Module.ccall('KorvaneWriteDemo', 'number', ['string'], [DemoRoot])) {
    setStatus('The demo data could not be made.');
    return;
  }
  await startViewer(DemoRoot);
}

function maskFiles() {
  const folder = page.root + '/' + MaskFolder;
  if (!page.root || !Module.FS.analyzePath(folder).exists) return [];
  return Module.FS.readdir(folder).filter((name) => name !== '.' && name !== '..')
    .map((name) => ({ path: MaskFolder + '/' + name, bytes: Module.FS.readFile(folder + '/' + name) }));
}

// --- Keys -----------------------------------------------------------------------------

const KeyCodes = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9 };
// The browser's names of the playback keys, and the viewer's (as --keys-at spells them).
const PlaybackKeys = {
  '.': 'period', ArrowRight: 'Right', ']': 'bracketright', '[': 'bracketleft', Tab: 'Tab',
  Backspace: 'BackSpace', q: 'q', Q: 'q', PageDown: 'Next', F12: 'F12', i: 'i', I: 'i',
  g: 'g', G: 'g', o: 'o', O: 'o', F1: 'F1',
};

function onKeyDown(event) {
  // Before the viewer runs there is no console; once it runs, a key is remembered as on the
  // desktop, during loading too.
  if (dialog.open || page.state === 'idle' || page.state === 'preparing') return;
  if (event.ctrlKey || event.metaKey) return;  // Ctrl+V arrives as a paste
  const code = KeyCodes[event.key] || event.keyCode || 1;
  Module._KorvaneKeyDown(code);
  if (PlaybackKeys[event.key]) Module.ccall('KorvanePlaybackKeyDown', null, ['string'], [PlaybackKeys[event.key]]);
  if (event.key.length === 1 && !event.altKey) Module.ccall('KorvaneType', null, ['string'], [event.key]);
  event.preventDefault();
}

function onKeyUp(event) {
  if (page.state === 'idle' || page.state === 'preparing') return;
  Module._KorvaneKeyUp(KeyCodes[event.key] || event.keyCode || 1);
  if (PlaybackKeys[event.key]) Module.ccall('KorvanePlaybackKeyUp', null, ['string'], [PlaybackKeys[event.key]]);
}

// --- Frame stepping for tests: the viewer stops after the allowed number of frames ------

page.stepTo = (frames) => {
  if (page.heldFrames === frames) return;  // stopped there already
  page.heldFrames = -1;
  Module._KorvaneStepFrames(1, frames);
};
page.presentedFrames = () => Module._KorvanePresentedFrames();

// --- Wiring ---------------------------------------------------------------------------

let runtimeReady;
const runtime = new Promise((resolve) => { runtimeReady = resolve; });

var Module = {
  korvane: page,
  onRuntimeInitialized: () => runtimeReady(),
  print: (text) => console.log(text),
  printErr: (text) => { console.warn(text); readViewerError(text); },
  onExit: () => {
    page.state = 'ended';
    document.getElementById('reload-pick').disabled = true;
    document.getElementById('reload-label').classList.add('disabled');
    setStatus('The viewer has ended. Reload the page to start again.');
  },
};

document.getElementById('pick').addEventListener('change', (event) => {
  const list = event.target.files;
  if (list.length) useFiles(() => filesOfList(list));
});
document.getElementById('reload-pick').addEventListener('change', (event) => {
  const list = [...event.target.files];
  event.target.value = '';  // the same folder may be chosen again
  if (list.length) reloadFiles(() => filesOfList(list));
});
document.getElementById('demo').addEventListener('click', useDemo);
// Keys go to the console, not to the button last clicked.
const consoleElement = document.getElementById('console');
for (const id of ['screenshot', 'masks', 'record']) {
  document.getElementById(id).addEventListener('click', () => consoleElement.focus());
}
document.getElementById('screenshot').addEventListener('click', () => {
  const frame = String(Math.max(0, page.presentedFrames() - 1)).padStart(6, '0');
  Module.ccall('KorvaneScreenshot', 'number', ['string'], ['frame-' + frame + '.png']);
});
document.getElementById('masks').addEventListener('click', () => {
  const files = maskFiles();
  if (!files.length) { setStatus('No masks have been made.'); return; }
  download(KorvaneZip.write(files), 'masks.zip');
});

// The browser records what the frame canvas shows, as WebM, until the button is pressed again.
let recorder = null;
document.getElementById('record').addEventListener('click', () => {
  const button = document.getElementById('record');
  if (recorder) {
    recorder.stop();
    return;
  }
  const chunks = [];
  recorder = new MediaRecorder(document.getElementById('screen').captureStream(), { mimeType: 'video/webm' });
  recorder.ondataavailable = (event) => { if (event.data.size) chunks.push(event.data); };
  recorder.onstop = () => {
    download(new Blob(chunks, { type: 'video/webm' }), 'korvane.webm');
    recorder = null;
    button.textContent = 'Record';
  };
  recorder.start();
  button.textContent = 'Stop recording';
});

const dropZone = document.getElementById('drop');
dropZone.addEventListener('dragover', (event) => { event.preventDefault(); dropZone.classList.add('dragging'); });
dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dragging'));
dropZone.addEventListener('drop', (event) => {
  event.preventDefault();
  dropZone.classList.remove('dragging');
  const transfer = event.dataTransfer;
  // Once the viewer runs, the folder dropped again is a reload.
  if (page.state === 'idle') useFiles(() => filesOfDrop(transfer));
  else reloadFiles(() => filesOfDrop(transfer));
});

window.addEventListener('keydown', onKeyDown);
window.addEventListener('keyup', onKeyUp);
window.addEventListener('paste', (event) => {
  if (page.state !== 'input') return;
  Module.ccall('KorvanePaste', null, ['string'], [event.clipboardData.getData('text')]);
  event.preventDefault();
});
