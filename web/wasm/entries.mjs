// Writes the entries of one engine from the emscripten runtime (CORE, which
// defines the factory OrvaneModule) and the serving glue (serve.js):
//   NAME.js   a classic Worker script, loading NAME.wasm from beside it;
//   NAME.mjs  an ES module exporting the factory and the glue, for the module
//             Worker and Node entries and for bundlers.
// Usage: node entries.mjs CORE SERVE OUTDIR NAME
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [core, serve, outdir, name] = process.argv.slice(2);
const runtime = readFileSync(core, 'utf8');
const glue = readFileSync(serve, 'utf8');

// The runtime ends by exporting the factory for CommonJS and AMD; an ES module
// exports it itself, and bundlers warn about a CommonJS "module" in one.
const tail = /\nif \(typeof exports === 'object' && typeof module === 'object'\)[\s\S]*$/;
if (!tail.test(runtime)) throw new Error(`${core}: the runtime's CommonJS export was not found`);
const factory = runtime.replace(tail, '\n');

const header = `// Orvane ${name}, WebAssembly edition. GPL-3.0-or-later.\n`;
writeFileSync(
  join(outdir, `${name}.js`),
  `${header}${factory}\n${glue}\norvaneServeWorker(OrvaneModule, new URL('${name}.wasm', self.location.href));\n`,
);
writeFileSync(
  join(outdir, `${name}.mjs`),
  `${header}${factory}\n${glue}\n` +
    'export {OrvaneModule as default, orvaneServe as serve, orvaneServeWorker as serveWorker};\n',
);
