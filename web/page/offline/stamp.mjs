// Writes the built site's file list and a version drawn from their contents
// into DIR/sw.js, so that the service worker caches exactly this build and a
// new build replaces it. Run with node after the site is complete:
// node stamp.mjs DIR.
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {join, relative, sep} from 'node:path';

const dir = process.argv[2];
const SKIP = new Set(['sw.js', '.built']);

function walk(folder) {
  return readdirSync(folder).sort().flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return walk(path);
    return SKIP.has(relative(dir, path)) ? [] : [path];
  });
}

const files = walk(dir);
const hash = createHash('sha256');
for (const file of files) hash.update(relative(dir, file)).update(readFileSync(file));
const urls = files.map((file) => relative(dir, file).split(sep).join('/')).map((path) => (path === 'index.html' ? './' : path));
const site = {version: hash.digest('hex').slice(0, 12), files: urls};
const worker = join(dir, 'sw.js');
const text = readFileSync(worker, 'utf8');
const stamped = text.replace(/^const SITE = .*;$/m, `const SITE = ${JSON.stringify(site)};`);
if (stamped === text) throw new Error(`no SITE line to stamp in ${worker}`);
writeFileSync(worker, stamped);
