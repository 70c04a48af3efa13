// Serves the browser build's site on this machine only (127.0.0.1), for playing it and
// for its tests: plain files of the folders given, the first folder that has a file
// winning; nothing outside them, no listings, GET and HEAD only. A file's gzip copy beside
// it (NAME.gz, as ./dev.sh web writes them) is sent instead to a browser that takes gzip.
// Every answer is to be revalidated (Cache-Control: no-cache, with an ETag), since the
// site's names stay the same from one build to the next; the service worker keeps the
// site between visits.
//
//   node tools/serve_site.mjs PORT FOLDER...     (PORT 0 takes a free port)
//
// As a module: serveSite(folders, port) resolves to the running server.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.doc': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.gz': 'application/gzip',
};

// The gzip copy of a file to send instead, or null.
async function gzipCopy(file, request) {
  if (!/\bgzip\b/.test(request.headers['accept-encoding'] || '')) return null;
  try {
    return (await fs.stat(file + '.gz')).isFile() ? file + '.gz' : null;
  } catch {
    return null;
  }
}

// The file a request's path names inside one of the folders, or null.
async function fileFor(folders, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  if (name.includes('\0')) return null;
  for (const folder of folders) {
    const file = path.resolve(folder, '.' + path.posix.normalize('/' + name));
    if (!file.startsWith(path.resolve(folder) + path.sep)) continue;
    try {
      if ((await fs.stat(file)).isFile()) return file;
    } catch {
      // not in this folder
    }
  }
  return null;
}

export function serveSite(folders, port = 0) {
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = await fileFor(folders, request.url || '/');
    if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const type = types[path.extname(file).toLowerCase()] || 'application/octet-stream';
    const compressed = await gzipCopy(file, request);
    const sent = compressed || file;
    const stat = await fs.stat(sent);
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${compressed ? '-gz' : ''}"`;
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: tag,
      Vary: 'Accept-Encoding' };
    if (compressed) headers['Content-Encoding'] = 'gzip';
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = String(stat.size);
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(sent).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [port, ...folders] = process.argv.slice(2);
  if (!/^\d+$/.test(port || '') || folders.length === 0) {
    console.error('usage: node tools/serve_site.mjs PORT FOLDER...');
    process.exit(64);
  }
  const server = await serveSite(folders, Number(port));
  console.log(`serving ${folders.join(', ')} at http://127.0.0.1:${server.address().port}/`);
}
