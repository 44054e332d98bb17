// End-to-end tests of big shows in the web player, in headless Chromium: a one-file page of
// a show over 600 MB, a site (slideshow-pack export-site) of a 1 GB show served with and
// without Range requests, a 1 GB file opened in the player-only page, and the messages for
// files that are not playable. The shows are one picture repeated, written straight into
// the work folder and removed at the end. Each check prints "ok" or "not ok"; the exit
// status is 1 on any failure. With --measure the time to the first slide and the peak
// renderer memory of each case are printed, for the sizes given by --sizes (MB, comma-separated).
//
// node web_big_show_test.mjs --work DIR --pack SLIDESHOW_PACK --web-player SLIDESHOW_WEB_JS
//                            --chromium CHROMIUM [--measure 1 --sizes 100,1024]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

import {check, finish, run, testOptions} from './test_harness.mjs';

const {options, work, file} = testOptions(['work', 'pack', 'web-player', 'chromium']);

const MB = 1024 * 1024;

// --- Shows: one noisy picture of about 1 MB, repeated, each slide with its caption ---------
run('convert', ['-size', '640x480', 'xc:', '+noise', 'Random', '-quality', '98', file('noise.jpg')]);
const picture = fs.readFileSync(file('noise.jpg'));

function writeShow(name, megabytes) {
  const perSlide = picture.length + 64;
  const count = Math.max(1, Math.round(megabytes * MB / perSlide));
  const records = [];
  for (let i = 0; i < count; ++i) {
    const nameBytes = Buffer.from(`slide${i}.jpg\0`), caption = Buffer.from(`slide ${i}\0`);
    records.push([nameBytes, caption]);
  }
  const recordSize = ([n, c]) => 16 + n.length + c.length + picture.length;
  let total = 108 + 16 * count;
  const offsets = records.map((record) => { const at = total; total += recordSize(record); return at; });
  const word = (value) => { const b = Buffer.alloc(4); b.writeUInt32LE(value); return b; };
  const header = Buffer.alloc(108);
  [total, count, 640, 480, 10, 0xffffff, 1].forEach((v, i) => header.writeUInt32LE(v, 4 * i));
  header.write('Big show', 28, 'latin1');
  const out = fs.openSync(file(name), 'w');
  fs.writeSync(out, header);
  const table = Buffer.alloc(16 * count);
  records.forEach((record, i) => {
    table.writeUInt32LE(i, 16 * i);
    table.writeUInt32LE(recordSize(record), 16 * i + 4);
    table.writeUInt32LE(offsets[i], 16 * i + 8);
  });
  fs.writeSync(out, table);
  for (const [n, c] of records) {
    fs.writeSync(out, Buffer.concat([word(n.length), n, word(c.length), c, word(picture.length)]));
    fs.writeSync(out, picture);
    fs.writeSync(out, word(0));
  }
  fs.closeSync(out);
  return {bytes: total, count};
}

// --- Servers: one that honours Range requests and one that ignores them, counting bytes ----
function serve(folder, ranges) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const target = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!target.startsWith(folder) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const size = fs.statSync(target).size;
    const type = target.endsWith('.html') ? 'text/html' : target.endsWith('.js') ? 'text/javascript'
                                                                               : 'application/octet-stream';
    const match = ranges && /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
    let start = 0, end = size - 1;
    if (match) {
      start = Number(match[1]);
      end = match[2] ? Math.min(Number(match[2]), size - 1) : size - 1;
      response.writeHead(206, {'Content-Type': type, 'Content-Length': end - start + 1,
                               'Content-Range': `bytes ${start}-${end}/${size}`, 'Accept-Ranges': 'bytes'});
    } else {
      response.writeHead(200, {'Content-Type': type, 'Content-Length': size});
    }
    // Without ranges, the package comes in two parts: the first megabyte, and the rest once
    // the test opens the gate.
    const gated = !match && target.endsWith('.show') ? Math.min(size, MB) : 0;
    const send = (from, to) => {
      const stream = fs.createReadStream(target, {start: from, end: to});
      stream.on('data', (chunk) => { server.sent += chunk.length; });
      return stream;
    };
    if (!gated) {
      send(start, end).pipe(response);
      return;
    }
    send(0, gated - 1).on('end', () => {
      server.gate.then(() => send(gated, end).pipe(response));
    }).pipe(response, {end: false});
  });
  server.sent = 0;
  server.gate = new Promise((resolve) => { server.open = resolve; });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- The browser: a fresh one for each case, so that its renderer's peak is the case's ------
