// Measures the web player (not a test: run by hand from the build tree's tests/e2e-web,
// after the tests' npm ci):
//  - the compiled player's size, raw and gzipped;
//  - the time from opening a page that carries a show of about 50 MB to its first slide on
//    screen, in headless Chromium;
//  - the CPU the browser's processes use while a clip plays;
//  - with --idle 1 instead: the CPU of a page before its first click and after its only
//    clip has ended (nothing plays then).
//
// node web_player_measure.mjs --work DIR --pack SLIDESHOW_PACK --web-player SLIDESHOW_WEB_JS
//                             --chromium CHROMIUM [--megabytes 50] [--no-worklet 1]
//                             [--idle 1]

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const options = {megabytes: '50'};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
const work = path.resolve(options.work);
fs.mkdirSync(work, {recursive: true});
const file = (name) => path.join(work, name);
const run = (program, args) => execFileSync(program, args, {stdio: ['ignore', 'pipe', 'pipe']});

const player = fs.readFileSync(options['web-player']);
console.log(`player: ${player.length} bytes, ${zlib.gzipSync(player, {level: 9}).length} bytes gzipped`);

// A show of noisy pictures (they hardly compress) up to the size asked for, and a clip of
// 20 seconds on its first slide.
const big = file('big');
if (!options.idle && !fs.existsSync(file('big.show'))) {
  fs.mkdirSync(big, {recursive: true});
  run('convert', ['-size', '1600x1200', 'xc:gray', '+noise', 'Random', '-quality', '92', file('noise.jpg')]);
  const pictureBytes = fs.statSync(file('noise.jpg')).size;
  const count = Math.ceil(options.megabytes * 1e6 / pictureBytes);
  for (let i = 0; i < count; ++i) fs.copyFileSync(file('noise.jpg'), path.join(big, `s${String(i).padStart(3, '0')}.jpg`));
  const rate = 44100, frames = 20 * rate, pcm = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; ++i) {
    pcm.writeInt16LE(Math.round(8000 * Math.sin(2 * Math.PI * 440 * i / rate)), 4 * i);
    pcm.writeInt16LE(Math.round(8000 * Math.sin(2 * Math.PI * 550 * i / rate)), 4 * i + 2);
  }
  fs.writeFileSync(file('tone.raw'), pcm);
  run('lame', ['--quiet', '-r', '-s', '44.1', '--bitwidth', '16', '-b', '192', file('tone.raw'), path.join(big, 's000.mp3')]);
  // Kept as they are: create would fit them to the slide area.
  run(options.pack, ['create', '-o', file('big.show'), '--title', 'Big show', '--size', '800x600',
                     '--delay', '30', '--keep-pictures', '--quiet', big]);
}
if (!options.idle) {
  run(options.pack, ['export-html', '-o', file('big.html'), '--web-player', options['web-player'], file('big.show')]);
  console.log(`page: ${(fs.statSync(file('big.html')).size / 1e6).toFixed(1)} MB`);
}

const profile = fs.mkdtempSync(path.join(work, 'profile-'));
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: options.chromium, headless: true, args,
                                        defaultViewport: {width: 1024, height: 768}, pipe: true});

// CPU seconds of the browser and all its child processes.
function cpuSeconds(root) {
  const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const children = (pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
    } catch (e) {
      return [];
    }
  };
  let total = 0;
  const visit = (pid) => {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / ticks;
    } catch (e) {
      return;
    }
    for (const child of children(pid)) visit(child);
  };
  visit(root);
  return total;
}

// CPU of the browser's processes over a few seconds, in % of a core.
async function cpuPercent(seconds) {
  const pid = browser.process().pid;
  const before = cpuSeconds(pid), from = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return 100 * (cpuSeconds(pid) - before) / ((Date.now() - from) / 1000);
}

if (options.idle) {
  // One slide with a clip of a second, and a delay long enough for the page to sit idle.
  const idle = file('idle');
  fs.mkdirSync(idle, {recursive: true});
  run('convert', ['-size', '800x600', 'gradient:navy-gold', file('idle/a.jpg')]);
  const rate = 44100, frames = rate, pcm = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; ++i) pcm.writeInt32LE(Math.round(8000 * Math.sin(i / 10)), 4 * i);
  fs.writeFileSync(file('idle.raw'), pcm);
  run('lame', ['--quiet', '-r', '-s', '44.1', '--bitwidth', '16', file('idle.raw'), file('idle/a.mp3')]);
  run(options.pack, ['create', '-o', file('idle.show'), '--size', '800x600', '--delay', '60',
                     '--quiet', idle]);
  run(options.pack, ['export-html', '-o', file('idle.html'), '--web-player', options['web-player'],
                     file('idle.show')]);
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(file('idle.html')).href);
    await page.waitForSelector('#ss-overlay');
    await new Promise((resolve) => setTimeout(resolve, 2000));  // the page has settled
    console.log(`idle before the first click: ${(await cpuPercent(10)).toFixed(1)} % of a core`);
    await page.click('#ss-overlay');
    await page.waitForFunction(() => Object.keys(SS.devices).length === 0 &&
                               Date.now() - window.performance.timing.navigationStart > 3000,
                               {timeout: 30000});
    const states = await page.evaluate(() => Object.values(SS.contexts).map((e) => e.context.state));
    console.log(`idle after the clip (contexts ${states.join(', ')}): ` +
                `${(await cpuPercent(10)).toFixed(1)} % of a core`);
  } finally {
    await browser.close();
  }
  process.exit(0);
}

try {
  const times = [];
  for (let attempt = 0; attempt < 3; ++attempt) {
    const page = await browser.newPage();
    await page.setOfflineMode(true);
    // The ScriptProcessor in place of the AudioWorklet, to compare the two.
    if (options['no-worklet']) await page.evaluateOnNewDocument(() => { window.slideshowNoWorklet = true; });
    const started = Date.now();
    const navigation = page.goto(pathToFileURL(file('big.html')).href, {timeout: 60000});
    await page.waitForFunction(() => {
      const canvas = document.querySelector('#ss-control-1 canvas');
      return canvas && canvas.width > 0;
    }, {polling: 5, timeout: 30000});
    times.push(Date.now() - started);
    await navigation;
    if (attempt < 2) await page.close();
    else {
      // The clip of the first slide plays from the first click on.
      await page.click('#ss-overlay');
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const pid = browser.process().pid;
      const before = cpuSeconds(pid), from = Date.now();
      await new Promise((resolve) => setTimeout(resolve, 10000));
      const used = cpuSeconds(pid) - before, seconds = (Date.now() - from) / 1000;
      // The page's own state (the library's global SS): an open device on a running context.
      const playing = await page.evaluate(() => Object.keys(SS.devices).length > 0 &&
        Object.values(SS.contexts).some((entry) => entry.context.state === 'running'));
      console.log(`CPU while the clip plays: ${(100 * used / seconds).toFixed(1)} % of a core ` +
                  `(all of the browser's processes, ${seconds.toFixed(1)} s${playing ? ', the clip playing' : ', NO CLIP PLAYING'})`);
    }
  }
  console.log(`first slide after opening the page: ${times.join(' ms, ')} ms`);
} finally {
  await browser.close();
}
