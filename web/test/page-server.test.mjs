// The site's static server: the types browsers need (application/wasm for
// streaming compilation, JavaScript for the modules and Workers), the index
// page for a folder, and nothing outside the site's folder.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {startServer} from './support/server.mjs';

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
