// Measures the page in headless Chromium: the time from navigation to the first transcript, the
// time from a key pressed in a file to the new transcript, on the worked example and on
// full-size inputs (100-word lists, full 100 x 100 grids); with a 2 MB file loaded, from a key
// to the frame that shows it painted and to the new transcript, with the whitespace view off
// and on; 2 MB of short lines pasted into a file, to painted, to the new transcript, and a key
// after it; and the page's size.  A transcript is there when the exit status is filled in; a
// key is painted when the task after the first frame that follows its input has run.  Times
// are the page's own clock (performance.now(), from the start of navigation; a key's time is
// its event's timeStamp).  With PLAIN, a page built the same way from the program without its
// reads recorded, the full-size runs of both; then, on the full-size inputs, the time to open
// each grid's step view and to step in it (its script, style and layout, the layout forced by
// reading a size).  With OTHER, another build of the page (such as one of an older commit), each
// round is taken of it too, right after the same round of PAGE, so that both meet the same load.
//
//   node bench/page.js PAGE [CHROMIUM [PLAIN [OTHER]]]     (playwright-core found through NODE_PATH)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const ROUNDS = 15;

// watch: runs in the page before its own script: notes when the exit status is filled in and
// shown (the run build.js painted into the page shows only with the samples), when the run's
// steps are ready (Download the steps turns on), when a key's frame is painted, and the time of
// the last key pressed
function watch() {
  window.bench = { filled: [], steps: [], ready: false, key: 0, painted: [] };
  addEventListener('keydown', (e) => { window.bench.key = e.timeStamp; }, true);
  addEventListener('input', () => requestAnimationFrame(() => {
    const after = new MessageChannel();
    after.port1.onmessage = () => window.bench.painted.push(performance.now());
    after.port2.postMessage(0);
  }), true);
  new MutationObserver(() => {
    const status = document.getElementById('status');
    const painted = status && status.hasAttribute('data-painted') && !document.documentElement.hasAttribute('data-samples');
    if (status && status.textContent !== '' && !painted)
      window.bench.filled.push(performance.now());
    const steps = document.getElementById('download-steps');
    const ready = Boolean(steps && !steps.disabled);
    if (ready && !window.bench.ready)
      window.bench.steps.push(performance.now());
    window.bench.ready = ready;
  }).observe(document, { childList: true, subtree: true, characterData: true, attributes: true, attributeFilter: ['disabled'] });
}

// fullSize: the link part of full-size inputs
function fullSize() {
  const words = Array.from({ length: 100 }, (_, i) => `w${i + 1}`).join(' ');
  const rows = `${words}\n`.repeat(100);
  const files = {
    'f_arrayN_in.txt': `100\n${words}\n`,
    'f_array_in.txt': `${words}\n`,
    'f_arraysNM_in.txt': `100 100\n${rows}`,
    'f_arrays_in.txt': rows,
  };
  return Object.entries(files).map(([name, text]) => `${name}=${Buffer.from(text).toString('base64url')}`).join('&');
}

// median: the middle of the numbers
function median(numbers) {
  const sorted = [...numbers].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// measure: navigation to the first transcript and key to new transcript, ROUNDS times each,
// and, on a page that records them, key to the new run's steps; for each of the pages (their
// addresses), one after the other in each round
async function measure(browser, urls, recording = true) {
  const found = urls.map(() => ({ first: [], edits: [], steps: [] }));
  for (let round = 0; round < ROUNDS; ++round)
    for (const [k, url] of urls.entries())
      await measureOnce(browser, url, recording, found[k]);
  return found;
}

// measureOnce: one round of measure on one page, its times added to found
async function measureOnce(browser, url, recording, { first, edits, steps }) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(watch);
  await page.goto(url);
  await page.waitForFunction(() => window.bench.filled.length > 0);
  first.push(await page.evaluate(() => window.bench.filled[0]));
  await page.getByRole('textbox', { name: 'f_str_in.txt', exact: true }).focus();
  if (recording)
    await page.waitForFunction(() => window.bench.ready);
  const before = await page.evaluate(() => window.bench.filled.length);
  const stepsBefore = await page.evaluate(() => window.bench.steps.length);
  await page.keyboard.press('x');
  await page.waitForFunction((n) => window.bench.filled.length > n, before);
  edits.push(await page.evaluate((n) => window.bench.filled[n] - window.bench.key, before));
  if (recording) {
    await page.waitForFunction((n) => window.bench.steps.length > n, stepsBefore);
    steps.push(await page.evaluate((n) => window.bench.steps[n] - window.bench.key, stepsBefore));
  }
  await context.close();
}

