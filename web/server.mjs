// A small static file server for the built site: the right types for the
// page's files (application/wasm for the engines, so that browsers compile
// them while they stream), no caching, nothing outside the site's folder,
// symbolic links included: a file is served only when its real path is in
// the folder's real path.
//
//   node server.mjs DIR [PORT] [HOST]     (port 8080, host 127.0.0.1 by default)
//
// ORVANE_ISOLATE=1 adds the cross-origin isolation headers that a threaded
// WebAssembly build would need; the default build runs without them.
import {createReadStream} from 'node:fs';
import {realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.map': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.pgn': 'application/x-chess-pgn',
  '.webmanifest': 'application/manifest+json',
};

// The file under root that a request path names, or null when it would
// leave root.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://site').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(join(root, path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// The real path of file when it lies inside realRoot (a real path), else null.
async function realFileWithin(realRoot, file) {
  const real = await realpath(file).catch(() => null);
  return real && real.startsWith(realRoot + sep) ? real : null;
}

// Starts serving dir; resolves to the running http.Server once it listens.
// port 0 picks a free port (server.address().port tells which). Rejects when
// dir is no folder, or when the port cannot be listened on.
export async function serve(dir, {port = 8080, host = '127.0.0.1', isolate = false} = {}) {
  const root = resolve(dir);
  const rootInfo = await stat(root).catch(() => null);
  if (!rootInfo || !rootInfo.isDirectory()) throw new Error(`no site folder at ${root}`);
  const realRoot = await realpath(root);
  const server = createServer(async (request, response) => {
    const headers = {'Cache-Control': 'no-cache'};
    if (isolate) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {...headers, Allow: 'GET, HEAD'}).end();
      return;
    }
    const named = fileFor(root, request.url);
    const file = named && (await realFileWithin(realRoot, named));
    const info = file && (await stat(file).catch(() => null));
    if (!info || !info.isFile()) {
      response.writeHead(404, {...headers, 'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
      return;
    }
    response.writeHead(200, {
      ...headers,
      'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': info.size,
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    try {
      server.listen(port, host, () => done(server));
    } catch (error) {
      fail(error);  // a port out of range is refused before any listening
    }
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node server.mjs DIR [PORT] [HOST]');
    process.exit(2);
  }
  if (!/^\d{1,5}$/.test(port) || Number(port) > 65535) {
    console.error(`server.mjs: ${port} is no port (0 to 65535)`);
    process.exit(2);
  }
  let server;
  try {
    server = await serve(dir, {port: Number(port), host, isolate: process.env.ORVANE_ISOLATE === '1'});
  } catch (error) {
    const why = error.code === 'EADDRINUSE' ? 'the port is busy' : error.code || error.message;
    console.error(`server.mjs: cannot serve ${resolve(dir)} on ${host}:${port}: ${why}`);
    process.exit(2);
  }
  const {port: bound} = server.address();
  console.log(`Serving ${resolve(dir)} on http://${host === '127.0.0.1' ? 'localhost' : host}:${bound}/ (Ctrl+C stops)`);
}
