// A small static server for the browser build: `node web/serve.mjs DIR [PORT]`
// serves DIR on http://127.0.0.1:PORT/ (8000 by default). The tests use
// serve() with their own extra folders.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.ogg': 'audio/ogg',
  '.opus': 'audio/ogg; codecs=opus', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves each URL prefix from its folder ({'/': dir, '/replays/': other}).
export function serve(folders, port = 8000) {
  const prefixes = Object.keys(folders).sort((a, b) => b.length - a.length);
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const prefix = prefixes.find((p) => url.startsWith(p));
    const root = path.resolve(folders[prefix]);
    let file = path.resolve(root, '.' + url.slice(prefix.length - 1));
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (url.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || '.';
  const port = Number(process.argv[3] || 8000);
  serve({ '/': dir }, port).then(
    (s) => console.log(`skyrend: serving ${dir} on http://127.0.0.1:${s.address().port}/ (Ctrl+C stops)`),
    (e) => { console.error(`skyrend: cannot serve on port ${port}: ${e.message}`); process.exit(1); });
}