// big: about 2 MB of lines of 100 words each, for the line grid's file
function big() {
  const line = `${Array.from({ length: 100 }, (_, i) => `w${i + 1}`).join(' ')}\n`;
  return line.repeat(Math.ceil(2 * 1000 * 1000 / line.length));
}

// idle: waits until the page has run what it had to and shows an exit status
function idle(page) {
  return page.waitForFunction(() => !document.body.hasAttribute('data-busy') &&
    document.getElementById('status').textContent !== '');
}

// measureBig: with a 2 MB file loaded, key to painted and key to the new transcript, ROUNDS
// keys each with the whitespace view off and on; for each of the pages, all open at once, one
// key on each in turn
async function measureBig(browser, urls, folder) {
  const file = path.join(folder, 'big.txt');
  fs.writeFileSync(file, big());
  const pages = [];
  for (const url of urls) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(watch);
    await page.goto(url);
    await idle(page);
    await page.locator('section[aria-label="getArraysFromFile"] input[type=file]').setInputFiles(file);
    await page.getByText('Loaded big.txt from disk').waitFor();
    await idle(page);
    pages.push({ context, page, found: {} });
  }
  for (const whitespace of [false, true]) {
    const view = whitespace ? 'on' : 'off';
    for (const { page, found } of pages) {
      await page.getByLabel('Show whitespace').setChecked(whitespace);
      await idle(page);
      found[view] = { painted: [], transcript: [] };
    }
    for (let round = 0; round < ROUNDS; ++round)
      for (const { page, found } of pages) {
        await page.getByRole('textbox', { name: 'f_arrays_in.txt', exact: true }).focus();
        const before = await page.evaluate(() => [window.bench.filled.length, window.bench.painted.length]);
        await page.keyboard.press('x');
        await page.waitForFunction(([f, p]) => window.bench.filled.length > f && window.bench.painted.length > p, before);
        await idle(page);
        const [filled, paint] = await page.evaluate(([f, p]) =>
          [window.bench.filled[window.bench.filled.length - 1] - window.bench.key, window.bench.painted[p] - window.bench.key], before);
        found[view].painted.push(paint);
        found[view].transcript.push(filled);
      }
  }
  for (const { context } of pages)
    await context.close();
  return pages.map((p) => p.found);
}

// shortLines: about 2 MB of short lines, the shape of a data file
function shortLines() {
  return 'word word\n'.repeat(Math.ceil(2 * 1000 * 1000 / 10));
}

// pasting: in the page, text pasted in place of all the line grid's file holds (a paste event,
// as Ctrl+V gives it): the time until the frame after it is painted, and when it started
async function pasting(text) {
  const host = document.querySelector('section[aria-label="getArraysFromFile"] .editor');
  const content = host.shadowRoot.querySelector('.cm-content');
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const start = performance.now();
  content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  await new Promise((painted) => requestAnimationFrame(() => {
    const after = new MessageChannel();
    after.port1.onmessage = painted;
    after.port2.postMessage(0);
  }));
  return { start, painted: performance.now() - start };
}

// measurePaste: ROUNDS fresh pages, on each 2 MB of short lines pasted into the line grid's
// file: paste to painted, paste to the new transcript, and then a key to painted
async function measurePaste(browser, url) {
  const found = { painted: [], transcript: [], key: [] };
  const text = shortLines();
  for (let round = 0; round < ROUNDS; ++round) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(watch);
    await page.goto(url);
    await idle(page);
    await page.getByRole('textbox', { name: 'f_arrays_in.txt', exact: true }).focus();
    await page.keyboard.press('Control+A');
    await idle(page);
    const before = await page.evaluate(() => window.bench.filled.length);
    const { start, painted } = await page.evaluate(pasting, text);
    await page.waitForFunction((n) => window.bench.filled.length > n, before);
    await idle(page);
    found.painted.push(painted);
    found.transcript.push(await page.evaluate(([n, t]) => window.bench.filled[n] - t, [before, start]));
    const paints = await page.evaluate(() => window.bench.painted.length);
    await page.keyboard.press('x');
    await page.waitForFunction((p) => window.bench.painted.length > p, paints);
    found.key.push(await page.evaluate((p) => window.bench.painted[p] - window.bench.key, paints));
    await idle(page);
    await context.close();
  }
  return found;
}

