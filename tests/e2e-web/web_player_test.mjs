// End-to-end tests of the web player: pages written by slideshow-pack export-html, opened
// from file:// in one headless Chromium with the network off. Each check prints "ok" or
// "not ok" with its name; the closing line counts them and the exit status is 1 on any failure.
//
// node web_player_test.mjs --work DIR --pack SLIDESHOW_PACK --mpadec MPADEC
//                          --web-player SLIDESHOW_WEB_JS --chromium CHROMIUM

import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

import {check, finish, results, run, testOptions} from './test_harness.mjs';

const {options, work, file} = testOptions(['work', 'pack', 'mpadec', 'pcm-check', 'web-player',
                                           'chromium', 'artwork']);

// --- Fixtures: pictures (ImageMagick), clips (lame from a generated tone), packages --------

const slideWidth = 400, slideHeight = 300;  // the show's size: its pictures are not scaled
run('convert', ['-size', `${slideWidth}x${slideHeight}`, 'gradient:navy-gold', '-quality', '90', file('a.jpg')]);
run('convert', ['-size', '200x150', 'xc:#20a040', '-fill', 'white', '-draw', 'circle 100,75 100,20',
                file('b.jpg')]);
run('convert', ['-size', `${slideWidth}x${slideHeight}`, 'plasma:', '-seed', '7', file('c.jpg')]);
fs.writeFileSync(file('a.txt'), 'First slide\n');
// Files chosen on the player-only page: one picture larger than create's slide area, fitted
// when the show is saved; the same files in a folder, for create to make the same package of.
fs.mkdirSync(file('chosen'));
run('convert', ['-size', '1200x900', 'plasma:', '-seed', '11', '-quality', '92',
                file('chosen/c.jpg')]);
fs.mkdirSync(file('other'));
fs.writeFileSync(file('other/a.TXT'), 'Another caption of a\n');
fs.writeFileSync(file('bad.jpg'), 'not a picture\n');
fs.writeFileSync(file('b.txt'), 'Second slide\n');
fs.writeFileSync(file('c.txt'), 'Third slide\n');

// A stereo tone of the given length as 16-bit PCM, and its MP3.
function makeClip(name, seconds) {
  const rate = 44100, frames = Math.round(seconds * rate);
  const pcm = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; ++i) {
    pcm.writeInt16LE(Math.round(8000 * Math.sin(2 * Math.PI * 440 * i / rate)), 4 * i);
    pcm.writeInt16LE(Math.round(6000 * Math.sin(2 * Math.PI * 660 * i / rate)), 4 * i + 2);
  }
  fs.writeFileSync(file(`${name}.raw`), pcm);
  run('lame', ['--quiet', '-r', '-s', '44.1', '--bitwidth', '16', '-m', 'j', '-b', '128',
               file(`${name}.raw`), file(`${name}.mp3`)]);
  // The PCM our decoder makes of it on the scalar path, the one the WebAssembly build has.
  return run(options.mpadec, ['--simd', 'scalar', file(`${name}.mp3`)]);
}

// Synchronised show: slide a carries a 2.5 s clip and waits for it; delay 1 s.
fs.mkdirSync(file('sync'));
for (const name of ['a', 'b', 'c']) {
  fs.copyFileSync(file(`${name}.jpg`), file(`sync/${name}.jpg`));
  fs.copyFileSync(file(`${name}.txt`), file(`sync/${name}.txt`));
}
const syncPcm = makeClip('sync/a', 2.5);
for (const name of ['a.jpg', 'b.jpg', 'b.txt', 'sync/a.mp3']) {
  fs.copyFileSync(file(name), file(`chosen/${path.basename(name)}`));
}
fs.rmSync(file('sync/a.raw'));
run(options.pack, ['create', '-o', file('sync.show'), '--title', 'Web <test> & show', '--size',
                   `${slideWidth}x${slideHeight}`, '--delay', '1', '--sync', file('sync')]);
// Free show: the same clip, but the slide moves on after its delay; the last caption is in
// Windows-1252, as packages made on Windows have them.
fs.mkdirSync(file('free'));
for (const name of fs.readdirSync(file('sync'))) fs.copyFileSync(file(`sync/${name}`), file(`free/${name}`));
const windowsCaption = 'Pr\u00fcfung \u20ac \u201cok\u201d';
fs.writeFileSync(file('free/c.txt'), Buffer.from([0x50, 0x72, 0xfc, 0x66, 0x75, 0x6e, 0x67, 0x20, 0x80,
                                                  0x20, 0x93, 0x6f, 0x6b, 0x94]));
run(options.pack, ['create', '-o', file('free.show'), '--title', 'Free sound', '--size',
                   `${slideWidth}x${slideHeight}`, '--delay', '1', '--no-sync', file('free')]);
fs.writeFileSync(file('refused.show'), Buffer.from('This is not a show package at all.'));
// A phone-sized test: an 800 x 600 show whose first caption is far too long for its line; the
// delay is long, so that only gestures move it.
fs.mkdirSync(file('phone'));
const longCaption = 'First slide, ' + 'with a caption that goes on and on about the view. '.repeat(12).trim();
for (const name of ['a', 'b', 'c']) {
  fs.copyFileSync(file(`${name}.jpg`), file(`phone/${name}.jpg`));
  fs.writeFileSync(file(`phone/${name}.txt`), name === 'a' ? longCaption : fs.readFileSync(file(`${name}.txt`)));
}
run(options.pack, ['create', '-o', file('phone.show'), '--title', 'Phone', '--size', '800x600',
                   '--delay', '30', file('phone')]);
