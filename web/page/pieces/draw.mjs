// Draws the page's piece set: eight pieces (pawn, knight, bishop, rook,
// archbishop, chancellor, queen, king) in white and black, one SVG file each,
// named wP.svg ... bK.svg. Run with node: node draw.mjs OUTDIR.
//
// Every piece stands on the same plinth; the compound pieces show their two
// parts: the archbishop a horse's head before a mitre, the chancellor a
// horse's head before a tower.
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const plinth = '<path class="body" d="M10.5 40.5h24a1.5 1.5 0 0 0 1.5-1.5v-1.5a2 2 0 0 0-2-2h-23a2 2 0 0 0-2 2V39a1.5 1.5 0 0 0 1.5 1.5z"/>';

// A horse's head looking left; dx shifts and s scales it about its foot.
function horse(dx = 0, s = 1) {
  const t = `translate(${dx + 22.5 * (1 - s)} ${36 * (1 - s)}) scale(${s})`;
  return `<g transform="${t}">` +
    '<path class="body" d="M14.5 36c0-4 1.6-6.8 4.6-9.4-2.6.6-4.6 1-6.6.2-1.8-.7-3-2.2-2.6-4 .4-1.6 1.8-2.8 3.2-4.2l5.4-5.4.2-4.2 2.4 2.8 1.4-3.2 1.6 3.6c5.2 1.4 8.7 6.3 9.2 12.6.3 3.9-.5 7.7-1.3 11.2z"/>' +
    '<circle class="mark" cx="18.3" cy="16.4" r="1.2"/>' +
    '<path class="line" d="M12.2 22.6l1.6.4M22.6 14.6c2.6 1.8 4.4 4.8 5 8.6"/>' +
    '</g>';
}

const shapes = {
  p: plinth +
    '<path class="body" d="M15 35.5c0-5 3.2-8.4 5.6-10.6h3.8c2.4 2.2 5.6 5.6 5.6 10.6z"/>' +
    '<rect class="body" x="17" y="21.8" width="11" height="3.4" rx="1.4"/>' +
    '<circle class="body" cx="22.5" cy="15.8" r="5.4"/>',
  n: plinth + horse(),
  b: plinth +
    '<path class="body" d="M16 35.5c.6-3.8 2.6-6.4 4.2-8h4.6c1.6 1.6 3.6 4.2 4.2 8z"/>' +
    '<rect class="body" x="17.5" y="24.6" width="10" height="3" rx="1.3"/>' +
    '<path class="body" d="M22.5 9.6c-4.6 3.2-7.4 7.4-6.4 11.4.6 2.4 2.8 3.6 6.4 3.6s5.8-1.2 6.4-3.6c1-4-1.8-8.2-6.4-11.4z"/>' +
    '<circle class="body" cx="22.5" cy="7.8" r="2.1"/>' +
    '<path class="line" d="M24.6 14.2l-4.4 4.6"/>',
  r: plinth +
    '<path class="body" d="M14.5 35.5l1.6-4.2V17.6h12.8v13.7l1.6 4.2z"/>' +
    '<path class="body" d="M12.5 17.6V9.5h4v2.8h4V9.5h4v2.8h4V9.5h4v8.1z"/>' +
    '<path class="line" d="M16.1 20.5h12.8M16.1 29h12.8"/>',
  q: plinth +
    '<path class="body" d="M12 33.5l-2.6-17.2 6.4 9.6 1.8-12.6 4.9 11.8 4.9-11.8 1.8 12.6 6.4-9.6-2.6 17.2z"/>' +
    '<circle class="body" cx="9.4" cy="14.6" r="2"/><circle class="body" cx="17.6" cy="11.6" r="2"/>' +
    '<circle class="body" cx="22.5" cy="10.4" r="2"/><circle class="body" cx="27.4" cy="11.6" r="2"/>' +
    '<circle class="body" cx="35.6" cy="14.6" r="2"/>' +
    '<path class="body" d="M12 33.5h21l-.4 2h-20.2z"/>' +
    '<path class="line" d="M12.8 30h19.4"/>',
  k: plinth +
    '<path class="body" d="M12.2 34.5c-3-5.2-3.4-11.6 1.2-13.4 3.4-1.3 6.6.6 9.1 4.2 2.5-3.6 5.7-5.5 9.1-4.2 4.6 1.8 4.2 8.2 1.2 13.4z"/>' +
    '<path class="body" d="M22.5 25.3c-1.8-3.8-2.8-6.6-2.8-8.4 0-1.8 1.2-3 2.8-3s2.8 1.2 2.8 3c0 1.8-1 4.6-2.8 8.4z"/>' +
    '<path class="body" d="M21.3 4.6h2.4v2.9h2.9v2.4h-2.9v3.8h-2.4V9.9h-2.9V7.5h2.9z"/>' +
    '<path class="line" d="M13.2 30.8c6.4-2 12.2-2 18.6 0"/>',
  a: plinth +
    // The mitre behind, on the right, with its slit; the horse in front.
    '<path class="body" d="M28.5 6.8c-4.2 3-6.6 7-5.8 10.8.6 2.6 2.6 4 5.8 4s5.2-1.4 5.8-4c.8-3.8-1.6-7.8-5.8-10.8z"/>' +
    '<circle class="body" cx="28.5" cy="5.2" r="1.9"/>' +
    '<path class="line" d="M30.6 11l-3.8 4.2"/>' +
    '<path class="body" d="M24.6 21.6h7.8l2.6 13.9h-9z"/>' +
    horse(-3, 0.88),
  c: plinth +
    // The tower behind, on the right, with its battlements; the horse in front.
    '<path class="body" d="M22.5 35.5V16.2h11.6v19.3z"/>' +
    '<path class="body" d="M21 16.2V8.6h3.4v2.6h3.3V8.6h3.3v2.6h3.3V8.6h2.4v7.6z"/>' +
    '<path class="line" d="M24.6 23.4h9.5M24.6 30h9.5"/>' +
    horse(-3.5, 0.88),
};

const colours = {
  w: {body: '#fbf8f0', edge: '#1c1c1c', mark: '#1c1c1c', line: '#1c1c1c'},
  b: {body: '#2a2622', edge: '#000000', mark: '#f2eee6', line: '#f2eee6'},
};

// The SVG text of one piece. kind: p n b r a c q k; colour: w or b.
export function pieceSvg(kind, colour) {
  const c = colours[colour];
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 45 45" width="45" height="45">\n' +
    `<style>.body{fill:${c.body};stroke:${c.edge};stroke-width:1.5;stroke-linejoin:round}` +
    `.line{fill:none;stroke:${c.line};stroke-width:1.5;stroke-linecap:round}.mark{fill:${c.mark}}</style>\n` +
    `${shapes[kind]}\n</svg>\n`;
}

export const kinds = Object.keys(shapes);

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: node draw.mjs OUTDIR');
    process.exit(2);
  }
  mkdirSync(out, {recursive: true});
  for (const colour of ['w', 'b'])
    for (const kind of kinds) writeFileSync(join(out, `${colour}${kind.toUpperCase()}.svg`), pieceSvg(kind, colour));
}
