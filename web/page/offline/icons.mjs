// Draws the app's icons for the web app manifest: PNG squares of 192 and 512
// pixels (the sizes browsers ask for before they offer to install), a board
// corner of two light and two dark squares on the page's green. Written with
// node's zlib alone. Run with node: node icons.mjs OUTDIR.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync} from 'node:zlib';

const GREEN = [0x2d, 0x6a, 0x4f];
const LIGHT = [0xef, 0xd9, 0xb4];
const DARK = [0xb0, 0x85, 0x5c];

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// The colour of pixel (x, y) of an icon of size pixels: a margin of green
// (the safe zone of maskable icons), inside it a 2x2 board.
function pixel(x, y, size) {
  const margin = size * 0.2;
  const inside = (v) => v >= margin && v < size - margin;
  if (!inside(x) || !inside(y)) return GREEN;
  const half = (size - 2 * margin) / 2;
  const light = (Math.floor((x - margin) / half) + Math.floor((y - margin) / half)) % 2 === 0;
  return light ? LIGHT : DARK;
}

function png(size) {
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + 3 * size);  // filter byte 0, then RGB
    for (let x = 0; x < size; x++) Buffer.from(pixel(x, y, size)).copy(row, 1 + 3 * x);
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = process.argv[2] || '.';
for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), png(size));