// stepping: in the page, on its first run: the step view of reader opened by its button, then
// 20 steps by →, each timed to the end of its layout
async function stepping(reader) {
  const section = document.getElementById(`part-${reader}`);
  const button = [...section.querySelectorAll('button')].find((b) => b.textContent === 'Step through');
  const start = performance.now();
  button.click();
  document.body.offsetHeight;
  const open = performance.now() - start;
  const view = section.querySelector('.stepview');
  const steps = [];
  for (let i = 0; i < 20; ++i) {
    const before = performance.now();
    view.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    document.body.offsetHeight;
    steps.push(performance.now() - before);
  }
  const before = performance.now();
  view.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
  document.body.offsetHeight;
  return { open, steps, end: performance.now() - before };
}

// measureSteps: opening each grid's step view and stepping in it, on the full-size inputs; for
// each of the pages, one after the other in each round
async function measureSteps(browser, urls) {
  const found = urls.map(() => ({}));
  for (let round = 0; round < ROUNDS; ++round)
    for (const [k, url] of urls.entries())
      await stepsOnce(browser, url, found[k]);
  return found;
}

// stepsOnce: one round of measureSteps on one page, its times added to found
async function stepsOnce(browser, url, found) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => !document.body.hasAttribute('data-busy') && !document.getElementById('download-steps').disabled);
  for (const reader of ['getArraysFromFileNM', 'getArraysFromFile']) {
    const { open, steps, end } = await page.evaluate(stepping, reader);
    found[reader] = found[reader] || { open: [], step: [], end: [] };
    found[reader].open.push(open);
    found[reader].step.push(median(steps));
    found[reader].end.push(end);
  }
  await context.close();
}

// measureLongLine: opening the line grid's step view and stepping in it with a file that is one
// line of about 2 MB (the words w1 to w100 over and over), on fresh pages, ROUNDS of them
async function measureLongLine(browser, url, folder) {
  const file = path.join(folder, 'line.txt');
  const words = `${Array.from({ length: 100 }, (_, i) => `w${i + 1}`).join(' ')} `;
  fs.writeFileSync(file, words.repeat(Math.ceil(2 * 1000 * 1000 / words.length)));
  const found = { open: [], step: [], end: [] };
  for (let round = 0; round < ROUNDS; ++round) {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    await page.goto(url);
    await idle(page);
    await page.locator('section[aria-label="getArraysFromFile"] input[type=file]').setInputFiles(file);
    await page.getByText('Loaded line.txt from disk').waitFor();
    await page.waitForFunction(() => !document.body.hasAttribute('data-busy') && !document.getElementById('download-steps').disabled);
    const { open, steps, end } = await page.evaluate(stepping, 'getArraysFromFile');
    found.open.push(open);
    found.step.push(median(steps));
    found.end.push(end);
    await context.close();
  }
  return found;
}

// shifting: in the page before its scripts, the sum of its layout shifts (cumulative layout
// shift, as Chromium reports each shift) kept in window.shifted
function shifting() {
  window.shifted = 0;
  new PerformanceObserver((list) => {
    for (const shift of list.getEntries())
      if (!shift.hadRecentInput)
        window.shifted += shift.value;
  }).observe({ type: 'layout-shift', buffered: true });
}

// measureShift: the cumulative layout shift of the samples' page from navigation until it has
// run, with the CPU slowed four times (Chromium's own throttling, as for a cheap phone), on
// fresh pages, ROUNDS of them
async function measureShift(browser, url) {
  const found = [];
  for (let round = 0; round < ROUNDS; ++round) {
    const context = await browser.newContext({ viewport: { width: 412, height: 823 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.addInitScript(shifting);
    await page.goto(url);
    await idle(page);
    found.push(await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(window.shifted))))));
    await context.close();
  }
  return found;
}

// copied: a page copied alone into an empty folder, and its address there
function copied(pagePath) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-bench-'));
  fs.copyFileSync(pagePath, path.join(folder, 'index.html'));
  return { folder, url: `file://${folder}/index.html` };
}

// timing: a median and the slowest of times, in ms
const timing = (times, digits) => `${median(times).toFixed(digits)} ms (at most ${Math.max(...times).toFixed(digits)})`;

