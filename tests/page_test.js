// The page in headless Chromium, against the native program: each test opens index.html from
// disk, alone in an empty folder, and compares what the page shows with what the native
// program writes for the same files.  No test may see a request beyond the page itself, a
// dialog, or anything on the console.
//
//   ZELVANOR_PAGE      the page, index.html
//   ZELVANOR_NATIVE    the native program
//   ZELVANOR_EXAMPLES  the sample files
//   ZELVANOR_README    README.md
//   ZELVANOR_SOURCE    src/main.cpp
//   ZELVANOR_CHROMIUM  the browser (default: chromium on the PATH)
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { chromium } = require('playwright-core');

const setting = (name) => {
  if (!process.env[name])
    throw new Error(`${name} is not set`);
  return process.env[name];
};
const NAMES = ['f_str_in.txt', 'f_arrayN_in.txt', 'f_array_in.txt', 'f_arraysNM_in.txt', 'f_arrays_in.txt'];
const SAMPLES = Object.fromEntries(NAMES.map((n) => [n, fs.readFileSync(path.join(setting('ZELVANOR_EXAMPLES'), n))]));
const decode = (bytes) => new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);

let browser;
let folder;
let pageUrl;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-page-'));
  fs.copyFileSync(setting('ZELVANOR_PAGE'), path.join(folder, 'index.html'));
  pageUrl = `file://${folder}/index.html`;
  browser = await chromium.launch({ executablePath: process.env.ZELVANOR_CHROMIUM || which('chromium') });
});

after(async () => {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

// which: the path of a program on the PATH
function which(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate))
      return candidate;
  }
  throw new Error(`${name} is not on the PATH; ZELVANOR_CHROMIUM names the browser`);
}

