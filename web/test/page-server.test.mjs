// The site's static server: the types browsers need (application/wasm for
// streaming compilation, JavaScript for the modules and Workers), the index
// page for a folder, and nothing outside the site's folder.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';

import {serve} from '../server.mjs';
import {startServer} from './support/server.mjs';

const serverScript = join(dirname(fileURLToPath(import.meta.url)), '..', 'server.mjs');

// A raw request, so that paths with ".." reach the server unchanged.
function get(url, path, method = 'GET') {
  return new Promise((done, fail) => {
    const req = request(new URL(url), {path, method}, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({status: response.statusCode, type: response.headers['content-type'], body}));
    });
    req.on('error', fail);
    req.end();
  });
}

test('types, index page, and no way out of the site folder', async () => {
  const root = mkdtempSync(join(tmpdir(), 'orvane-site-'));
  const site = join(root, 'site');
  mkdirSync(join(site, 'pieces'), {recursive: true});
  writeFileSync(join(site, 'index.html'), '<p>page</p>');
  writeFileSync(join(site, 'orvane.wasm'), '\0asm');
  writeFileSync(join(site, 'orvane.js'), '// worker');
  writeFileSync(join(site, 'pieces', 'wA.svg'), '<svg/>');
  writeFileSync(join(root, 'secret.txt'), 'secret');
  // Links inside the folder: to a file of the site, and out of it.
  symlinkSync(join(site, 'orvane.js'), join(site, 'alias.js'));
  symlinkSync(join(root, 'secret.txt'), join(site, 'leak.txt'));
  symlinkSync(root, join(site, 'up'));
  const server = await startServer(site);
  try {
    const cases = [
      ['/', 200, /^text\/html/],
      ['/orvane.wasm', 200, /^application\/wasm$/],
      ['/orvane.js', 200, /^text\/javascript/],
      ['/pieces/wA.svg?x=1', 200, /^image\/svg\+xml$/],
      ['/missing.js', 404, /^text\/plain/],
      ['/../secret.txt', 404, /^text\/plain/],
      ['/%2e%2e/secret.txt', 404, /^text\/plain/],
      ['/pieces/..%2f..%2fsecret.txt', 404, /^text\/plain/],
      ['/%E0%A4%A', 404, /^text\/plain/],
      ['/alias.js', 200, /^text\/javascript/],
      ['/leak.txt', 404, /^text\/plain/],
      ['/up/secret.txt', 404, /^text\/plain/],
    ];
    for (const [path, status, type] of cases) {
      const reply = await get(server.url, path);
      assert.equal(reply.status, status, path);
      assert.match(reply.type, type, path);
      assert.doesNotMatch(reply.body, /secret/, path);
    }
    assert.equal((await get(server.url, '/', 'POST')).status, 405);
  } finally {
    await server.close();
    rmSync(root, {recursive: true, force: true});
  }
});

// What cannot be served ends the command line at once: one line on standard
// error and status 2, no stack trace.
test('a missing folder, a bad port or a busy one: a message and status 2', async () => {
  const root = mkdtempSync(join(tmpdir(), 'orvane-site-'));
  const busy = await startServer(root);
  try {
    await assert.rejects(serve(join(root, 'missing'), {port: 0}), /no site folder/);
    const cases = [
      [[join(root, 'missing'), '0'], /no site folder/],
      [[root, 'http'], /no port/],
      [[root, '70000'], /no port/],
      [[root, new URL(busy.url).port], /busy/],
    ];
    for (const [args, message] of cases) {
      const run = spawnSync(process.execPath, [serverScript, ...args], {encoding: 'utf8', timeout: 30000});
      assert.equal(run.status, 2, args.join(' '));
      assert.match(run.stderr, message, args.join(' '));
      assert.equal(run.stderr.trim().split('\n').length, 1, run.stderr);
    }
  } finally {
    await busy.close();
    rmSync(root, {recursive: true, force: true});
  }
});
