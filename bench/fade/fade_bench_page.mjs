// Opens a page of the web player in headless Chromium at 2560 x 1440 and keeps it playing
// until killed; fade-bench.sh measures the CPU of this process and its children.
// node fade_bench_page.mjs CHROMIUM PAGE.html   (from the folder of the web tests' npm ci)
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const [chromium, page] = process.argv.slice(2);
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--window-size=2560,1440'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, pipe: true,
                                        defaultViewport: {width: 2560, height: 1440}});
const tab = await browser.newPage();
await tab.goto(pathToFileURL(page).href);
await tab.waitForSelector('#ss-overlay');
await tab.click('#ss-overlay');
process.on('SIGTERM', async () => { await browser.close(); process.exit(0); });