function rendererPeak(profile) {
  let peak = 0;
  for (const pid of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      if (!command.includes('--type=renderer') || !command.includes(profile)) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'latin1');
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(status)[1]) * 1024);
    } catch (error) {
      // The process ended meanwhile.
    }
  }
  return peak;
}

async function withBrowser(action) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: options.chromium, headless: true, args,
                                          defaultViewport: {width: 800, height: 600}, pipe: true,
                                          protocolTimeout: 600000});
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    return await action(page, () => rendererPeak(profile), errors);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The first slide is on screen: its caption, and its picture drawn.
async function firstSlide(page, timeout = 120000) {
  await page.waitForFunction(() => {
    const caption = document.getElementById('ss-control-6');
    const canvas = document.querySelector('#ss-control-1 canvas');
    return caption && caption.textContent === 'slide 0' && canvas && canvas.width > 0;
  }, {timeout, polling: 50});
}

async function message(page) {
  await page.waitForSelector('#ss-message[open]', {timeout: 20000});
  return page.$eval('#ss-message', (e) => e.textContent);
}

// Starts loading the page without waiting for it: the first slide comes before the load ends.
function navigate(page, url) {
  page.goto(url, {timeout: 0}).catch(() => {});
}

const figures = [];
async function timed(what, size, page, peak, load) {
  const started = Date.now();
  await load();
  await firstSlide(page);
  const seconds = (Date.now() - started) / 1000;
  const memory = peak();
  figures.push(`${what}, ${Math.round(size / MB)} MB: first slide after ${seconds.toFixed(1)} s, ` +
               `peak renderer memory ${Math.round(memory / MB)} MB`);
  return {seconds, memory};
}

async function onePage(size) {
  const show = file('one.show');
  const {bytes, count} = writeShow('one.show', size);
  run(options.pack, ['export-html', '-o', file('one.html'), '--web-player', options['web-player'], show]);
  fs.rmSync(show);
  try {
    return await withBrowser(async (page, peak, errors) => {
      const result = await timed('one-file page', bytes, page, peak,
                                 () => navigate(page, pathToFileURL(file('one.html')).href));
      // The last slide, whose piece is the page's last, once the whole page is in.
      await page.waitForFunction(() => document.readyState === 'complete', {timeout: 600000, polling: 200});
      result.loadedMemory = peak();
      figures.push(`one-file page, ${Math.round(bytes / MB)} MB: the whole page read, peak renderer ` +
                   `memory ${Math.round(result.loadedMemory / MB)} MB`);
      await page.click('#ss-control-2');  // stops the show (the click also lets sound play)
      await page.keyboard.press('End');
      await page.waitForFunction((wanted) => document.getElementById('ss-control-6').textContent === wanted,
                                 {timeout: 60000}, `slide ${count - 1}`).catch(() => {});
      result.last = await page.$eval('#ss-control-6', (e) => e.textContent);
      result.count = count;
      result.errors = errors;
      return result;
    });
  } finally {
    fs.rmSync(file('one.html'), {force: true});
  }
}

