'use strict';
// Zip archives: reading stored and deflated entries (the browser inflates), and writing
// stored ones. Enough for a folder of data files, not a general archiver.
const KorvaneZip = (() => {
  const EndOfDirectory = 0x06054b50;
  const DirectoryEntry = 0x02014b50;
  const LocalHeader = 0x04034b50;
  const Stored = 0;
  const Deflated = 8;

  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // [{path, bytes}] for the files of the archive; folders are left out.
  async function read(buffer) {
    const bytes = new Uint8Array(buffer);
    const view = new DataView(buffer);
    let end = -1;
    for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535); at--) {
      if (view.getUint32(at, true) === EndOfDirectory) { end = at; break; }
    }
    if (end < 0) throw new Error('not a zip archive');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const decoder = new TextDecoder();
    const files = [];
    for (let i = 0; i < count; i++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== DirectoryEntry)
        throw new Error('broken zip directory');
      const method = view.getUint16(at + 10, true);
      const packedSize = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const extraLength = view.getUint16(at + 30, true);
      const commentLength = view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const path = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + extraLength + commentLength;
      if (path.endsWith('/')) continue;
      if (local + 30 > bytes.length || view.getUint32(local, true) !== LocalHeader)
        throw new Error('broken zip entry ' + path);
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const packed = bytes.subarray(start, start + packedSize);
      if (method === Stored) files.push({ path, bytes: packed.slice() });
      else if (method === Deflated) files.push({ path, bytes: await inflate(packed) });
      else throw new Error('unsupported zip method ' + method + ' for ' + path);
    }
    return files;
  }

  // A Blob holding the files stored without compression.
  function write(files) {
    const encoder = new TextEncoder();
    const parts = [];
    const directory = [];
    let offset = 0;
    for (const file of files) {
      const name = encoder.encode(file.path);
      const crc = crc32(file.bytes);
      const header = new DataView(new ArrayBuffer(30));
      header.setUint32(0, LocalHeader, true);
      header.setUint16(4, 20, true);
      header.setUint16(8, Stored, true);
      header.setUint32(14, crc, true);
      header.setUint32(18, file.bytes.length, true);
      header.setUint32(22, file.bytes.length, true);
      header.setUint16(26, name.length, true);
      parts.push(header, name, file.bytes);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, DirectoryEntry, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(10, Stored, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, file.bytes.length, true);
      entry.setUint32(24, file.bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      directory.push(entry, name);
      offset += 30 + name.length + file.bytes.length;
    }
    const directorySize = directory.reduce((sum, part) => sum + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, EndOfDirectory, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, directorySize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, end], { type: 'application/zip' });
  }

  return { read, write, crc32 };
})();