// A new show of a red portrait and a blue landscape with a long cross-fade, and the same show
// without its settings block.
fs.mkdirSync(file('fade'));
run('convert', ['-size', '300x400', 'xc:red', file('fade/a.jpg')]);
run('convert', ['-size', '400x300', 'xc:blue', file('fade/b.jpg')]);
run(options.pack, ['create', '-o', file('fade.show'), '--size', '400x300', '--delay', '100',
                   '--transition', 'fade:3', file('fade')]);
run(options.pack, ['set', '-o', file('classic.show'), '--remove', file('fade.show')]);

const exportHtml = (args) => run(options.pack, ['export-html', '--web-player', options['web-player'], ...args]);
exportHtml(['-o', file('sync.html'), file('sync.show')]);
exportHtml(['-o', file('free.html'), file('free.show')]);
exportHtml(['-o', file('open.html'), '--player-only']);
exportHtml(['-o', file('phone.html'), file('phone.show')]);
exportHtml(['-o', file('fade.html'), file('fade.show')]);
exportHtml(['-o', file('classic.html'), file('classic.show')]);

// The page refers to nothing outside itself.
{
  const html = fs.readFileSync(file('sync.html'), 'utf8');
  check('page: the title is in the page, escaped', html.includes('<title>Web &lt;test&gt; &amp; show</title>'));
  check('page: no address of anything outside the file', !/(src|href)\s*=\s*["']?(https?:|\/\/)/i.test(html));
}
{
  let refused = false;
  try {
    exportHtml(['-o', file('bad.html'), file('refused.show')]);
  } catch (error) {
    refused = error.status === 1 && /slideshow-pack: /.test(error.stderr.toString());
  }
  check('export-html refuses a package that is not a show', refused && !fs.existsSync(file('bad.html')));
}

// The decoded first picture, by libjpeg's djpeg with the player's settings (fast integer
// DCT, no fancy upsampling).
function decodedPicture(jpeg) {
  const ppm = run('djpeg', ['-dct', 'fast', '-nosmooth', '-pnm', jpeg]);
  const header = ppm.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return {width: +header[1], height: +header[2], rgb: ppm.subarray(header[0].length)};
}

// --- The browser ----------------------------------------------------------------------

const profile = fs.mkdtempSync(path.join(work, 'profile-'));
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--user-data-dir=${profile}`, '--window-size=800,600'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: options.chromium, headless: true, args,
                                        defaultViewport: {width: 800, height: 600}, pipe: true});

// Opens a page offline, counting every request that leaves the file.
async function open(name, {noWorklet = false, viewport = null} = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await page.setOfflineMode(true);
  const outside = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith('file://') && !url.startsWith('data:') && !url.startsWith('blob:')) outside.push(url);
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.evaluateOnNewDocument((worklet) => {
    window.slideshowRecordPcm = true;
    if (!worklet) window.slideshowNoWorklet = true;
  }, !noWorklet);
  await page.goto(pathToFileURL(file(name)).href);
  return {page, outside, errors};
}

const caption = (page) => page.$eval('#ss-control-6', (element) => element.textContent);
const visible = (page, selector) => page.$eval(selector, (element) => getComputedStyle(element).display !== 'none');
async function waitForCaption(page, text, timeout = 8000) {
  await page.waitForFunction((wanted) => {
    const element = document.getElementById('ss-control-6');
    return element && element.textContent === wanted;
  }, {timeout}, text);
}
// Whether the function becomes true on the page within the time (false when it does not).
const becomes = (page, fn, arg, timeout = 5000) =>
  page.waitForFunction(fn, {timeout}, arg).then(() => true, () => false);
// Waits until the program has taken count more timer ticks (of 100 ms each) than it had: it
// has then handled every event that came before the last of them.
async function ticksPass(page, count) {
  const taken = () => page.evaluate(() => (window.slideshowTest ? window.slideshowTest.ticks : 0));
  const wanted = (await taken()) + count;
  await page.waitForFunction((n) => window.slideshowTest && window.slideshowTest.ticks >= n,
                             {timeout: 30000}, wanted);
}

// Saving from the page: downloads go to one folder; a save's file is there when the browser
// says that its download is complete.
const downloads = file('downloads');
fs.mkdirSync(downloads);
const downloadSession = await browser.target().createCDPSession();
await downloadSession.send('Browser.setDownloadBehavior',
                           {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
const downloadNames = new Map();
const downloadWaiters = new Map();
downloadSession.on('Browser.downloadWillBegin',
                   (event) => downloadNames.set(event.guid, event.suggestedFilename));
downloadSession.on('Browser.downloadProgress', (event) => {
  const waiter = downloadWaiters.get(downloadNames.get(event.guid));
  if (waiter && event.state === 'completed') waiter();
});
async function saveFrom(page, button, name) {
  fs.rmSync(path.join(downloads, name), {force: true});
  const done = new Promise((resolve, reject) => {
    downloadWaiters.set(name, resolve);
    setTimeout(() => reject(new Error(`no download of ${name}`)), 20000);
  });
  await page.click(button);
  await done;
  return path.join(downloads, name);
}
// Records every text the progress display shows from now on, in window.saveProgress.
async function recordSaveProgress(page) {
  await page.evaluate(() => {
    window.saveProgress = [];
    new MutationObserver(() => {
      const text = document.querySelector('#ss-progress .ss-progress-text');
      if (text && window.saveProgress.at(-1) !== text.textContent) {
        window.saveProgress.push(text.textContent);
      }
    }).observe(document.body, {subtree: true, childList: true, characterData: true});
  });
}

// The PCM the page's wave device was given for clip index, as a Buffer of 16-bit samples.
async function queuedPcm(page, index) {
  const base64 = await page.evaluate((i) => {
    const clip = window.slideshowTest && window.slideshowTest.clips[i];
    if (!clip) return null;
    let binary = '';
    for (const chunk of clip.chunks) {
      const bytes = new Uint8Array(chunk.buffer, chunk.byteOffset, chunk.byteLength);
      for (let k = 0; k < bytes.length; k += 0x8000) binary += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    }
    return btoa(binary);
  }, index);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}
const clipCount = (page) => page.evaluate(() => (window.slideshowTest ? window.slideshowTest.clips.length : 0));

// The queued PCM against mpadec's output for the clip on the same (scalar) path: every sample
// the same, and, by played-pcm-check, exactly the length the player's decoding chain makes.
function samePcm(name, queued, clip, expected) {
  if (!queued) return check(name, false, 'no clip was queued');
  let offByOne = 0, worse = 0;
  const samples = Math.min(queued.length, expected.length) >> 1;
  for (let i = 0; i < samples; ++i) {
    const difference = Math.abs(queued.readInt16LE(2 * i) - expected.readInt16LE(2 * i));
    if (difference === 1) ++offByOne;
    if (difference > 1) ++worse;
  }
  const recording = file(`queued-${results.passed + results.failed}.raw`);
  fs.writeFileSync(recording, queued);
  let chain = '';
  try {
    chain = run(options['pcm-check'], [clip, recording]).toString();
  } catch (error) {
    chain = 'played-pcm-check: ' + (error.stdout || '') + (error.stderr || '');
  }
  const lengthOk = /found at byte 0 /.test(chain) && chain.includes(`${queued.length} PCM bytes`);
  check(name, offByOne === 0 && worse === 0 && samples > 0 && lengthOk,
        `queued ${queued.length} bytes, mpadec ${expected.length}, ${offByOne} one step off, ` +
        `${worse} further off; ${chain.trim()}`);
  console.log(`# ${name}: queued ${queued.length} bytes, mpadec ${expected.length}, ` +
              `${offByOne} samples one step off`);
}