// main: copies the page alone into an empty folder, measures it there, and prints the tables
async function main() {
  const [pagePath, executablePath = '/usr/bin/chromium', plainPath, otherPath] = process.argv.slice(2);
  const pages = [{ ...copied(pagePath), label: '', path: pagePath }]
    .concat(otherPath ? [{ ...copied(otherPath), label: ', the other page', path: otherPath }] : []);
  const browser = await chromium.launch({ executablePath });
  const rows = [];
  for (const [name, fragment] of [['worked example', ''], ['full-size inputs', `#${fullSize()}`]])
    (await measure(browser, pages.map((page) => page.url + fragment))).forEach(({ first, edits, steps }, k) =>
      rows.push(`| ${name}${pages[k].label} | ${timing(first, 0)} | ${timing(edits, 1)} | ${timing(steps, 1)} |`));
  if (plainPath) {
    const plain = copied(plainPath);
    const [{ first, edits }] = await measure(browser, [`${plain.url}#${fullSize()}`], false);
    rows.push(`| full-size inputs, the program without its reads recorded | ${timing(first, 0)} | ${timing(edits, 1)} | |`);
    fs.rmSync(plain.folder, { recursive: true, force: true });
  }
  const steps = {};
  const bigRows = {};
  (await measureSteps(browser, pages.map((page) => `${page.url}#${fullSize()}`))).forEach((found, k) => {
    for (const [reader, t] of Object.entries(found))
      steps[`${reader}, full-size inputs${pages[k].label}`] = t;
  });
  (await measureBig(browser, pages.map((page) => page.url), pages[0].folder)).forEach((found, k) => {
    for (const [view, t] of Object.entries(found))
      bigRows[view + pages[k].label] = t;
  });
  const shift = await measureShift(browser, pages[0].url);
  const line = await measureLongLine(browser, pages[0].url, pages[0].folder);
  const paste = await measurePaste(browser, pages[0].url);
  await browser.close();
  for (const page of pages)
    fs.rmSync(page.folder, { recursive: true, force: true });
  console.log(`Medians of ${ROUNDS} rounds each, headless Chromium, the page opened from disk.\n`);
  console.log('| files | navigation to the first transcript | key to the new transcript | key to its steps |');
  console.log('| --- | ---: | ---: | ---: |');
  rows.forEach((row) => console.log(row));
  console.log('\n| step view | opening it | a step (→) | to the last read (End) |');
  console.log('| --- | ---: | ---: | ---: |');
  for (const [reader, t] of Object.entries(steps))
    console.log(`| ${reader} | ${timing(t.open, 1)} | ${timing(t.step, 1)} | ${timing(t.end, 1)} |`);
  console.log(`| getArraysFromFile, a file that is one line of 2 MB | ${timing(line.open, 1)} | ${timing(line.step, 1)} | ` +
    `${timing(line.end, 1)} |`);
  console.log('\n| a 2 MB file, the whitespace view | key to painted | key to the new transcript |');
  console.log('| --- | ---: | ---: |');
  for (const [view, { painted, transcript }] of Object.entries(bigRows))
    console.log(`| ${view} | ${median(painted).toFixed(1)} ms (at most ${Math.max(...painted).toFixed(1)}) | ` +
      `${median(transcript).toFixed(0)} ms (at most ${Math.max(...transcript).toFixed(0)}) |`);
  console.log('\n| 2 MB of short lines pasted into a file | paste to painted | paste to the new transcript | a key after it, to painted |');
  console.log('| --- | ---: | ---: | ---: |');
  console.log(`| this page | ${timing(paste.painted, 1)} | ${timing(paste.transcript, 0)} | ${timing(paste.key, 1)} |`);
  console.log(`\ncumulative layout shift of the samples' page, the CPU slowed four times, 412 x 823: ${median(shift).toFixed(3)} ` +
    `(at most ${Math.max(...shift).toFixed(3)}); aim: below 0.05`);
  console.log('\naims with a 2 MB file: a key painted within 50 ms, the transcript within 500 ms of the last key; ' +
    'a 2 MB paste answered again within 1 s');
  for (const page of pages) {
    const size = fs.statSync(page.path).size;
    console.log(`\npage${page.label}: ${size} bytes (${(size / 1024).toFixed(0)} KiB)`);
  }
  console.log('\naims: first transcript within 300 ms, re-run within 50 ms, opening a step view within 100 ms, ' +
    'a step within 16 ms, page within 1.6 MB');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