async function site(size, ranges) {
  const folder = file('site');
  fs.rmSync(folder, {recursive: true, force: true});
  const {bytes} = writeShow('site.show', size);
  run(options.pack, ['export-site', '-o', folder, '--web-player', options['web-player'], file('site.show')]);
  fs.rmSync(file('site.show'));
  const server = await serve(folder, ranges);
  const seen = {};
  try {
    return await withBrowser(async (page, peak, errors) => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      const result = await timed(ranges ? 'site, ranges' : 'site, no ranges', bytes, page, peak,
                                 async () => {
        navigate(page, url);
        if (ranges) return;
        // While the whole file comes: the show's title and a bar.
        await page.waitForSelector('#ss-progress', {timeout: 20000});
        seen.progress = await page.$eval('#ss-progress', (e) => e.textContent);
        server.open();
      });
      const pageBytes = fs.statSync(path.join(folder, 'index.html')).size +
                        fs.statSync(path.join(folder, 'slideshow-web.js')).size;
      result.packageSent = server.sent - pageBytes;
      figures.push(`${ranges ? 'site, ranges' : 'site, no ranges'}, ${Math.round(bytes / MB)} MB: ` +
                   `${result.packageSent} bytes of the package sent`);
      result.size = bytes;
      result.progress = seen.progress;
      result.errors = errors;
      return result;
    });
  } finally {
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

async function pickedFile(size) {
  const {bytes} = writeShow('picked.show', size);
  run(options.pack, ['export-html', '-o', file('open.html'), '--web-player', options['web-player'], '--player-only']);
  try {
    return await withBrowser(async (page, peak, errors) => {
      await page.goto(pathToFileURL(file('open.html')).href);
      const input = await page.waitForSelector('#ss-file');
      const result = await timed('player-only page', bytes, page, peak, () => input.uploadFile(file('picked.show')));
      result.errors = errors;
      return result;
    });
  } finally {
    fs.rmSync(file('picked.show'), {force: true});
  }
}

try {
  if (options.measure) {
    for (const size of (options.sizes || '100,1024').split(',').map(Number)) {
      await onePage(size);
      await site(size, true);
      await site(size, false);
      await pickedFile(size);
    }
  } else {
    const one = await onePage(620);
    check('one-file page of a 620 MB show: the first slide, and the last once the page is in',
          one.last === `slide ${one.count - 1}`, one.last);
    check('one-file page: no script errors', one.errors.length === 0, one.errors.join(' | '));

    const ranged = await site(1024, true);
    check('site over ranges: the 1 GB show\'s first slide having fetched a small part of it',
          ranged.packageSent < 8 * MB, `${ranged.packageSent} bytes sent`);
    check('site over ranges: no script errors', ranged.errors.length === 0, ranged.errors.join(' | '));

    const whole = await site(40, false);
    check('site from a server without ranges: plays after reading the whole file',
          whole.packageSent >= whole.size, `${whole.packageSent} of ${whole.size} bytes sent`);
    check('site from a server without ranges: the title and a progress bar while it loads',
          /^Big show/.test(whole.progress || ''), whole.progress);

    // The site opened from its folder, where it may not fetch the package: it asks for it.
    writeShow('local.show', 5);
    run(options.pack, ['export-site', '-o', file('local'), '--web-player', options['web-player'], file('local.show')]);
    await withBrowser(async (page) => {
      await page.goto(pathToFileURL(file('local/index.html')).href);
      const input = await page.waitForSelector('#ss-file', {timeout: 20000});
      const note = await page.$eval('#ss-picker', (e) => e.textContent);
      check('site from file://: asks for its package by name', note.includes('choose local.show'), note);
      await input.uploadFile(file('local/local.show'));
      await firstSlide(page, 20000);
      check('site from file://: plays the chosen package', true);
    });
    fs.rmSync(file('local'), {recursive: true, force: true});

    const picked = await pickedFile(1024);
    check('player-only page: a 1 GB file opens with renderer memory under 400 MB',
          picked.memory < 400 * MB, `${Math.round(picked.memory / MB)} MB`);

    // Files that can't be played are named in the browser's words.
    fs.writeFileSync(file('empty.show'), '');
    fs.writeFileSync(file('text.show'), 'This is not a show package at all, only words.');
    writeShow('cut.show', 2);
    fs.truncateSync(file('cut.show'), fs.statSync(file('cut.show')).size - 100);
    await withBrowser(async (page) => {
      await page.goto(pathToFileURL(file('open.html')).href);
      for (const [name, wanted] of [['empty.show', 'empty.show is empty'],
                                    ['text.show', 'text.show is not a show package'],
                                    ['cut.show', 'cut.show is damaged: it holds']]) {
        const input = await page.waitForSelector('#ss-file');
        await input.uploadFile(file(name));
        const text = await message(page);
        check(`message for ${name}`, text.includes(wanted) && !text.includes('command line'), text);
        await page.click('#ss-message button');
      }
    });
  }
} catch (error) {
  check('the checks ran to the end', false, String(error && error.stack || error));
} finally {
  for (const line of figures) console.log(`# ${line}`);
  fs.rmSync(work, {recursive: true, force: true});
}

finish('big shows');