try {
  // --- The synchronised show: title, first slide, sound, countdown, buttons, dialog, keys --
  {
    const {page, outside, errors} = await open('sync.html');
    await page.waitForSelector('#ss-control-1 canvas');
    await waitForCaption(page, 'First slide');
    check('title', (await page.title()) === 'Web <test> & show', await page.title());
    check('the click-to-start overlay is shown', await page.$('#ss-overlay') !== null);
    check('the page says its language', (await page.$eval('html', (e) => e.lang)) === 'en');
    check('the caption is a polite live region',
          (await page.$eval('#ss-control-6', (e) => e.getAttribute('aria-live'))) === 'polite');

    const expected = decodedPicture(file('a.jpg'));
    const shown = await page.$eval('#ss-control-1 canvas', (canvas) => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return {width: canvas.width, height: canvas.height, rgba: Array.from(data)};
    });
    let worst = shown.width === expected.width && shown.height === expected.height ? 0 : 255;
    if (worst === 0) {
      for (let i = 0, k = 0; k < expected.rgb.length; i += 4, k += 3) {
        for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(shown.rgba[i + c] - expected.rgb[k + c]));
      }
    }
    check('slide 0 shows the decoded picture', worst === 0,
          `${shown.width}x${shown.height}, largest difference ${worst}`);

    // The buttons show the artwork: the play/stop button the "playing" bitmap (107).
    const art = run('convert', [path.join(options.artwork, 'bitmap107.bmp'), '-depth', '8', 'rgb:-']);
    const button = await page.$eval('#ss-control-2 canvas', (canvas) => ({
      width: canvas.width, height: canvas.height,
      rgba: Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data)}));
    let artOk = button.width * button.height * 3 === art.length && art.length > 0;
    for (let i = 0, k = 0; artOk && k < art.length; i += 4, k += 3) {
      artOk = button.rgba[i] === art[k] && button.rgba[i + 1] === art[k + 1] && button.rgba[i + 2] === art[k + 2];
    }
    check('the play/stop button shows its bitmap', artOk, `${button.width}x${button.height}`);

    // The first click starts the sound; the show waits for the clip, then for its delay.
    const started = Date.now();
    await page.click('#ss-overlay');
    check('the overlay goes with the first click', await page.$('#ss-overlay') === null);
    await waitForCaption(page, 'Second slide', 10000);
    const waited = Date.now() - started;
    // Read from the page, not from the clock: headless Chromium's stand-in audio output is not
    // paced like a sound card, so the clip's 2.5 s can pass sooner on the wall clock. The
    // clip's device closes when its last buffer has come back, that is when it has played out.
    const clipEnded = await page.evaluate(() => {
      const clip = window.slideshowTest && window.slideshowTest.clips[0];
      return Boolean(clip) && clip.closed;
    });
    check('synchronised: the slide waits for its clip, then the delay', clipEnded, `${waited} ms`);
    // With nothing to play the page's audio sleeps.
    const asleep = await page.waitForFunction(
      () => Object.values(SS.contexts).every((entry) => entry.context.state === 'suspended'),
      {timeout: 3000}).then(() => true, () => false);
    check('the AudioContext is suspended once the clip has ended', asleep);
    check('synchronised page: the sound goes through the AudioWorklet',
          await page.evaluate(() => Object.values(SS.contexts).some((entry) => entry.worklet)));
    samePcm('synchronised: the queued PCM is the decoder\'s output', await queuedPcm(page, 0),
            file('sync/a.mp3'), syncPcm);
    const movedOn = await becomes(page, () => {
      const element = document.getElementById('ss-control-6');
      return element && element.textContent === 'Third slide';
    });
    check('the countdown moves on to the next slide', movedOn, await caption(page));

    // Play/stop, next, previous. A busy machine may take longer than the delay to stop the
    // show: the slide it stopped on is the one it must stay on.
    const named = async () => {
      const tree = await page.accessibility.snapshot({interestingOnly: true});
      const names = [];
      const walk = (node) => {
        if (node.role === 'button' && node.name) names.push(node.name);
        (node.children || []).forEach(walk);
      };
      walk(tree);
      return names;
    };
    const playingNames = await named();
    await page.click('#ss-control-2');
    check('stop: previous and next are shown', await visible(page, '#ss-control-3') && await visible(page, '#ss-control-4'));
    const stoppedNames = await named();
    const five = ['Play', 'Stop', 'Previous slide', 'Next slide', 'Settings'];
    check('the accessibility tree names the five controls',
          five.every((name) => playingNames.includes(name) || stoppedNames.includes(name)) &&
          playingNames.includes('Stop') && stoppedNames.includes('Play'),
          `playing: ${playingNames.join(', ')}; stopped: ${stoppedNames.join(', ')}`);
    const tabbable = await page.$$eval('#ss-window button', (buttons) =>
      buttons.filter((b) => getComputedStyle(b).display !== 'none' && b.tabIndex >= 0).length);
    check('the shown buttons are in the Tab order', tabbable === 4, `${tabbable} buttons`);
    const stoppedOn = await caption(page);
    // Fifteen ticks: half as long again as the show's delay of one second.
    await ticksPass(page, 15);
    check('stopped: the show stays on its slide', (await caption(page)) === stoppedOn,
          `${stoppedOn}, then ${await caption(page)}`);
    if (stoppedOn !== 'Third slide') await page.keyboard.press('End');
    await page.click('#ss-control-3');
    check('previous', (await caption(page)) === 'Second slide', await caption(page));
    await page.click('#ss-control-4');
    check('next', (await caption(page)) === 'Third slide', await caption(page));

    // Keys.
    await page.keyboard.press('ArrowLeft');
    check('key Left: previous', (await caption(page)) === 'Second slide', await caption(page));
    await page.keyboard.press('ArrowRight');
    check('key Right: next', (await caption(page)) === 'Third slide', await caption(page));
    await page.keyboard.press('PageUp');
    check('key PageUp: previous', (await caption(page)) === 'Second slide', await caption(page));
    await page.keyboard.press('End');
    check('key End: the last slide', (await caption(page)) === 'Third slide', await caption(page));
    await page.keyboard.press('Home');
    check('key Home: the first slide', (await caption(page)) === 'First slide', await caption(page));
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Escape');
    check('key Escape: nothing', (await caption(page)) === 'Second slide' && !(await page.$('#ss-dialog')));
    await page.keyboard.press('s');
    check('key S: the settings dialog', await page.$('#ss-dialog[open]') !== null);
    const dialogNames = await page.evaluate(() => ({
      dialog: document.getElementById('ss-dialog').getAttribute('aria-label'),
      delay: document.getElementById('ss-item-1003').getAttribute('aria-label'),
      red: document.getElementById('ss-item-1030').getAttribute('aria-label'),
      sound: document.getElementById('ss-item-1001').textContent}));
    check('the dialog and its fields have names',
          dialogNames.dialog === 'SlideShow Control' && dialogNames.delay === 'Delay in seconds' &&
          dialogNames.red === 'Red' && dialogNames.sound === 'Enable sound', JSON.stringify(dialogNames));
    await page.keyboard.press('Escape');
    check('Escape closes the dialog', await page.$('#ss-dialog') === null);
    check('the focus is back on the show after the dialog',
          await page.evaluate(() => document.activeElement === document.getElementById('ss-window')));
    await page.keyboard.press('Space');
    check('key Space: plays again', !(await visible(page, '#ss-control-3')));
    await page.keyboard.press('Space');
    check('key Space: stops', await visible(page, '#ss-control-3'));

    // The settings dialog: delay, sound off, placement, colour.
    await page.click('#ss-control-5');
    await page.waitForSelector('#ss-dialog[open]');
    const pictures = await page.$$eval('#ss-dialog canvas', (canvases) => canvases.filter((c) => c.width > 0).length);
    check('dialog: the four button pictures and the swatch', pictures === 5, `${pictures} pictures`);
    check('dialog: the delay of the package', (await page.$eval('#ss-item-1003', (e) => e.value)) === '1');
    check('dialog: sound on', await page.$eval('#ss-item-1001 input', (e) => e.checked));
    await page.$eval('#ss-item-1003', (e) => { e.value = '3'; });
    await page.click('#ss-item-1001 input');
    await page.click('#ss-item-1026 input');  // centred
    await page.$eval('#ss-item-1030', (e) => { e.value = String(e.max - 200); e.dispatchEvent(new Event('change')); });
    await page.$eval('#ss-item-1034', (e) => { e.value = String(e.max - 10); e.dispatchEvent(new Event('change')); });
    await page.$eval('#ss-item-1033', (e) => { e.value = String(e.max - 30); e.dispatchEvent(new Event('change')); });
    await becomes(page, (wanted) => {
      const canvas = document.querySelector('#ss-item-1028 canvas');
      const pixel = canvas.getContext('2d').getImageData(1, 1, 1, 1).data;
      return Array.from(pixel.slice(0, 3)).join() === wanted;
    }, '200,10,30');
    const swatch = await page.$eval('#ss-item-1028 canvas', (canvas) =>
      Array.from(canvas.getContext('2d').getImageData(1, 1, 1, 1).data.slice(0, 3)));
    check('dialog: the swatch shows the colour', swatch.join() === '200,10,30', swatch.join());
    await page.click('#ss-item-1');  // OK
    check('dialog: OK closes it', await page.$('#ss-dialog') === null);
    const background = await page.$eval('#ss-window', (e) => getComputedStyle(e).backgroundColor);
    check('settings: the background colour', background === 'rgb(200, 10, 30)', background);
    // Slide b (200x150) is centred in the slide area now, not stretched over it.
    const placed = await page.$eval('#ss-control-1', (e) => [e.offsetLeft, e.offsetWidth, e.offsetHeight].join());
    check('settings: centred placement', placed === '100,200,150', placed);
    await page.click('#ss-control-5');
    await page.waitForSelector('#ss-dialog[open]');
    check('settings: the new delay', (await page.$eval('#ss-item-1003', (e) => e.value)) === '3');
    check('settings: sound off', !(await page.$eval('#ss-item-1001 input', (e) => e.checked)));
    await page.click('#ss-dialog .ss-caption button');  // the close box: Cancel
    const clipsBefore = await clipCount(page);
    await page.click('#ss-control-3');  // back to slide a and its clip
    await ticksPass(page, 5);  // the click has been handled, and the slide's ticks since
    check('sound off: no clip plays', (await caption(page)) === 'First slide' && (await clipCount(page)) === clipsBefore);
    // The new delay of 3 s holds each slide that long (no clip waits now).
    await page.keyboard.press('Space');
    const playing = Date.now();
    await waitForCaption(page, 'Second slide', 8000);
    const held = Date.now() - playing;
    check('settings: the new delay holds the slide', held >= 2800, `${held} ms`);

    // The page fits a smaller window: the slide area keeps its proportions; a button enters
    // full screen.
    await page.setViewport({width: 300, height: 400});
    await page.waitForFunction(() => document.getElementById('ss-window').getBoundingClientRect().width === 300 &&
                               document.getElementById('ss-control-1').getBoundingClientRect().height === 225,
                               {timeout: 3000}).catch(() => {});
    const scaled = await page.$eval('#ss-window', (e) => {
      const box = e.getBoundingClientRect();
      return {width: Math.round(box.width), height: Math.round(box.height)};
    });
    check('a small page makes the window smaller, keeping the slide area\'s proportions',
          scaled.width === 300 && scaled.height === 225 + 18, JSON.stringify(scaled));
    await page.setViewport({width: 800, height: 600});
    await page.click('#ss-fullscreen');
    const full = await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 3000})
      .then(() => true, () => false);
    check('the full-screen button enters full screen', full);

    check('sync page: nothing requested outside the file', outside.length === 0, outside.join(' '));
    check('sync page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- Free sound: the show moves on while the clip plays. This page plays through the
  // ScriptProcessor that stands in where there is no AudioWorklet. ----------------------
  {
    const {page, outside, errors} = await open('free.html', {noWorklet: true});
    await waitForCaption(page, 'First slide');
    // Behind "Click to start" the show waits: for 25 ticks the page holds back (longer than two
    // delays), nothing moves and the clip is not played.
    await page.waitForFunction(() => window.slideshowTest && window.slideshowTest.heldTicks >= 25,
                               {timeout: 30000});
    const held = await page.evaluate(() => ({
      caption: document.getElementById('ss-control-6').textContent,
      clips: window.slideshowTest ? window.slideshowTest.clips.length : 0,
      played: Object.values(SS.contexts).some((entry) => entry.context.state === 'running')}));
    check('the overlay holds a free-sound show', held.caption === 'First slide' && held.clips <= 1 &&
          !held.played, JSON.stringify(held));
    const started = Date.now();
    await page.click('#ss-overlay');
    await waitForCaption(page, 'Second slide', 5000);
    const waited = Date.now() - started;
    // Read from the page, not from the clock, which a busy machine slows.
    const clipOpen = await page.evaluate(() => {
      const clip = window.slideshowTest && window.slideshowTest.clips[0];
      return Boolean(clip) && !clip.closed;
    });
    check('free: the slide moves on before its clip ends', clipOpen, `${waited} ms`);
    const windowsText = await becomes(page, (wanted) => {
      const element = document.getElementById('ss-control-6');
      return element && element.textContent === wanted;
    }, windowsCaption);
    check('free: a Windows-1252 caption reads as the players read it', windowsText, await caption(page));
    // The clip goes on under the next slides until all of it was queued.
    await page.waitForFunction(() => {
      const clip = window.slideshowTest && window.slideshowTest.clips[0];
      return clip && clip.closed;
    }, {timeout: 8000}).catch(() => {});
    check('free page: the sound goes through the ScriptProcessor',
          await page.evaluate(() => Object.values(SS.contexts).every((entry) => entry.node && !entry.worklet)));
    samePcm('free: the queued PCM is the decoder\'s output', await queuedPcm(page, 0),
            file('sync/a.mp3'), syncPcm);
    check('free page: nothing requested outside the file', outside.length === 0, outside.join(' '));
    check('free page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- A phone: 390 x 844 with touch. The whole picture is seen at open and after a resize
  // to 1024 x 768 and back; a swipe changes the slide; a tap on the long caption shows it.
  {
    const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const {page, errors} = await open('phone.html', {viewport: phone});
    await page.waitForSelector('#ss-control-1 canvas');
    const seen = () => page.evaluate(() => {
      const box = document.getElementById('ss-control-1').getBoundingClientRect();
      const width = Math.max(0, Math.min(box.right, innerWidth) - Math.max(box.left, 0));
      const height = Math.max(0, Math.min(box.bottom, innerHeight) - Math.max(box.top, 0));
      const canvas = document.querySelector('#ss-control-1 canvas');
      return {fraction: (width * height) / (box.width * box.height), width: box.width, height: box.height,
              canvas: canvas.width, scale: devicePixelRatio};
    });
    const whole = (s) => s.fraction > 0.999 && Math.abs(s.width / s.height - 4 / 3) < 0.01;
    const settled = (width) => page.waitForFunction((w) =>
      Math.round(document.getElementById('ss-control-1').getBoundingClientRect().width) === w,
      {timeout: 3000}, width).catch(() => {});
    const atOpen = await seen();
    check('phone: the whole picture is seen at open', whole(atOpen) && atOpen.width >= 380, JSON.stringify(atOpen));
    const row = await page.$eval('#ss-control-2', (e) => {
      const box = e.getBoundingClientRect(), picture = document.getElementById('ss-control-1');
      return {height: box.height, width: box.width, pictureTop: picture.getBoundingClientRect().top - box.top};
    });
    check('phone: the button row has touch size', row.height >= 44 && row.width >= 44 &&
          row.pictureTop >= row.height, JSON.stringify(row));
    console.log(`# visible fraction of the picture at 390x844: ${atOpen.fraction.toFixed(3)} ` +
                `(${atOpen.width}x${atOpen.height} CSS px)`);
    check('phone: the canvas has the device\'s pixels', Math.abs(atOpen.canvas - 3 * atOpen.width) <= 3,
          JSON.stringify(atOpen));
    await page.setViewport({...phone, width: 1024, height: 768});
    await settled(800);
    const larger = await seen();
    check('phone: the picture grows back after a resize to 1024x768', whole(larger) && larger.width === 800,
          JSON.stringify(larger));
    await page.setViewport(phone);
    await settled(atOpen.width);
    const back = await seen();
    check('phone: and fits again after the resize back', whole(back), JSON.stringify(back));

    await page.touchscreen.tap(195, 600);  // starts the show
    await page.waitForSelector('#ss-overlay', {hidden: true});
    const box = await page.$eval('#ss-control-1', (e) => {
      const r = e.getBoundingClientRect();
      return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    const y = box.y + box.height / 2;
    await page.touchscreen.tap(box.x + box.width / 2, y);
    check('phone: a tap on the picture stops the show',
          await page.waitForFunction(() => getComputedStyle(document.getElementById('ss-control-3')).display !== 'none',
                                     {timeout: 3000}).then(() => true, () => false));
    await page.$eval('#ss-control-6', (e) => e.click());
    const wholeCaption = await page.$eval('#ss-whole-caption', (e) => e.textContent).catch(() => null);
    check('phone: a tap on a long caption shows it whole', wholeCaption === longCaption,
          String(wholeCaption).slice(0, 40));
    await page.touchscreen.touchStart(box.x + box.width * 0.8, y);
    await page.touchscreen.touchMove(box.x + box.width * 0.5, y);
    await page.touchscreen.touchMove(box.x + box.width * 0.2, y);
    await page.touchscreen.touchEnd();
    await waitForCaption(page, 'Second slide', 3000).catch(() => {});
    check('phone: a swipe to the left shows the next slide', (await caption(page)) === 'Second slide',
          (await caption(page)).slice(0, 30));
    check('phone: the whole caption goes with its slide', await page.$('#ss-whole-caption') === null);
    check('phone page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- A 3840 x 2160 screen at devicePixelRatio 2: the canvas has the device's pixels, and
  // full screen grows the slide to the screen.
  {
    const {page, errors} = await open('sync.html', {viewport: {width: 1920, height: 1080, deviceScaleFactor: 2}});
    await page.waitForSelector('#ss-control-1 canvas');
    await page.click('#ss-overlay');
    const size = () => page.$eval('#ss-control-1', (e) => {
      const canvas = e.querySelector('canvas');
      const box = e.getBoundingClientRect();
      return {width: box.width, height: box.height, canvasWidth: canvas.width, canvasHeight: canvas.height};
    });
    const normal = await size();
    check('HiDPI: canvas pixels are twice the CSS size', normal.width === slideWidth &&
          normal.canvasWidth === 2 * normal.width && normal.canvasHeight === 2 * normal.height,
          JSON.stringify(normal));
    await page.click('#ss-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null &&
                               document.getElementById('ss-control-1').getBoundingClientRect().height ===
                               innerHeight - 18, {timeout: 3000}).catch(() => {});
    const full = await size();
    const screenSize = await page.evaluate(() => [innerWidth, innerHeight]);
    // The show keeps its pictures' proportions (create's default): letterboxed to the height.
    check('HiDPI: full screen grows the slide to the screen less the button row',
          full.height === screenSize[1] - 18 &&
          Math.abs(full.width - full.height * slideWidth / slideHeight) <= 1 &&
          full.canvasWidth === 2 * full.width, JSON.stringify(full));
    console.log(`# slide in full screen at ${screenSize.join('x')}: ${full.width}x${full.height} CSS px, ` +
                `canvas ${full.canvasWidth}x${full.canvasHeight}`);
    await page.keyboard.press('f');
    const left = await page.waitForFunction(() => document.fullscreenElement === null &&
                                            document.getElementById('ss-control-1').getBoundingClientRect().width === 400,
                                            {timeout: 3000}).then(() => true, () => false);
    check('HiDPI: the F key leaves full screen and the slide is as before', left, JSON.stringify(await size()));
    check('HiDPI page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- A new show: a letterboxed portrait, a cross-fade; without the block, stretched ---
  {
    const placed = async (page) => {
      await page.waitForSelector('#ss-control-1 canvas');
      return page.$eval('#ss-control-1', (e) =>
        [e.offsetLeft, e.offsetTop, e.firstChild.width, e.firstChild.height].join());
    };
    const classic = await open('classic.html');
    check('without the block: the portrait is stretched',
          (await placed(classic.page)) === '0,18,400,300', await placed(classic.page));
    await classic.page.close();

    const {page, errors} = await open('fade.html');
    check('new show: the portrait is letterboxed', (await placed(page)) === '87,18,225,300',
          await placed(page));
    const background = await page.$eval('#ss-window', (e) => getComputedStyle(e).backgroundColor);
    check('new show: a black background', background === 'rgb(0, 0, 0)', background);
    await page.click('#ss-overlay');
    const box = await page.$eval('#ss-window', (e) => {
      const r = e.getBoundingClientRect();
      return {x: Math.round(r.x), y: Math.round(r.y)};
    });
    // Window pixels of a screenshot, as [r, g, b].
    const pixelAt = (png, x, y) => run('convert', [png, '-crop', `1x1+${box.x + x}+${box.y + y}`,
                                                   '-depth', '8', 'rgb:-']);
    await page.keyboard.press('ArrowRight');
    let centre = null, bar = null;
    for (let i = 0; i < 100; ++i) {
      await page.screenshot({path: file('mid_fade.png')});
      centre = pixelAt(file('mid_fade.png'), 200, 18 + 150);
      bar = pixelAt(file('mid_fade.png'), 30, 18 + 150);
      if (centre[0] > 40 && centre[0] < 215 && centre[2] > 40 && centre[2] < 215) break;
    }
    check('mid-fade: the picture is a blend of both slides', centre[0] > 40 && centre[0] < 215 &&
          centre[2] > 40 && centre[2] < 215, Array.from(centre || []).join());
    check('mid-fade: the letterbox bar fades from black to blue',
          bar[2] > 15 && bar[2] < 215 && bar[0] < 30, Array.from(bar || []).join());
    const fading = () =>
      page.$eval('#ss-window', (e) => e.querySelectorAll(':scope > canvas').length);
    check('mid-fade: the fade is drawn over the slide area', (await fading()) === 1);
    await page.keyboard.press('Escape');
    check('a key ends the fade', (await fading()) === 0);
    await page.screenshot({path: file('after_fade.png')});
    const after = pixelAt(file('after_fade.png'), 30, 18 + 150);
    check('after the fade: the blue slide', after[2] > 200 && after[0] < 60,
          Array.from(after).join());
    check('fade page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- The page that asks for a package: a refused file, then a show -------------------
  {
    const {page, outside, errors} = await open('open.html');
    const input = await page.waitForSelector('#ss-file');
    await input.uploadFile(file('refused.show'));
    await page.waitForSelector('#ss-message[open]');
    const message = await page.$eval('#ss-message', (e) => e.textContent);
    check('refused package: a message', message.includes('refused.show is not a show package'), message);
    await page.click('#ss-message button');
    const again = await page.waitForSelector('#ss-file');
    await again.uploadFile(file('sync.show'));
    await waitForCaption(page, 'First slide');
    check('player-only page: plays the chosen show', (await page.title()) === 'Web <test> & show');
    check('open page: nothing requested outside the file', outside.length === 0, outside.join(' '));
    check('open page: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- Pictures, a caption and a clip chosen on that page: played as a folder of them -----
  {
    const {page, outside, errors} = await open('open.html');
    const input = await page.waitForSelector('#ss-file');
    await input.uploadFile(file('chosen/c.jpg'), file('a.jpg'), file('b.jpg'), file('b.txt'),
                           file('sync/a.mp3'));
    await page.waitForSelector('#ss-overlay');
    check('chosen files: the title is create\'s default', (await page.title()) === 'SlideShow');
    check('chosen files: a, without a caption, comes first', (await caption(page)) === '');
    await page.click('#ss-overlay');
    // a waits for its clip (synchronised, as create's default), then b shows its caption.
    await waitForCaption(page, 'Second slide', 12000);
    samePcm('chosen files: the clip beside a plays', await queuedPcm(page, 0), file('sync/a.mp3'),
            syncPcm);

    // "Save show": create's package of the same files, its large picture fitted in the page.
    const progress = await recordSaveProgress(page);
    const saved = await saveFrom(page, '#ss-save-show', 'SlideShow.show');
    const progressSeen = await page.evaluate(() => window.saveProgress);
    check('Save show: the fitting\'s progress is shown',
          progressSeen.includes('Fitting pictures: 3 of 3, c.jpg'), progressSeen.join(' | '));
    let checked = '';
    try {
      checked = run(options.pack, ['check', saved]).toString();
    } catch (error) {
      checked = String(error.stdout) + String(error.stderr);
    }
    check('Save show: slideshow-pack check accepts it', checked.includes('ok, 3 slides'), checked);
    const listed = run(options.pack, ['list', saved]).toString();
    check('Save show: the caption and the clip are in it',
          /0: "a\.jpg", caption none, picture \d+ bytes, clip [1-9]\d* bytes/.test(listed) &&
          listed.includes('1: "b.jpg", caption "Second slide"'), listed);
    run(options.pack, ['create', '--quiet', '-o', file('chosen.show'), file('chosen')]);
    check('Save show: the same bytes as create makes of the files',
          fs.readFileSync(saved).equals(fs.readFileSync(file('chosen.show'))));
    check('Save show: nothing requested outside the file', outside.length === 0,
          outside.join(' '));

    // "Save web page": the one-file page of that package, which plays it.
    const html = fs.readFileSync(await saveFrom(page, '#ss-save-page', 'SlideShow.html'), 'latin1');
    const pieces = [...html.matchAll(/id="slideshow-piece-\d+">([^<]*)</g)].map((m) => m[1]);
    check('Save web page: the package in its pieces',
          /id="slideshow-package" data-size="\d+" data-piece-size="786432"/.test(html) &&
          Buffer.concat(pieces.map((p) => Buffer.from(p, 'base64')))
              .equals(fs.readFileSync(saved)));
    fs.copyFileSync(path.join(downloads, 'SlideShow.html'), file('saved.html'));
    const savedPage = await open('saved.html');
    await savedPage.page.click('#ss-overlay');
    await waitForCaption(savedPage.page, 'Second slide', 12000);
    check('Save web page: the page plays the show', (await savedPage.page.title()) === 'SlideShow');
    check('saved page: no script errors', savedPage.errors.length === 0,
          savedPage.errors.join(' | '));
    await savedPage.page.close();
    check('chosen files: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // --- Chosen files with bad inputs: the show plays, saving says what create would -------
  {
    const {page, errors} = await open('open.html');
    const input = await page.waitForSelector('#ss-file');
    await input.uploadFile(file('a.jpg'), file('a.txt'), file('other/a.TXT'), file('bad.jpg'));
    await page.waitForSelector('#ss-overlay');
    await page.click('#ss-save-show');
    await page.waitForSelector('#ss-message[open]');
    const message = await page.$eval('#ss-message', (e) => e.textContent);
    const log = await page.$eval('#ss-save-messages', (e) => e.textContent);
    check('bad inputs: no show, and why', message.includes('2 bad inputs; no show was made'),
          message);
    check('bad inputs: each file\'s problem, as create says it',
          /a\.jpg: more than one caption beside it \((a\.TXT, a\.txt|a\.txt, a\.TXT)\)/.test(log) &&
          log.includes('bad.jpg: not a JPEG picture'), log);
    check('bad inputs: no script errors', errors.length === 0, errors.join(' | '));
    await page.close();
  }
} catch (error) {
  check('the checks ran to the end', false, String(error && error.stack || error));
} finally {
  await browser.close();
}

finish('browser');