// native: the native program's run on the samples, changed by changes (NAME: bytes, or null for
// a missing file): both streams on one file, standard error alone, and the exit status
function native(changes = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-native-'));
  try {
    for (const name of NAMES) {
      const bytes = name in changes ? changes[name] : SAMPLES[name];
      if (bytes !== null)
        fs.writeFileSync(path.join(dir, name), bytes);
    }
    const sharedFile = path.join(os.tmpdir(), `${path.basename(dir)}.out`);
    const shared = fs.openSync(sharedFile, 'w');
    const run = childProcess.spawnSync(setting('ZELVANOR_NATIVE'), [], { cwd: dir, stdio: ['ignore', shared, shared] });
    fs.closeSync(shared);
    const apart = childProcess.spawnSync(setting('ZELVANOR_NATIVE'), [], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
    const result = { shared: fs.readFileSync(sharedFile), err: apart.stderr, status: run.status };
    fs.rmSync(sharedFile);
    return result;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// base64url: bytes in base64url without padding
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

// linkOf: the part after "#" of a link that carries changes
function linkOf(changes) {
  return Object.entries(changes).map(([name, bytes]) => `${name}=${bytes === null ? '-' : base64url(bytes)}`).join('&');
}

// open: a new page at the page's address with fragment, watched for requests, dialogs and the
// console; done() checks that none of them happened
async function open(fragment = '', viewport = { width: 1280, height: 900 }) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const seen = [];
  page.on('request', (r) => { if (r.url().split('#')[0] !== pageUrl) seen.push(`request ${r.url()}`); });
  page.on('dialog', (d) => { seen.push(`dialog ${d.message()}`); d.dismiss(); });
  page.on('console', (m) => seen.push(`console ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => seen.push(`page error ${e.message}`));
  await page.goto(pageUrl + (fragment ? `#${fragment}` : ''));
  page.done = async () => {
    await context.close();
    assert.deepEqual(seen, []);
  };
  return page;
}

// shows: waits until the page shows the native run: the transcript's text, standard error's
// part of it, and the exit status
async function shows(page, want) {
  const transcript = page.getByRole('region', { name: 'Transcript', exact: true });
  const status = page.getByLabel('Exit status', { exact: true });
  await page.waitForFunction(([text, code]) => document.getElementById('transcript').textContent === text &&
    document.getElementById('status').textContent === code, [decode(want.shared), String(want.status)]);
  assert.equal(await transcript.textContent(), decode(want.shared));
  assert.equal(await status.textContent(), String(want.status));
  const err = await page.locator('#transcript .err').allTextContents();
  assert.equal(err.join(''), decode(want.err));
}

// readmeFiles: the input files the README shows, in fenced blocks "file NAME"
function readmeFiles() {
  const found = [];
  const blocks = fs.readFileSync(setting('ZELVANOR_README'), 'utf8').matchAll(/^( *)```file (\S+)\n([\s\S]*?)^ *```$/gm);
  for (const [, indent, name, text] of blocks)
    found.push({ name, bytes: Buffer.from(text.split('\n').map((l) => l.slice(Math.min(indent.length, l.search(/\S|$/)))).join('\n')) });
  return found;
}

test('the worked example, opened from disk', async () => {
  const page = await open();
  await shows(page, native());
  await page.done();
});

test('links: the README\'s examples, a CR LF file, a missing file, bytes 128 to 255', async () => {
  const cases = readmeFiles().map((f) => ({ [f.name]: f.bytes }));
  assert.ok(cases.length > 0);
  cases.push(
    { 'f_arrays_in.txt': Buffer.from('x y\r\nz\r\n'), 'f_arrayN_in.txt': Buffer.from('2\r\nred\r\ngreen\r\n') },
    { 'f_arraysNM_in.txt': null },
    { 'f_str_in.txt': Buffer.from(Array.from({ length: 128 }, (_, i) => 128 + i)) });
  for (const changes of cases) {
    const page = await open(linkOf(changes));
    await shows(page, native(changes));
    await page.done();
  }
});

test('bytes that are not UTF-8 are U+FFFD, each shown with its value in hex', async () => {
  const page = await open(linkOf({ 'f_str_in.txt': Buffer.from([0x61, 0xe9, 0x62]) }));
  await shows(page, native({ 'f_str_in.txt': Buffer.from([0x61, 0xe9, 0x62]) }));
  const bad = page.locator('#transcript .bad');
  assert.equal(await bad.count(), 1);
  assert.equal(await bad.textContent(), '\uFFFD');
  assert.match(await bad.evaluate((e) => getComputedStyle(e, '::after').content), /E9/);
  await page.done();
});

test('an edit typed into a file, kept in the address across a reload', async () => {
  const page = await open();
  await shows(page, native());
  await page.evaluate(() => {
    window.statuses = [];
    new MutationObserver(() => window.statuses.push(document.getElementById('status').textContent))
      .observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
  });
  const editor = page.getByLabel('f_array_in.txt', { exact: true });
  await editor.focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('four\tfive');
  const want = native({ 'f_array_in.txt': Buffer.from('one two\nthree\nfour\tfive') });
  await shows(page, want);
  const statuses = await page.evaluate(() => window.statuses);
  assert.equal(statuses[0], '', 'the exit status is emptied at the change');
  assert.equal(statuses[statuses.length - 1], '0');
  await page.reload();
  await shows(page, want);
  assert.equal(await editor.inputValue(), 'one two\nthree\nfour\tfive');
  await page.done();
});

test('the missing switch', async () => {
  const page = await open();
  await page.getByLabel('f_arrayN_in.txt is missing').check();
  await shows(page, native({ 'f_arrayN_in.txt': null }));
  await page.getByLabel('f_arrayN_in.txt is missing').uncheck();
  await shows(page, native());
  await page.done();
});

test('the whitespace switch marks by style, the text unchanged', async () => {
  const changes = { 'f_array_in.txt': Buffer.from('a\tb  c\r\n') };
  const page = await open(linkOf(changes));
  const want = native(changes);
  await shows(page, want);
  const blank = page.locator('#transcript .ws.sp').first();
  const lineEnd = page.locator('#transcript .ws.lf').first();
  assert.equal(await blank.evaluate((e) => getComputedStyle(e).backgroundImage), 'none');
  await page.getByLabel('Show whitespace').check();
  assert.notEqual(await blank.evaluate((e) => getComputedStyle(e).backgroundImage), 'none');
  assert.notEqual(await lineEnd.evaluate((e) => getComputedStyle(e, '::before').content), 'none');
  assert.notEqual(await page.locator('.mirror .ws.tab').first().evaluate((e) => getComputedStyle(e, '::before').content), 'none');
  await shows(page, want);
  await page.done();
});

test('the README\'s examples picked as ready-made cases, and line ends switched to CR LF', async () => {
  const page = await open();
  await shows(page, native());
  const picker = page.getByLabel('Ready-made case', { exact: true });
  for (const [i, f] of readmeFiles().entries()) {
    assert.ok((await picker.locator(`option[value="${i}"]`).textContent()).startsWith(`${f.name}: `));
    await picker.selectOption(String(i));
    await page.getByRole('button', { name: 'Load the case', exact: true }).click();
    await shows(page, native({ [f.name]: f.bytes }));
  }
  await page.getByRole('button', { name: 'Reset to the samples', exact: true }).click();
  await shows(page, native());
  // CR LF reads like LF, so the transcript stays; the link shows that the bytes changed
  const crlf = Buffer.from('x y\r\nz\r\n');
  await page.getByLabel('Line ends of f_arrays_in.txt', { exact: true }).selectOption('crlf');
  await page.waitForFunction((part) => document.getElementById('link').value.endsWith(`#${part}`),
    linkOf({ 'f_arrays_in.txt': crlf }));
  await shows(page, native({ 'f_arrays_in.txt': crlf }));
  await page.done();
});

test('a pasted link, and one pasted as its part after #', async () => {
  const page = await open();
  const first = { 'f_str_in.txt': Buffer.from('  pasted word'), 'f_array_in.txt': null };
  await page.getByLabel('Paste a link').fill(`https://example.org/zelvanor/index.html#${linkOf(first)}`);
  await page.getByRole('button', { name: 'Open the link' }).click();
  await shows(page, native(first));
  const second = { 'f_arraysNM_in.txt': Buffer.from('2 150\n') };
  await page.getByLabel('Paste a link').fill(linkOf(second));
  await page.getByRole('button', { name: 'Open the link' }).click();
  await shows(page, native(second));
  await page.done();
});

test('a file of HTML and script shows as text', async () => {
  const changes = { 'f_array_in.txt': Buffer.from('<b>x</b> <img src=x onerror=alert(1)> <script>alert(2)</script>\n'),
    'f_str_in.txt': Buffer.from('<iframe src="https://example.org/"></iframe>') };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  assert.equal(await page.locator('#transcript b, #transcript img, #transcript script, #transcript iframe').count(), 0);
  assert.equal(await page.locator('body img, body iframe, body b').count(), 0);
  await page.done();
});

test('the cards show the readers\' source from src/main.cpp', async () => {
  const source = fs.readFileSync(setting('ZELVANOR_SOURCE'), 'utf8');
  const page = await open();
  await shows(page, native());
  for (const reader of ['getStringFromFile', 'getArrayFromFileN', 'getArrayFromFile', 'getArraysFromFileNM', 'getArraysFromFile']) {
    const start = source.indexOf(`void ${reader}(`);
    const definition = source.slice(start, source.indexOf('\n}\n', start) + 2);
    const card = page.locator('#cards .card').filter({ has: page.getByRole('heading', { name: new RegExp(`^${reader} `) }) });
    assert.ok((await card.textContent()).includes(definition), reader);
    const needs = /\/\/ Needs: (.*)\n(?:\/\/.*\n)*void /.exec(source.slice(0, start + 5).split('\n\n').pop());
    if (needs) {
      const captions = (await card.locator('figcaption').allTextContents()).map((c) => c.split(',')[0]);
      assert.deepEqual(captions, [reader, ...needs[1].split(', ')]);
    }
  }
  await page.done();
});

test('the meaning of a message beside the transcript', async () => {
  const readme = fs.readFileSync(setting('ZELVANOR_README'), 'utf8');
  const row = readme.split('\n').find((line) => line.startsWith('| `Figyelmeztetes! Kevesebb elem van.'));
  const meaning = row.split(' | ')[1];
  const changes = { 'f_arrayN_in.txt': Buffer.from(meaning.match(/\d+/)[0] + '\nred green blue') };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  assert.ok((await page.locator('#cards').textContent()).includes(meaning), meaning);
  assert.ok(!(await page.locator('#transcript').textContent()).includes(meaning));
  await page.done();
});

test('by keyboard alone: Tab reaches every control and leaves every editor', async () => {
  const page = await open();
  await shows(page, native());
  const controls = await page.evaluate(() => {
    const all = [...document.querySelectorAll('button, input, select, textarea, summary, [tabindex="0"]')]
      .filter((e) => !e.disabled && e.getClientRects().length > 0);
    all.forEach((e, i) => { e.dataset.control = String(i); });
    return all.map((e) => e.tagName.toLowerCase());
  });
  // Tab until focus comes round to the first control again; scrolled boxes are stops too
  const reached = [];
  for (let i = 0; i < 3 * controls.length && (reached.length < 2 || reached[reached.length - 1] !== '0'); ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.dataset.control));
  }
  assert.deepEqual([...new Set(reached.filter((r) => r !== undefined))].map(Number).sort((a, b) => a - b),
    controls.map((_, i) => i));
  controls.forEach((tag, i) => {
    if (tag === 'textarea')
      assert.notEqual(reached[reached.indexOf(String(i)) + 1], String(i), 'Tab leaves the editor');
  });
  await shows(page, native());
  await page.done();
});

test('at a phone\'s width nothing scrolls sideways', async () => {
  const changes = { 'f_str_in.txt': Buffer.from(Array.from({ length: 128 }, (_, i) => 128 + i)),
    'f_arrays_in.txt': Buffer.from(`${'w '.repeat(100)}\n`) };
  const page = await open(linkOf(changes), { width: 360, height: 740 });
  await shows(page, native(changes));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
  await page.done();
});
