// What the Worker tests share: the built site on a local static server, Debian's
// chromium through puppeteer-core (never a downloaded browser), a page of that
// origin driving engine Workers, and the native programs to compare with.
//
// ORVANE_WEB_DIST names the built site (default web/dist), ORVANE_NATIVE_DIR
// the native Release build (default build/release).
import {spawn} from 'node:child_process';
import {readFileSync, statSync} from 'node:fs';
import http from 'node:http';
import {dirname, extname, join, normalize, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './support/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const DIST = resolve(process.env.ORVANE_WEB_DIST || join(root, 'web/dist'));
export const NATIVE = resolve(process.env.ORVANE_NATIVE_DIR || join(root, 'build/release'));
export const ENGINES = ['orvane', 'orvane-random'];
export const VARIANTS = ['chess', 'fischerandom', 'capablanca', 'caparandom', 'gothic'];

// Generous for a loaded two-core machine: a session never needs more than seconds.
export const TIMEOUT_MS = 180_000;

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm'};
// An empty page of the site's origin, from which the tests start Workers.
const DRIVER_PATH = '/__worker-driver__.html';

// Serves DIST on a free loopback port; resolves to {url, close}.
export async function startServer() {
  const server = http.createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path === DRIVER_PATH) {
      response.writeHead(200, {'Content-Type': 'text/html'}).end('<!doctype html><title>worker driver</title>');
      return;
    }
    const file = join(DIST, normalize(path).replace(/^(\.\.[/\\])+/, ''));
    try {
      const body = readFileSync(statSync(file).isDirectory() ? join(file, 'index.html') : file);
      response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream'}).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => {
      server.closeAllConnections();
      server.close(() => done());
    }),
  };
}

// Debian's chromium, as the page tests launch it.
export {launchBrowser};

// A page of the site's origin with helpers for Worker sessions.
export async function openDriver(browser, url) {
  const page = await browser.newPage();
  page.setDefaultTimeout(TIMEOUT_MS);
  await page.goto(url + DRIVER_PATH);
  await page.evaluate(() => {
    const isready = (line) => line.trim().split(/[ \t]+/).join(' ') === 'isready';
    // Posts each input (a text, or a rules query object) to a new Worker of
    // script, then "isready"; resolves to {lines, others}: the string messages
    // up to the readyok of that last line, and the object messages.
    window.session = (script, inputs) => new Promise((done, fail) => {
      const worker = new Worker(script);
      const texts = inputs.filter((input) => typeof input === 'string');
      let waiting = 1 + texts.flatMap((text) => text.split(/\r\n|\r|\n/)).filter(isready).length;
      const lines = [];
      const others = [];
      worker.onerror = (event) => fail(new Error(`worker error: ${event.message}`));
      worker.onmessage = (event) => {
        if (typeof event.data !== 'string') {
          others.push(event.data);
        } else if (event.data === 'readyok' && --waiting === 0) {
          worker.terminate();
          done({lines, others});
        } else {
          lines.push(event.data);
        }
      };
      for (const input of inputs) worker.postMessage(input);
      worker.postMessage('isready');
    });
    // One long-lived Worker per script for rules queries and timed runs.
    const workers = {};
    window.worker = (script) => {
      if (!workers[script]) workers[script] = new Worker(script);
      return workers[script];
    };
    let nextId = 0;
    window.legal = (script, query) => new Promise((done) => {
      const worker = window.worker(script);
      const id = query.id ?? `driver-${++nextId}`;
      const listener = (event) => {
        if (typeof event.data !== 'object' || event.data.id !== id) return;
        worker.removeEventListener('message', listener);
        done(event.data);
      };
      worker.addEventListener('message', listener);
      worker.postMessage({type: 'legal', ...query, id});
    });
  });
  return page;
}

// The native program's standard output for the given lines (then end of input).
export function nativeTranscript(program, lines) {
  // The native loop reads on while it thinks: a go sent behind a think waits
  // in its queue, and the end of input drops a queued go. So the input stays
  // open until every go has answered, as a GUI's would.
  const goes = lines.filter((line) => /^\s*go(\s|$)/.test(line)).length;
  return new Promise((done, fail) => {
    const child = spawn(join(NATIVE, program), [], {stdio: ['pipe', 'pipe', 'inherit']});
    let out = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), TIMEOUT_MS);
    const answered = () => out.split('\n').filter((line) => line.startsWith('bestmove ')).length;
    const endInputOnceAnswered = () => {
      if (!child.stdin.writableEnded && answered() >= goes) child.stdin.end();
    };
    child.stdout.on('data', (chunk) => {
      out += chunk;
      endInputOnceAnswered();
    });
    child.on('error', fail);
    child.on('close', () => {
      clearTimeout(timer);
      const lines = out.split('\n');
      lines.pop();
      done(lines);
    });
    child.stdin.write(lines.map((line) => line + '\n').join(''));
    endInputOnceAnswered();
  });
}

// The legal moves after fen and moves from the native orvane-perft (depth 1, divide).
export function nativeLegalMoves(variant, fen, moves) {
  return new Promise((done, fail) => {
    const child = spawn(join(NATIVE, 'tools', 'orvane-perft'), ['--batch'], {stdio: ['pipe', 'pipe', 'inherit']});
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.on('error', fail);
    child.on('close', () => {
      const lines = out.split('\n').filter((line) => line !== '');
      if (lines.some((line) => line.startsWith('Error'))) return done(null);
      done(lines.filter((line) => !line.startsWith('Nodes')).map((line) => line.split(':')[0].trim()));
    });
    child.stdin.end(`${variant};1;${fen};${moves.join(' ')}\n`);
  });
}
