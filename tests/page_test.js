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
//   ZELVANOR_INDEX     program.json, the index of src/main.cpp that zelvanor-rewrite writes
//   ZELVANOR_CHROMIUM  the browser (default: chromium on the PATH)
//   ZELVANOR_GXX       the C++ compiler that builds what a section copies (default: g++ on the PATH)
//   ZELVANOR_STEPS_NODE steps.js, the program with its reads recorded, which node runs
//   ZELVANOR_MISTAKES_NATIVE the folder of the native programs of the classic mistakes
//   ZELVANOR_MISTAKES_STEPS_NODE the folder of the traced mistakes that node runs (NAME.js)
//   ZELVANOR_LANGUAGE  the page's language to test in (en, hu); unset, every one of them
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { chromium } = require('playwright-core');
const { default: AxeBuilder } = require('@axe-core/playwright');

const setting = (name) => {
  if (!process.env[name])
    throw new Error(`${name} is not set`);
  return process.env[name];
};
const NAMES = ['f_str_in.txt', 'f_arrayN_in.txt', 'f_array_in.txt', 'f_arraysNM_in.txt', 'f_arrays_in.txt'];
const READERS = ['getStringFromFile', 'getArrayFromFileN', 'getArrayFromFile', 'getArraysFromFileNM', 'getArraysFromFile'];
const CLOSING = '\n\n --- Vege --- ';
const SAMPLES = Object.fromEntries(NAMES.map((n) => [n, fs.readFileSync(path.join(setting('ZELVANOR_EXAMPLES'), n))]));
const STRICT = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// decode: bytes as the page shows them as text: UTF-8, each byte that is in no UTF-8 sequence
// as U+EF00 + the byte (as in the editor; its mark shows its value)
function decode(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length;) {
    const length = [1, 2, 3, 4].find((n) => i + n <= bytes.length && utf8Sequence(bytes.subarray(i, i + n)));
    text += length ? STRICT.decode(bytes.subarray(i, i + length)) : String.fromCharCode(0xef00 + bytes[i]);
    i += length || 1;
  }
  return text;
}

// utf8Sequence: whether bytes are exactly one UTF-8 sequence
function utf8Sequence(bytes) {
  try {
    return [...STRICT.decode(bytes)].length === 1;
  } catch {
    return false;
  }
}

// The page's languages: the tag of each, a browser locale that prefers it, its catalogue, t (an
// entry of it with its placeholders filled in, as the page writes it: numbers in the language's
// way, the plural form chosen by {count}) and the README its ready-made cases and the meanings of
// the messages come from
const LANGUAGES = [['en', 'en-US', 'README.md'], ['hu', 'hu-HU', 'README.hu.md']].map(([lang, locale, readme]) => {
  const texts = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'web', 'lang', `${lang}.json`), 'utf8'));
  const plural = new Intl.PluralRules(lang);
  const number = new Intl.NumberFormat(lang);
  const t = (key, values = {}) => {
    if (!(key in texts))
      throw new Error(`${lang}.json has no entry ${key}`);
    const entry = typeof texts[key] === 'object' ? texts[key][plural.select(values.count)] || texts[key].other : texts[key];
    return entry.replace(/\{(\w+)\}/g, (_, name) => (typeof values[name] === 'number' ? number.format(values[name]) : values[name]));
  };
  return { lang, locale, texts, t, readme: path.join(path.dirname(setting('ZELVANOR_README')), readme) };
});
const languageOf = (lang) => LANGUAGES.find((l) => l.lang === lang);

// The languages of this run: the one ZELVANOR_LANGUAGE names (ctest runs the tests once in each),
// else all of them
const RUN_IN = LANGUAGES.filter((l) => !process.env.ZELVANOR_LANGUAGE || l.lang === process.env.ZELVANOR_LANGUAGE);
if (RUN_IN.length === 0)
  throw new Error(`ZELVANOR_LANGUAGE=${process.env.ZELVANOR_LANGUAGE}: the tests know no such language`);

// inEachLanguage: a test of what the page says, run in each language of this run: fn is given the
// language (LANGUAGES' entry), whose locale opens the page in it
function inEachLanguage(name, fn) {
  for (const language of RUN_IN)
    test(`${name} (${language.lang})`, () => fn(language));
}

// once: a test of what is the same in every language (bytes, keys, sizes, or each language in
// its own table), run with the first language
function once(name, fn) {
  if (RUN_IN.includes(LANGUAGES[0]))
    test(name, fn);
}

// --- What the page says, as patterns ---------------------------------------------------------

// ANY: a value that stands for any text in a sentence that wholly() or anywhere() makes a pattern of
const ANY = '\u0000';

// escaped: text as a regular expression that matches it alone
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// wholly: a pattern that matches exactly text, where each ANY in it may be any text
const wholly = (text) => new RegExp(`^${text.split(ANY).map(escaped).join('.*')}$`);

// anywhere: a pattern that matches text within a longer one, where each ANY in it may be any text
const anywhere = (text) => new RegExp(text.split(ANY).map(escaped).join('.*'));

// listOf: words joined as a list in the language of t, as the page lists them ("eof and fail")
const listOf = (t, words) => new Intl.ListFormat(t('words.listLocale'), { type: 'conjunction' }).format(words);

let browser;
let folder;
let pageUrl;
// The page as build.js painted it, with only its head script (painted.html beside index.html),
// and the script of the page that it lacks
let paintedUrl;
let pageScript;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-page-'));
  fs.copyFileSync(setting('ZELVANOR_PAGE'), path.join(folder, 'index.html'));
  pageUrl = `file://${folder}/index.html`;
  const html = fs.readFileSync(setting('ZELVANOR_PAGE'), 'utf8');
  const from = html.indexOf('<script>', html.indexOf('id="mistakes-wasm"'));
  const to = html.indexOf('</script>', from) + '</script>'.length;
  pageScript = html.slice(from + '<script>'.length, to - '</script>'.length);
  fs.writeFileSync(path.join(folder, 'painted.html'), html.slice(0, from) + html.slice(to));
  paintedUrl = `file://${folder}/painted.html`;
  browser = await chromium.launch({ executablePath: process.env.ZELVANOR_CHROMIUM || which('chromium'), timeout: 0 });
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

// native: the native program's run (or another program's) on the samples, changed by changes
// (NAME: bytes, or null for a missing file): both streams on one file, standard error alone,
// and the exit status
function native(changes = {}, program = setting('ZELVANOR_NATIVE')) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-native-'));
  try {
    for (const name of NAMES) {
      const bytes = name in changes ? changes[name] : SAMPLES[name];
      if (bytes !== null)
        fs.writeFileSync(path.join(dir, name), bytes);
    }
    const sharedFile = path.join(os.tmpdir(), `${path.basename(dir)}.out`);
    const shared = fs.openSync(sharedFile, 'w');
    const run = childProcess.spawnSync(program, [], { cwd: dir, stdio: ['ignore', shared, shared] });
    fs.closeSync(shared);
    const apart = childProcess.spawnSync(program, [], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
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

// open: a new page at the page's address with fragment, in a browser that prefers the language
// of locale, watched for requests, dialogs and the console; done() checks that none of them
// happened.  page.t is the t of the language it opened in; a tab the page opens in the same
// browser has it too.
async function open(fragment = '', viewport = { width: 1280, height: 900 }, permissions = [], locale = 'en-US') {
  const context = await browser.newContext({ viewport, permissions, locale });
  // the language of <html> when its body starts, which the page must have settled by then
  await context.addInitScript(() => new MutationObserver((records, observer) => {
    if (document.body) {
      window.langAtBody = document.documentElement.lang;
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true }));
  // no wait of playwright's ends at a fixed time (30 s by default, which a loaded machine can
  // take): each waits for the page's state, and ctest's timeout bounds the whole run
  context.setDefaultTimeout(0);
  const page = await context.newPage();
  const seen = [];
  page.on('request', (r) => { if (r.url().split('#')[0] !== pageUrl) seen.push(`request ${r.url()}`); });
  page.on('dialog', (d) => { seen.push(`dialog ${d.message()}`); d.dismiss(); });
  page.on('console', (m) => seen.push(`console ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => seen.push(`page error ${e.message}`));
  await page.goto(pageUrl + (fragment ? `#${fragment}` : ''));
  page.t = languageOf(await page.evaluate(() => document.documentElement.lang)).t;
  context.on('page', (tab) => { tab.t = page.t; });
  page.done = async () => {
    await context.close();
    assert.deepEqual(seen, []);
  };
  return page;
}

// tOf: the t of the language a page opened in, for the page or a locator within it
const tOf = (within) => within.t || within.page().t;

// shows: waits until the page shows the native run: the transcript's text, standard error's
// part of it, and the exit status
async function shows(page, want) {
  const transcript = page.getByRole('region', { name: page.t('page.transcript'), exact: true });
  const status = page.getByLabel(page.t('page.status'), { exact: true });
  const shared = decode(want.shared);
  await page.waitForFunction(([text, code]) => document.getElementById('transcript').textContent === text &&
    document.getElementById('status').textContent === code, [shared, String(want.status)]);
  assert.equal(await transcript.textContent(), shared);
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

// partsOf: a transcript cut where each reader's heading starts a line: main's part (the banner,
// and the closing text with its two line ends when the run got there) and each reader's part,
// '' for a reader the run did not reach
function partsOf(text) {
  const starts = [];
  let from = 0;
  for (const reader of READERS) {
    const at = text.indexOf(`\n${reader}: \n`, from);
    if (at < 0)
      break;
    starts.push({ reader, at: at + 1 });
    from = at + reader.length + 4;
  }
  const closing = starts.length === READERS.length && text.endsWith(CLOSING) ? text.length - CLOSING.length : text.length;
  const found = Object.fromEntries(READERS.map((reader) => [reader, '']));
  found.main = text.slice(0, starts.length > 0 ? starts[0].at : text.length) + text.slice(closing);
  starts.forEach((start, k) => { found[start.reader] = text.slice(start.at, k + 1 < starts.length ? starts[k + 1].at : closing); });
  return found;
}

// outputOf: the element that holds the part of the transcript that reader (or main) wrote
const outputOf = (within, reader) => within.getByRole('region', { name: tOf(within)('parts.output', { name: reader }), exact: true });

// editorText: the text the editor of a file holds (a locator of its content element), read from
// CodeMirror's own view of it, which its content element belongs to
const editorText = (editor) => editor.evaluate((e) => e.cmTile.root.view.state.doc.toString());

// sectionOf: the section of reader (or main)
const sectionOf = (page, reader) => page.getByRole('region', { name: reader, exact: true });

// noViolations: axe-core finds nothing on the page as it stands; where says when, in the message
async function noViolations(page, where) {
  const { violations } = await new AxeBuilder({ page }).analyze();
  assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [], where);
}

// The page as it paints before its script has run, opened with the samples, with a link's
// files and with predict=, with JavaScript off and with its head script alone (the painted
// copy): it must show no answer that is not the run's; without any script, none at all
const BEFORE_THE_SCRIPT = [
  { fragment: '', head: false },
  { fragment: linkOf({ 'f_str_in.txt': Buffer.from('other\n') }), head: false },
  { fragment: 'predict=getArrayFromFile', head: false },
  { fragment: linkOf({ 'f_str_in.txt': Buffer.from('other\n') }), head: true },
  { fragment: 'predict=getArrayFromFile', head: true },
];

inEachLanguage('before its script has run, the page shows no output, no transcript and no exit status, and its body is busy', async ({ locale }) => {
  for (const { fragment, head } of BEFORE_THE_SCRIPT) {
    const context = await browser.newContext({ javaScriptEnabled: head, locale });
    const page = await context.newPage();
    await page.goto((head ? paintedUrl : pageUrl) + (fragment ? `#${fragment}` : ''));
    const where = `#${fragment}${head ? ', the head script alone' : ''}`;
    assert.equal(await page.locator('body').getAttribute('data-busy'), '', where);
    assert.deepEqual(await page.locator('.output, #status').evaluateAll((all) =>
      all.filter((e) => e.checkVisibility()).map((e) => e.innerText).filter((t) => t !== '')), [],
      where);
    await context.close();
  }
});

// The samples' page in a language, as the browser's languages or the address choose it (lang=
// in a browser that prefers another language): its first paint (the painted copy, with its head
// script alone) must show what the page's script shows once it has run them, and nothing shift
// as the script takes it over
const paintedIn = ({ lang, locale }) => [
  { fragment: '', locale },
  { fragment: `lang=${lang}`, locale: LANGUAGES.find((other) => other.lang !== lang).locale },
];

// shown: what a page shows: its language, its exit status, its transcript, each section's
// output, and all the text of its sections (of what is drawn: a copy of another language is not)
const shown = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  status: document.getElementById('status').innerText,
  transcript: document.getElementById('transcript').innerText,
  outputs: [...document.querySelectorAll('.part .result > .output')].filter((output) => output.checkVisibility())
    .map((output) => output.innerText),
  sections: document.getElementById('parts').innerText,
}));

inEachLanguage('the first paint of the samples is the page\'s own run of them, in the language of the browser or the address', async (language) => {
  for (const { fragment, locale } of paintedIn(language)) {
    const context = await browser.newContext({ locale });
    const painted = await context.newPage();
    await painted.goto(paintedUrl + (fragment ? `#${fragment}` : ''));
    const first = await shown(painted);
    await context.close();
    const page = await open(fragment, undefined, [], locale);
    await page.waitForFunction(() => !document.body.hasAttribute('data-busy'));
    const run = await shown(page);
    assert.equal(first.lang, language.lang, `#${fragment} in ${locale}`);
    assert.equal(first.status, '0', `#${fragment} in ${locale}`);
    assert.deepEqual(first, run, `#${fragment} in ${locale}`);
    await page.done();
  }
});

once('keys typed into the painted page before its script takes over are kept, with the focus and the cursor', async () => {
  // the painted copy lacks the script; it is put back by playwright, past the page's policy
  const context = await browser.newContext({ bypassCSP: true });
  context.setDefaultTimeout(0);
  const page = await context.newPage();
  await page.goto(paintedUrl);
  page.t = languageOf(await page.evaluate(() => document.documentElement.lang)).t;
  const editor = page.getByRole('textbox', { name: 'f_str_in.txt', exact: true });
  await editor.click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' x');
  await page.keyboard.press('Enter');
  await page.keyboard.type('y');
  await page.addScriptTag({ content: pageScript });
  const typed = Buffer.concat([SAMPLES['f_str_in.txt'], Buffer.from(' x\ny')]);
  await shows(page, native({ 'f_str_in.txt': typed }));
  assert.equal(await editorText(editor), decode(typed));
  await page.keyboard.type('z');
  assert.equal(await editorText(editor), `${decode(typed)}z`);
  await context.close();
});

inEachLanguage('the worked example, opened from disk', async ({ locale }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  await page.done();
});

once('links: the README\'s examples, a CR LF file, a missing file, bytes 128 to 255', async () => {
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

inEachLanguage('bytes that are not UTF-8 are shown by their values in hex, never as U+FFFD, named by their titles', async ({ locale, t }) => {
  const page = await open(linkOf({ 'f_str_in.txt': Buffer.from([0x61, 0xe9, 0x62]) }), undefined, [], locale);
  await shows(page, native({ 'f_str_in.txt': Buffer.from([0x61, 0xe9, 0x62]) }));
  const bad = page.locator('#transcript .bad');
  assert.equal(await bad.count(), 1);
  assert.equal(await bad.textContent(), '\uefe9', 'the character that stands for byte E9 in the editor');
  assert.match(await bad.evaluate((e) => getComputedStyle(e, '::after').content), /E9/);
  assert.equal(await page.locator('#transcript').getByRole('img', { name: t('textmarks.notUtf8', { hex: 'E9' }), exact: true }).count(), 1);
  assert.ok(!(await page.locator('body').textContent()).includes('\uFFFD'), 'no replacement character anywhere');
  await page.done();
});

once('an edit typed into a file, kept in the address across a reload', async () => {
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
  assert.equal(await editorText(editor), 'one two\nthree\nfour\tfive');
  await page.done();
});

inEachLanguage('the missing switch', async ({ locale, t }) => {
  const page = await open('', undefined, [], locale);
  const missing = page.getByLabel(t('editors.missingLabel', { name: 'f_arrayN_in.txt' }));
  await missing.check();
  await shows(page, native({ 'f_arrayN_in.txt': null }));
  await missing.uncheck();
  await shows(page, native());
  await page.done();
});

inEachLanguage('the whitespace switch marks by style, the text unchanged', async ({ locale, t }) => {
  const changes = { 'f_array_in.txt': Buffer.from('a\tb  c\r\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  const want = native(changes);
  await shows(page, want);
  const blank = page.locator('#transcript .ws.sp').first();
  const lineEnd = page.locator('#transcript .ws.lf').first();
  assert.equal(await blank.evaluate((e) => getComputedStyle(e).backgroundImage), 'none');
  await page.getByLabel(t('page.whitespace')).check();
  assert.notEqual(await blank.evaluate((e) => getComputedStyle(e).backgroundImage), 'none');
  assert.notEqual(await lineEnd.evaluate((e) => getComputedStyle(e, '::before').content), 'none');
  assert.notEqual(await page.locator('.cm-mark-tab').first().evaluate((e) => getComputedStyle(e).backgroundImage), 'none');
  assert.ok(await page.locator('.cm-mark-blank').count() > 0, 'the blanks of the files are marked');
  await shows(page, want);
  const parts = partsOf(decode(want.shared));
  for (const name of ['main', ...READERS])
    assert.equal(await outputOf(page, name).textContent(), parts[name], name);
  await page.done();
});

inEachLanguage('the README\'s examples picked as ready-made cases, and line ends switched to CR LF', async ({ locale, t, readme }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  // each case is named by its file and words of the language's README (its Markdown left out)
  const prose = fs.readFileSync(readme, 'utf8').replace(/[*`]/g, '').replace(/\s+/g, ' ');
  const picker = page.getByLabel(t('page.case'), { exact: true });
  for (const [i, f] of readmeFiles().entries()) {
    const name = await picker.locator(`option[value="${i}"]`).textContent();
    assert.ok(name.startsWith(`${f.name}: `), name);
    assert.ok(prose.includes(name.slice(`${f.name}: `.length)), `${name} is not in ${path.basename(readme)}`);
    await picker.selectOption(String(i));
    await page.getByRole('button', { name: t('page.loadCase'), exact: true }).click();
    await shows(page, native({ [f.name]: f.bytes }));
  }
  await page.getByRole('button', { name: t('page.reset'), exact: true }).click();
  await shows(page, native());
  // the cases of mistakes chose their mistakes; with none, the address holds the files alone
  await chooseNoMistake(page);
  // CR LF reads like LF, so the transcript stays; the link shows that the bytes changed
  const crlf = Buffer.from('x y\r\nz\r\n');
  await page.getByLabel(t('editors.lineEndsLabel', { name: 'f_arrays_in.txt' }), { exact: true }).selectOption('crlf');
  await page.waitForFunction((part) => document.getElementById('link').value === part && location.hash === `#${part}`,
    linkOf({ 'f_arrays_in.txt': crlf }));
  await shows(page, native({ 'f_arrays_in.txt': crlf }));
  await page.done();
});

inEachLanguage('a pasted link, and one pasted as its part after #', async ({ locale, t }) => {
  const page = await open('', undefined, [], locale);
  const paste = page.getByLabel(t('page.paste'));
  const openLink = page.getByRole('button', { name: t('page.openLink') });
  const first = { 'f_str_in.txt': Buffer.from('  pasted word'), 'f_array_in.txt': null };
  await paste.fill(`https://example.org/zelvanor/index.html#${linkOf(first)}`);
  await openLink.click();
  await shows(page, native(first));
  const second = { 'f_arraysNM_in.txt': Buffer.from('2 150\n') };
  await paste.fill(linkOf(second));
  await openLink.click();
  await shows(page, native(second));
  await page.done();
});

once('a file of HTML and script shows as text', async () => {
  const changes = { 'f_array_in.txt': Buffer.from('<b>x</b> <img src=x onerror=alert(1)> <script>alert(2)</script>\n'),
    'f_str_in.txt': Buffer.from('<iframe src="https://example.org/"></iframe>') };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  assert.equal(await page.locator('#transcript b, #transcript img, #transcript script, #transcript iframe').count(), 0);
  assert.equal(await page.locator('body img, body iframe, body b').count(), 0);
  await page.done();
});

once('by keyboard alone: Tab reaches every control and leaves every editor', async () => {
  const page = await open();
  await shows(page, native());
  const controls = await page.evaluate(() => {
    const all = [...document.querySelectorAll('a[href], button, input, select, .editor, summary, [tabindex="0"]')]
      .filter((e) => !e.disabled && e.getClientRects().length > 0);
    all.forEach((e, i) => { e.dataset.control = String(i); });
    return all.map((e) => (e.matches('.editor') ? 'editor' : e.tagName.toLowerCase()));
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
    if (tag === 'editor')
      assert.notEqual(reached[reached.indexOf(String(i)) + 1], String(i), 'Tab leaves the editor');
  });
  await shows(page, native());
  await page.done();
});

inEachLanguage('at a phone\'s width nothing scrolls sideways', async ({ locale }) => {
  const changes = { 'f_str_in.txt': Buffer.from(Array.from({ length: 128 }, (_, i) => 128 + i)),
    'f_arrays_in.txt': Buffer.from(`${'w '.repeat(100)}\n`) };
  const page = await open(linkOf(changes), { width: 360, height: 740 }, [], locale);
  await shows(page, native(changes));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
  await page.done();
});

inEachLanguage('one section a reader, in main\'s order: its file, its part of the transcript, the meaning of its messages, its source', async ({ locale, t, readme }) => {
  const source = fs.readFileSync(setting('ZELVANOR_SOURCE'), 'utf8');
  const index = JSON.parse(fs.readFileSync(setting('ZELVANOR_INDEX'), 'utf8'));
  const meaning = fs.readFileSync(readme, 'utf8').split('\n').find((line) => line.startsWith('| `Figyelmeztetes! Kevesebb elem van.')).split(' | ')[1];
  const cases = [{}, { 'f_arrayN_in.txt': Buffer.from(`${meaning.match(/\d+/)[0]}\nred green blue`) }, { 'f_array_in.txt': null },
    { 'f_str_in.txt': Buffer.from([0x61, 0xe9, 0x62]), 'f_arraysNM_in.txt': Buffer.from('2 3\r\na b c\r\nd e f\r\n') }];
  for (const changes of cases) {
    const page = await open(linkOf(changes), undefined, [], locale);
    const want = native(changes);
    await shows(page, want);
    const parts = partsOf(decode(want.shared));
    assert.deepEqual(await page.locator('section[aria-label]').evaluateAll((all) => all.map((e) => e.getAttribute('aria-label'))),
      ['main', ...READERS]);
    assert.equal(await outputOf(sectionOf(page, 'main'), 'main').textContent(), parts.main);
    const errors = [];
    for (const [k, reader] of READERS.entries()) {
      const section = sectionOf(page, reader);
      assert.equal(await section.getByRole('textbox', { name: NAMES[k], exact: true }).getAttribute('contenteditable'),
        changes[NAMES[k]] === null ? 'false' : 'true', 'a missing file\'s editor takes no keys');
      assert.equal(await section.getByRole('button', { name: t('editors.loadLabel', { name: NAMES[k] }), exact: true }).count(), 1);
      const output = outputOf(section, reader);
      assert.equal(await output.textContent(), parts[reader], reader);
      errors.push(...await output.locator('.err').allTextContents());
      const { comment, last } = index.definitions.find((d) => d.name === reader);
      const definition = source.split('\n').slice(comment - 1, last).join('\n');
      assert.ok((await section.locator('.source').first().textContent()).includes(definition), reader);
      assert.equal(await section.getByRole('button', { name: t('cards.copy'), exact: true }).count(), 1);
      const meant = (await section.textContent()).includes(meaning);
      assert.equal(meant, reader === 'getArrayFromFileN' && 'f_arrayN_in.txt' in changes, reader);
      assert.ok(!(await output.textContent()).includes(meaning));
    }
    assert.equal(errors.join(''), decode(want.err));
    await page.done();
  }
});

// The meaning of the warning of fewer words, for a counted list's file, in each language: the
// README's sentence with the message's numbers put in, its noun agreeing with the count (in
// Hungarian the noun after a number stays as it is)
const FEWER_MEANINGS = [
  ['3\na\n', { en: 'Instead of 3, only 1 value could be read.', hu: 'A megadott 3 helyett csak 1 értéket sikerült beolvasni.' }],
  ['5\na b c\n', { en: 'Instead of 5, only 3 values could be read.', hu: 'A megadott 5 helyett csak 3 értéket sikerült beolvasni.' }],
  ['1\n', { en: 'Instead of 1, only 0 values could be read.', hu: 'A megadott 1 helyett csak 0 értéket sikerült beolvasni.' }],
];

inEachLanguage('a message\'s meaning with the message\'s numbers, each noun agreeing with its number', async ({ lang, locale }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  for (const [file, { [lang]: meaning }] of FEWER_MEANINGS) {
    const changes = { 'f_arrayN_in.txt': Buffer.from(file) };
    await page.goto(`${pageUrl}#${linkOf(changes)}`);
    await shows(page, native(changes));
    const said = await sectionOf(page, 'getArrayFromFileN').locator('.meanings').textContent();
    assert.ok(said.endsWith(` ${meaning}`), `${JSON.stringify(file)}: ${said}`);
  }
  await page.done();
});

inEachLanguage('each file and its output on one screen at 1400 and at 360 px; at 360 only an editor scrolls sideways, a long line wraps', async ({ locale }) => {
  const long = { 'f_arrayN_in.txt': Buffer.from(`150 ${'longword '.repeat(40)}\n`) };
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 360, height: 800 }]) {
    for (const changes of [{}, long]) {
      const page = await open(linkOf(changes), viewport, [], locale);
      const want = native(changes);
      await shows(page, want);
      const parts = partsOf(decode(want.shared));
      for (const [k, reader] of READERS.entries()) {
        const section = sectionOf(page, reader);
        const output = outputOf(section, reader);
        const top = (locator) => locator.evaluate((e) => e.getBoundingClientRect().top + scrollY);
        const apart = Math.abs(await top(section.getByLabel(NAMES[k], { exact: true })) - await top(output));
        assert.ok(apart < viewport.height, `${reader} at ${viewport.width} px: ${apart} px apart`);
        assert.equal(await output.textContent(), parts[reader]);
      }
      if (viewport.width === 360) {
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
        const sideways = await page.evaluate(() => {
          const within = (root) => [...root.querySelectorAll('*')].flatMap((e) => [e, ...(e.shadowRoot ? within(e.shadowRoot) : [])]);
          return within(document.body)
            .filter((e) => e.scrollWidth > e.clientWidth + 1 && /auto|scroll/.test(getComputedStyle(e).overflowX))
            .map((e) => (e.matches('.cm-scroller') ? 'editor' : e.tagName));
        });
        assert.ok(sideways.every((tag) => tag === 'editor'), sideways.join(' '));
      }
      if (changes === long) {
        const line = outputOf(page, 'getArrayFromFileN').locator('.line').filter({ hasText: 'Hiba!' });
        const [height, mark] = await line.evaluate((e) => [e.getBoundingClientRect().height, getComputedStyle(e).backgroundImage]);
        assert.ok(viewport.width > 1000 || height >= 40, `the message is on one row of ${height} px`);
        assert.match(mark, /gradient/);
      }
      await page.done();
    }
  }
});

inEachLanguage('the rules where the output is: a CR LF line end reads as LF, an empty line is a row; each with its case', async ({ locale, t }) => {
  const page = await open('', undefined, [], locale);
  const samples = native();
  await shows(page, samples);
  const whitespace = page.getByLabel(t('page.whitespace'), { exact: true });
  const load = (file, rule) => t('rules.load', { label: t(rule, { file }) });
  for (const [k, reader] of READERS.entries()) {
    const section = sectionOf(page, reader);
    const button = section.getByRole('button', { name: load(NAMES[k], 'rules.crlfCase'), exact: true });
    const byLines = ['getArrayFromFileN', 'getArraysFromFileNM', 'getArraysFromFile'].includes(reader);
    assert.equal(await button.count(), byLines ? 1 : 0, reader);
    if (!byLines)
      continue;
    assert.ok((await section.textContent()).includes(t('rules.crlf')), reader);
    await whitespace.uncheck();
    await button.click();
    const crlf = Buffer.from(SAMPLES[NAMES[k]].toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
    const want = native({ [NAMES[k]]: crlf });
    await shows(page, want);
    assert.equal(await page.locator('#link').inputValue(), linkOf({ [NAMES[k]]: crlf }));
    // the same output as the LF samples give, and each CR marked in the file
    assert.equal(await outputOf(section, reader).textContent(), partsOf(decode(samples.shared))[reader]);
    assert.ok(await whitespace.isChecked());
    const marks = await section.locator('.cm-mark').filter({ hasText: /^CR$/ }).evaluateAll((all) => all.map((e) => e.title));
    assert.equal(marks.length, crlf.toString('latin1').split('\r\n').length - 1);
    assert.ok(marks.every((m) => m === `${t('textmarks.carriageReturn')} (CR, 0D)`), marks.join(' '));
  }
  const section = sectionOf(page, 'getArraysFromFile');
  assert.ok((await section.textContent()).includes(t('rules.emptyLine')));
  await section.getByRole('button', { name: load('f_arrays_in.txt', 'rules.emptyLineCase'), exact: true }).click();
  const sample = SAMPLES['f_arrays_in.txt'].toString('latin1');
  const empty = Buffer.from(sample.replace('\n', '\n\n'), 'latin1');
  const want = native({ 'f_arrays_in.txt': empty });
  await shows(page, want);
  assert.equal(await outputOf(section, 'getArraysFromFile').textContent(), partsOf(decode(want.shared)).getArraysFromFile);
  assert.match(await outputOf(section, 'getArraysFromFile').textContent(), /\n(; )+\n/);
  await page.done();
});

// What the program that a test makes of a copied reader prints with, after the copy, so that its
// headers can't make up for one the copy left out; and the body of its main for each kind of reader
const PRINTING = `
#include <iostream>
#include <string>

void printRow(int count, const std::string row[])
{
    for (int i = 0; i < count; ++i)
        std::cout << row[i] << "; ";
    std::cout << "\\n";
}
`;
const MAINS = {
  word: (reader, file) => `    std::string s;\n    ${reader}("${file}", s);\n    std::cout << s << "\\n\\n";\n`,
  list: (reader, file) => `    static std::string list[MAXN];\n    int N = 0;\n    ${reader}("${file}", N, list);\n` +
    '    std::cout << N << "\\n";\n    printRow(N, list);\n    std::cout << "\\n";\n',
  grid: (reader, file) => `    static std::string grid[MAXN][MAXN];\n    int N = 0, M = 0;\n    ${reader}("${file}", N, M, grid);\n` +
    '    std::cout << N << "\\n" << M << "\\n";\n    for (int i = 0; i < N; ++i)\n        printRow(M, grid[i]);\n    std::cout << "\\n";\n',
};
const KINDS = ['word', 'list', 'list', 'grid', 'grid'];

inEachLanguage('Copy what you need: a block that compiles as it stands, built with g++ and run on the sample', async ({ locale, t }) => {
  const gxx = process.env.ZELVANOR_GXX || which('g++');
  const exec = require('node:util').promisify(childProcess.execFile);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-copy-'));
  try {
    const page = await open('', undefined, ['clipboard-read', 'clipboard-write'], locale);
    const want = partsOf(decode(native().shared));
    await shows(page, native());
    const runs = [];
    for (const [k, reader] of READERS.entries()) {
      const section = sectionOf(page, reader);
      await section.getByRole('button', { name: t('cards.copy'), exact: true }).click();
      const status = section.getByRole('status').filter({ hasText: /\S/ });
      await status.waitFor();
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(await status.textContent(), t('cards.copied', { count: copied.split('\n').length - 1 }), reader);
      assert.match(copied, /^(#include <\w+>\n)+\n/, reader);
      assert.ok(!copied.includes('src/main.cpp'), reader);
      const program = path.join(dir, reader);
      fs.writeFileSync(`${program}.cpp`,
        `${copied}${PRINTING}\nint main()\n{\n    std::cout << "${reader}: \\n";\n${MAINS[KINDS[k]](reader, NAMES[k])}}\n`);
      fs.writeFileSync(path.join(dir, NAMES[k]), SAMPLES[NAMES[k]]);
      runs.push(exec(gxx, ['-std=c++17', '-Wall', '-Wextra', '-Wpedantic', '-Werror', `${program}.cpp`, '-o', program])
        .then(() => exec(program, [], { cwd: dir }))
        .then(({ stdout }) => assert.equal(stdout, want[reader], reader)));
    }
    await Promise.all(runs);
    await page.done();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

once('whitespace marks at a contrast of 4.5:1 at least, in the files, their bytes and the transcript', async () => {
  const changes = { 'f_array_in.txt': Buffer.from('a\tb  c\r\n'), 'f_str_in.txt': Buffer.from('a \rb\tc\n'),
    'f_arrayN_in.txt': Buffer.from('5\nred green blue\n') };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  await page.getByLabel(page.t('page.whitespace'), { exact: true }).check();
  const marks = await page.evaluate(() => {
    const rgb = (text) => { const m = /rgba?\(([^)]+)\)/.exec(text); return m && m[1].split(',').map(Number); };
    const light = (c) => c.slice(0, 3).map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
      .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
    const paper = (e) => {
      for (; e; e = e.parentElement) {
        const c = rgb(getComputedStyle(e).backgroundColor);
        if (c && (c.length < 4 || c[3] > 0))
          return c;
      }
      return [255, 255, 255];
    };
    const ratio = (ink, e) => {
      const [a, b] = [light(ink), light(paper(e))];
      return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    };
    const inPage = [...document.querySelectorAll('.ws')].map((e) => {
      const before = getComputedStyle(e, '::before');
      const ink = e.classList.contains('sp') ? rgb(getComputedStyle(e).backgroundImage) : before.content !== 'none' && rgb(before.color);
      return ink && { where: `${e.closest('.bytes, .output').classList[0]}${e.closest('.err') ? ' err' : ''} ${e.className}`, ratio: ratio(ink, e) };
    });
    const inEditors = [...document.querySelectorAll('.editor')].flatMap((host) => [...host.shadowRoot.querySelectorAll('[class*="cm-mark"]')])
      .map((e) => {
        const drawn = e.matches('.cm-mark-tab, .cm-mark-blank');
        return { where: `editor ${e.className}`, ratio: ratio(rgb(drawn ? getComputedStyle(e).backgroundImage : getComputedStyle(e).color), e) };
      });
    return inPage.concat(inEditors).filter(Boolean);
  });
  for (const where of ['editor', 'output', 'output err'])
    assert.ok(marks.some((m) => m.where.startsWith(`${where} `)), where);
  const faint = marks.filter((m) => m.ratio < 4.5);
  assert.deepEqual(faint, []);
  await page.done();
});

once('links at the top to each section, and the focus after Load the case on the first section the case changed', async () => {
  const page = await open();
  await shows(page, native());
  const nav = page.getByRole('navigation', { name: page.t('page.sections'), exact: true });
  const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  for (const name of ['main', ...READERS]) {
    await nav.getByRole('link', { name, exact: true }).click();
    assert.equal(await focused(), name);
  }
  assert.equal(await page.evaluate(() => location.hash), '', 'the address still carries the files');
  await shows(page, native());
  // an edit in the third file, then a case for the fourth: the third changes back first
  const editor = page.getByLabel('f_array_in.txt', { exact: true });
  await editor.focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' four');
  await shows(page, native({ 'f_array_in.txt': Buffer.from('one two\nthree\n four') }));
  const examples = readmeFiles();
  const load = async (name) => {
    const i = examples.findIndex((f) => f.name === name);
    await page.getByLabel(page.t('page.case'), { exact: true }).selectOption(String(i));
    await page.getByRole('button', { name: page.t('page.loadCase'), exact: true }).click();
    await shows(page, native({ [name]: examples[i].bytes }));
  };
  await load('f_arraysNM_in.txt');
  assert.equal(await focused(), 'getArrayFromFile');
  await load('f_arraysNM_in.txt');
  assert.equal(await focused(), 'getArraysFromFileNM', 'a case that changes nothing: its own section');
  await load('f_arrayN_in.txt');
  assert.equal(await focused(), 'getArrayFromFileN');
  await page.done();
});

inEachLanguage('axe-core finds nothing at 1400 and at 360 px, after a run that ends in an error, with the whitespace view on', async ({ locale, t }) => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 360, height: 800 }]) {
    for (const changes of [{}, { 'f_arraysNM_in.txt': Buffer.from('2 150\n'), 'f_str_in.txt': Buffer.from('a \rb') }]) {
      const page = await open(linkOf(changes), viewport, [], locale);
      await shows(page, native(changes));
      for (const whitespace of [false, true]) {
        await page.getByLabel(t('page.whitespace'), { exact: true }).setChecked(whitespace);
        await noViolations(page, `at ${viewport.width} px, whitespace ${whitespace ? 'on' : 'off'}`);
      }
      await page.done();
    }
  }
});

// --- Nothing a learner does is lost -------------------------------------------------------------

// idle: waits until the page has read, kept and run every change, and shows a run
const idle = (page) => page.waitForFunction(() => !document.body.hasAttribute('data-busy') &&
  document.getElementById('status').textContent !== '');

// goTo: the page's address changed to fragment, as a learner would edit it, once the page is idle:
// while it is busy, its own change of the address (a step view followed at most five times a
// second) may come before the hashchange and stand in place of fragment
async function goTo(page, fragment) {
  await idle(page);
  await page.evaluate((to) => { location.hash = to; }, fragment);
}

// edited: a new page (in the language of locale) whose third file has a word typed at its end,
// shown and kept; the files that edit makes
async function edited(options = [], locale = 'en-US') {
  const page = await open('', undefined, options, locale);
  await shows(page, native());
  await page.getByLabel('f_array_in.txt', { exact: true }).focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' four');
  const changes = { 'f_array_in.txt': Buffer.from('one two\nthree\n four') };
  await shows(page, native(changes));
  await idle(page);
  return { page, changes };
}

// onScreen: the text of every editor, the address and the transcript
const onScreen = (page) => page.evaluate(() => [...document.querySelectorAll('.editor')]
  .map((host) => host.shadowRoot.querySelector('.cm-content').cmTile.root.view.state.doc.toString())
  .concat(location.hash, document.getElementById('transcript').textContent));

// What the page says of a pasted link it can't open, given why, in the language of t: a problem
// of its files, or nothing in it usable, since each of its names is left out for a reason; and
// the reasons it gives most: a name that is none of the link's, bytes not in base64url, a name
// that is none of the readers'
const refused = (t, problem) => t('links.refused', { where: t('links.pastedSubject'), problem });
const unusable = (t, ...left) => refused(t, t('links.nothingUsable', { left: left.join('; ') }));
const unknown = (t, name, entry = 'links.unknown') => t(entry, { name, files: NAMES.join(', '), extras: ANY });
const notBase64url = (t, part) => refused(t, t('links.notBase64url', { name: 'f_str_in.txt', part }));
const notReader = (t, value) => t('readlinks.unknownReader', { value, readers: READERS.join(', ') });

// The links that must change nothing: what each holds, and what the message beside the field
// says, in the language of t
const BAD_LINKS = [
  ['', (t) => t('links.pasteEmpty')],
  ['   ', (t) => t('links.pasteEmpty')],
  ['f_str_in.tx=cGVhcg', (t) => unusable(t, unknown(t, 'f_str_in.tx'))],
  ['F_str_in.txt=cGVhcg', (t) => unusable(t, unknown(t, 'F_str_in.txt'))],
  ['f_str_in.txt=cGVhcg&amp;f_array_in.txt=-', (t) => refused(t, t('links.amp', { part: 'amp;f_array_in.txt=-' }))],
  ['f_str_in.txt=cGVhcg.', (t) => notBase64url(t, 'f_str_in.txt=cGVhcg.')],
  ['f_str_in.txt=cGVh%0Acg', (t) => notBase64url(t, 'f_str_in.txt=cGVh%0Acg')],
  ['f_str_in.txt=cGVh cg', (t) => notBase64url(t, 'f_str_in.txt=cGVh cg')],
  ['f_str_in.txt=cGVhcg=', (t) => notBase64url(t, 'f_str_in.txt=cGVhcg=')],
  ['f_str_in.txt=cGVhcg===', (t) => notBase64url(t, 'f_str_in.txt=cGVhcg===')],
  ['f_str_in.txt=cGVh=cg', (t) => notBase64url(t, 'f_str_in.txt=cGVh=cg')],
  ['f_str_in.txt=cGVhc', (t) => notBase64url(t, 'f_str_in.txt=cGVhc')],
  ['f_str_in.txt=cGVhch', (t) => notBase64url(t, 'f_str_in.txt=cGVhch')],
  ['f_str_in.txt=cGVhcg&f_str_in.txt=-', (t) => refused(t, t('links.twice', { name: 'f_str_in.txt' }))],
  ['f_str_in.txt', (t) => refused(t, t('links.noBytes', { name: 'f_str_in.txt' }))],
  ['f_str_in.txt=cGVhcg&', (t) => refused(t, unknown(t, '', 'links.unknownNoValue'))],
  ['https://example.org/index.html', (t) => refused(t, unknown(t, 'https://example.org/index.html', 'links.unknownNoValue'))],
  ['https://example.org/index.html#f_str_in.txt=cGVhcg#', (t) => notBase64url(t, 'f_str_in.txt=cGVhcg#')],
  ['predict=', (t) => unusable(t, `predict=: ${notReader(t, '')}`)],
  ['predict', (t) => refused(t, t('links.noValue', { name: 'predict' }))],
  ['mistake=eof_loops', (t) => unusable(t, `mistake=eof_loops: ${t('mistakes.unknown', { value: 'eof_loops', names: ANY })}`)],
  ['mistake=', (t) => unusable(t, `mistake=: ${t('mistakes.unknown', { value: '', names: ANY })}`)],
  ['f_str_in.txt=cGVhcg&mistake', (t) => refused(t, t('links.noValue', { name: 'mistake' }))],
  ['#', (t) => refused(t, t('links.empty'))],
  ['toString=x', (t) => unusable(t, unknown(t, 'toString'))],
  ['constructor=x&__proto__=y', (t) => unusable(t, unknown(t, 'constructor'), unknown(t, '__proto__'))],
  ['read=4', (t) => unusable(t, `read=4: ${t('readlinks.noView')}`)],
  ['view=getArrayFromFil&read=2', (t) => unusable(t, `view=getArrayFromFil: ${notReader(t, 'getArrayFromFil')}`, `read=2: ${t('readlinks.noView')}`)],
  ['f_str_in.txt=cGVhcg&view', (t) => refused(t, t('links.noValue', { name: 'view' }))],
];

inEachLanguage('a link that does not read whole changes nothing and says why beside the field; Enter opens one', async ({ locale, t }) => {
  const { page } = await edited([], locale);
  const field = page.getByLabel(t('page.paste'), { exact: true });
  const button = page.getByRole('button', { name: t('page.openLink'), exact: true });
  const notice = page.locator('#paste-notice');
  const before = await onScreen(page);
  for (const [k, [link, says]] of BAD_LINKS.entries()) {
    await field.fill(link);
    assert.equal(await notice.textContent(), '', 'what the field changes, the notice of its last link goes with');
    if (k % 2 === 0)
      await button.click();
    else
      await field.press('Enter');
    assert.match(await notice.textContent(), wholly(says(t)), JSON.stringify(link));
    assert.ok(await button.isEnabled());
    assert.deepEqual(await onScreen(page), before, JSON.stringify(link));
  }
  await shows(page, native({ 'f_array_in.txt': Buffer.from('one two\nthree\n four') }));
  // padded to a multiple of 4, or not padded at all; Enter opens it, the second time to the files already on screen
  const files = listOf(t, ['f_str_in.txt', 'f_arrayN_in.txt']);
  const opened = t('links.openedNamed', { where: t('links.pastedObject'), files, count: 2 });
  for (const [link, after] of [['f_str_in.txt=cGVhcg==&f_arrayN_in.txt=MQp4eQ', t('notices.undo')],
    ['#f_str_in.txt=cGVhcg&f_arrayN_in.txt=MQp4eQ==', t('editors.same')]]) {
    await field.fill(link);
    await field.press('Enter');
    await shows(page, native({ 'f_str_in.txt': Buffer.from('pear'), 'f_arrayN_in.txt': Buffer.from('1\nxy') }));
    assert.equal(await notice.textContent(), `${opened} ${after}`, link);
  }
  await page.done();
});

once('Undo puts back what a link, Reset, a case, a rule\'s case and a file loaded from disk replaced', async () => {
  const { page, changes } = await edited();
  const { t } = page;
  const kept = await onScreen(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-load-'));
  const loaded = path.join(dir, 'mine.txt');
  fs.writeFileSync(loaded, 'from disk\n');
  const actions = [
    ['a pasted link', '#paste-notice', async () => {
      await page.getByLabel(t('page.paste'), { exact: true }).fill(linkOf({ 'f_str_in.txt': Buffer.from('pear') }));
      await page.getByRole('button', { name: t('page.openLink'), exact: true }).click();
    }, { 'f_str_in.txt': Buffer.from('pear') }],
    ['Reset', '#notice', () => page.getByRole('button', { name: t('page.reset'), exact: true }).click(), {}],
    ['a case', '#notice', async () => {
      await page.getByLabel(t('page.case'), { exact: true }).selectOption({ label: t('cases.missing', { file: 'f_str_in.txt' }) });
      await page.getByRole('button', { name: t('page.loadCase'), exact: true }).click();
    }, { 'f_str_in.txt': null }],
    ['a rule\'s case', '.rule-list .notice', () => sectionOf(page, 'getArraysFromFile')
      .getByRole('button', { name: t('rules.load', { label: t('rules.emptyLineCase', { file: 'f_arrays_in.txt' }) }), exact: true }).click(),
    { 'f_arrays_in.txt': Buffer.from(SAMPLES['f_arrays_in.txt'].toString('latin1').replace('\n', '\n\n'), 'latin1') }],
    ['a load', '.file .notice', () => sectionOf(page, 'getArrayFromFile').locator('input[type=file]').setInputFiles(loaded),
      { 'f_array_in.txt': Buffer.from('from disk\n') }],
  ];
  try {
    for (const [what, where, act, replaced] of actions) {
      await act();
      await shows(page, native(replaced));
      const undo = page.locator(where).filter({ hasText: /\S/ }).getByRole('button', { name: t('notices.undo'), exact: true });
      assert.equal(await page.getByRole('button', { name: t('notices.undo'), exact: true }).count(), 1, what);
      await undo.click();
      await shows(page, native(changes));
      await idle(page);
      assert.deepEqual(await onScreen(page), kept, what);
      assert.equal(await page.getByRole('button', { name: t('notices.undo'), exact: true }).count(), 0, what);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await page.done();
});

inEachLanguage('notices stand beside the control that caused them, are announced, and go when what they speak of changes', async ({ locale, t }) => {
  const { page } = await edited(['clipboard-read', 'clipboard-write'], locale);
  // how far apart two elements are, up and down, in px
  const apart = (notice, control) => Promise.all([notice, control].map((l) => l.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return [r.top + scrollY, r.bottom + scrollY];
  }))).then(([[nt, nb], [ct, cb]]) => Math.max(0, nt - cb, ct - nb));
  const section = sectionOf(page, 'getArraysFromFile');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-load-'));
  fs.writeFileSync(path.join(dir, 'mine.txt'), 'x\n');
  const byId = (id) => page.locator(`#${id}`);
  const causes = [
    [page.getByRole('button', { name: t('page.reset'), exact: true }), byId('notice'), (c) => c.click()],
    [page.getByRole('button', { name: t('page.loadCase'), exact: true }), byId('notice'), (c) => c.click()],
    [section.getByRole('button', { name: t('rules.load', { label: t('rules.emptyLineCase', { file: 'f_arrays_in.txt' }) }), exact: true }),
      section.locator('.rule-list li').filter({ hasText: t('rules.emptyLine') }).locator('.notice'), (c) => c.click()],
    [section.getByRole('button', { name: t('editors.loadLabel', { name: 'f_arrays_in.txt' }), exact: true }), section.locator('.file .notice'),
      () => section.locator('input[type=file]').setInputFiles(path.join(dir, 'mine.txt'))],
    [page.getByRole('button', { name: t('page.copyLink'), exact: true }), byId('copy-notice'), (c) => c.click()],
    [page.getByRole('button', { name: t('page.openLink'), exact: true }), byId('paste-notice'), async (c) => {
      await page.getByLabel(t('page.paste'), { exact: true }).fill('f_str_in.txt=cGVhcg');
      await c.click();
    }],
  ];
  try {
    for (const [control, notice, cause] of causes) {
      await cause(control);
      await notice.filter({ hasText: /\S/ }).waitFor();
      assert.equal(await notice.count(), 1);
      assert.ok(await apart(notice, control) < 100, `${await control.textContent()}: ${await apart(notice, control)} px away`);
      assert.equal(await notice.getAttribute('aria-live'), 'polite');
      assert.equal(await page.locator('.notice:not(:empty)').count(), 1, 'the notice before it has gone');
      await idle(page);
      // an edit changes what it speaks of
      await page.getByLabel('f_str_in.txt', { exact: true }).focus();
      await page.keyboard.press('End');
      await page.keyboard.type('!');
      assert.equal(await notice.textContent(), '');
      await idle(page);
    }
    // a link that can't be opened speaks of the field, and goes when the field changes
    await page.getByLabel(t('page.paste'), { exact: true }).fill('nothing');
    await page.getByLabel(t('page.paste'), { exact: true }).press('Enter');
    assert.match(await byId('paste-notice').textContent(), wholly(refused(t, unknown(t, 'nothing', 'links.unknownNoValue'))));
    await page.getByLabel(t('page.paste'), { exact: true }).press('Backspace');
    assert.equal(await byId('paste-notice').textContent(), '');
    // a notice with its Undo, as axe-core sees it
    await page.getByRole('button', { name: t('page.reset'), exact: true }).click();
    await byId('notice').getByRole('button', { name: t('notices.undo'), exact: true }).waitFor();
    await noViolations(page);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await page.done();
});

inEachLanguage('a page opened from disk copies only the part after #, and says to paste it into the page', async ({ locale, t }) => {
  const changes = { 'f_str_in.txt': Buffer.from('pear apple'), 'f_array_in.txt': null };
  const page = await open(linkOf(changes), undefined, ['clipboard-read', 'clipboard-write'], locale);
  await shows(page, native(changes));
  await idle(page);
  await page.getByRole('button', { name: t('page.copyLink'), exact: true }).click();
  await page.locator('#copy-notice').filter({ hasText: /\S/ }).waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), linkOf(changes));
  assert.equal(await page.locator('#link').inputValue(), linkOf(changes));
  assert.equal(await page.locator('#copy-notice').textContent(), `${t('links.copied')} ${t('links.fromDisk')}`);
  assert.ok(!(await page.locator('body').textContent()).includes(folder), 'the folder is nowhere on the page');
  await page.getByRole('button', { name: t('page.reset'), exact: true }).click();
  await shows(page, native());
  await idle(page);
  await page.getByRole('button', { name: t('page.copyLink'), exact: true }).click();
  assert.equal(await page.locator('#copy-notice').textContent(), t('links.samplesOnly'));
  await page.done();
});

// bigText: n bytes or a line more of lines of 100 words
function bigText(n, word) {
  const line = `${Array.from({ length: 100 }, (_, i) => `${word}${i + 1}`).join(' ')}\n`;
  return line.repeat(Math.ceil(n / line.length));
}

inEachLanguage('a reload keeps a 2 MB file, kept by the browser; past 10 MB a sentence says a reload will lose them', async ({ locale, t }) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-big-'));
  try {
    const big = Buffer.from(bigText(2 * 1000 * 1000, 'w'));
    assert.ok(big.length > 2 * 1000 * 1000);
    fs.writeFileSync(path.join(dir, 'big.txt'), big);
    const page = await open('', undefined, ['clipboard-read', 'clipboard-write'], locale);
    await shows(page, native());
    await sectionOf(page, 'getArraysFromFile').locator('input[type=file]').setInputFiles(path.join(dir, 'big.txt'));
    const want = native({ 'f_arrays_in.txt': big });
    // the files are kept by the time their transcript shows, so no wait for anything more
    await shows(page, want);
    // the link's length is the page's address and the files' bytes in base64url
    const tooLong = t('saving.tooLong', { length: ANY, most: 1000 * 1000 });
    assert.match(await page.locator('#kept').textContent(), wholly(`${tooLong} ${t('saving.kept')}`));
    await page.getByRole('button', { name: t('page.copyLink'), exact: true }).click();
    assert.match(await page.locator('#copy-notice').textContent(), wholly(`${tooLong} ${t('saving.kept')}`));
    await page.reload();
    await shows(page, want);
    await idle(page);
    assert.ok(await editorText(page.getByLabel('f_arrays_in.txt', { exact: true })) === big.toString());
    // a file typed into after the reload is kept as typed
    await page.getByLabel('f_arrays_in.txt', { exact: true }).focus();
    await page.keyboard.press('Control+Home');
    await page.keyboard.type('x');
    const typed = Buffer.concat([Buffer.from('x'), big]);
    await shows(page, native({ 'f_arrays_in.txt': typed }));
    await page.reload();
    await shows(page, native({ 'f_arrays_in.txt': typed }));
    // more than 10 MB of files in all
    const huge = Buffer.from(bigText(5.2 * 1000 * 1000, 'h'));
    fs.writeFileSync(path.join(dir, 'huge.txt'), huge);
    for (const reader of ['getArrayFromFile', 'getArraysFromFileNM'])
      await sectionOf(page, reader).locator('input[type=file]').setInputFiles(path.join(dir, 'huge.txt'));
    await shows(page, native({ 'f_arrays_in.txt': typed, 'f_array_in.txt': huge, 'f_arraysNM_in.txt': huge }));
    await idle(page);
    assert.match(await page.locator('#kept').textContent(), wholly(`${tooLong} ${t('saving.lost', { megabytes: 10 })}`));
    await page.done();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// --- The files' editors ------------------------------------------------------------------------

// downloaded: the bytes that a file's Download button saves
async function downloaded(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: page.t('editors.downloadLabel', { name }), exact: true }).click()]);
  assert.equal(file.suggestedFilename(), name);
  return fs.readFileSync(await file.path());
}

// markings: each mark in a file's editor, its label and its title
const markings = (page, name) => sectionOf(page, READERS[NAMES.indexOf(name)]).locator('.cm-mark')
  .evaluateAll((all) => all.map((e) => [e.textContent, e.title]));

// The title of a mark in the language of t (a function of t): a character by its name in the
// catalogue (textmarks.KEY) and its code, a Unicode space by its name, a byte that is not UTF-8
const named = (key, code) => (t) => `${t(`textmarks.${key}`)} (${code})`;
const space = (key, code) => (t) => t('textmarks.unicodeSpace', { name: t(`textmarks.${key}`), code });
const notUtf8 = (hex) => (t) => t('textmarks.notUtf8', { hex });
const CR = ['CR', named('carriageReturn', 'CR, 0D')];

// Files that their editor must hold byte for byte: their bytes, and the marks it draws (label
// and title), in order; each opened by a link, then downloaded as exactly those bytes
const KEPT = [
  [Buffer.from('2 3\r\na b c\r\n'), [CR, CR]],
  [Buffer.from('a\rb\r'), [CR, CR]],
  [Buffer.from('a\0b\n'), [['NUL', named('null', 'NUL, 00')]]],
  [Buffer.from('\ufeffone\ufefftwo\n'), [['BOM', named('byteOrderMark', 'U+FEFF')], ['BOM', named('byteOrderMark', 'U+FEFF')]]],
  [Buffer.from('one\u00a0two\n'), [['NBSP', named('noBreakSpace', 'A0')]]],
  [Buffer.from('a\u2009b\u202fc\u3000d\u2000\n'), [['THSP', space('thinSpace', '2009')], ['NNBSP', space('narrowNoBreakSpace', '202F')],
    ['IDSP', space('ideographicSpace', '3000')], ['NQSP', space('enQuad', '2000')]]],
  [Buffer.from('a\u200bb\u200cc\u200dd\u2060e\n'), [['ZWSP', named('zeroWidthSpace', 'U+200B')],
    ['ZWNJ', named('zeroWidthNonJoiner', 'U+200C')], ['ZWJ', named('zeroWidthJoiner', 'U+200D')], ['WJ', named('wordJoiner', 'U+2060')]]],
  [Buffer.from('a\x01\x1b\x7f\v\f\u0085b'), [['SOH', named('control', 'SOH, 01')], ['ESC', named('escape', 'ESC, 1B')],
    ['DEL', named('delete', '7F')], ['VT', named('verticalTab', 'VT, 0B')], ['FF', named('formFeed', 'FF, 0C')],
    ['U+0085', (t) => `${t('textmarks.control')} U+0085`]]],
  // FF, a lone C3, a cut E2 82, ED A0 80 (a surrogate in UTF-8), then EE BE 80, the character U+EF80 that stands for
  // byte 80 in the editor, as its three bytes
  [Buffer.from([0x61, 0xff, 0xc3, 0x0a, 0xe2, 0x82, 0x20, 0xed, 0xa0, 0x80, 0xee, 0xbe, 0x80, 0xc3, 0xa9]),
    ['FF', 'C3', 'E2', '82', 'ED', 'A0', '80', 'EE', 'BE', '80'].map((hex) => [hex, notUtf8(hex)])],
];

inEachLanguage('each file\'s editor holds its bytes as they are, each special character marked with its name, and downloads them unchanged', async ({ locale, t }) => {
  for (const [bytes, marks] of KEPT) {
    const changes = { 'f_arrays_in.txt': bytes };
    const page = await open(linkOf(changes), undefined, [], locale);
    await shows(page, native(changes));
    assert.deepEqual(await markings(page, 'f_arrays_in.txt'), marks.map(([label, title]) => [label, title(t)]),
      JSON.stringify(bytes.toString('latin1')));
    assert.deepEqual(await downloaded(page, 'f_arrays_in.txt'), bytes);
    await page.done();
  }
  // a tab keeps its place and has a mark of its own; the whitespace view marks blanks and line ends
  const changes = { 'f_arrays_in.txt': Buffer.from('a\tb c\r\nd\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const section = sectionOf(page, 'getArraysFromFile');
  assert.deepEqual(await section.locator('.cm-mark-tab').evaluateAll((all) => all.map((e) => [e.textContent, e.title])),
    [['\t', named('tab', 'TAB, 09')(t)]]);
  assert.equal(await section.locator('.cm-mark-blank').count(), 0);
  await page.getByLabel(t('page.whitespace'), { exact: true }).check();
  assert.deepEqual(await section.locator('.cm-mark-blank').evaluateAll((all) => all.map((e) => [e.textContent, e.title])),
    [[' ', named('blank', '20')(t)]]);
  assert.deepEqual(await markings(page, 'f_arrays_in.txt'), [[CR[0], CR[1](t)],
    ['LF', t('textmarks.lineFeed')], ['LF', t('textmarks.lineFeed')]]);
  await page.done();
});

// The ready-made cases of bytes that cannot be seen: the case (its entry), its file's bytes,
// the sentence of the note beside its reader's output (its entry and values), the sentence of
// the note on what the run made of it, with the line of the run that it quotes, the note's
// button and the bytes it leaves, and the title of the mark that the step view and the
// transcript show
const UNSEEN = [
  { label: 'unseen.caseBom', file: 'f_arrayN_in.txt', bytes: Buffer.from('\ufeff3\nalma körte szilva\n'),
    says: ['unseen.bom', { line: 1, offset: 0, count: 1 }], run: 'unseen.wrote',
    quoted: Buffer.from('Hiba! Nem egesz szam vagy nagyobb, mint 100: \ufeff3'), button: 'unseen.removeBom',
    mended: Buffer.from('3\nalma körte szilva\n'), mark: named('byteOrderMark', 'U+FEFF') },
  { label: 'unseen.caseNbsp', file: 'f_array_in.txt', bytes: Buffer.from('alma körte\u00a0szilva\n'),
    says: ['unseen.nbsp', { line: 1, offset: 11, count: 1 }], run: 'unseen.printed',
    quoted: Buffer.from('alma; körte\u00a0szilva; '), button: 'unseen.nbspToSpaces',
    mended: Buffer.from('alma körte szilva\n'), mark: named('noBreakSpace', 'A0') },
  { label: 'unseen.caseUtf16', file: 'f_arrays_in.txt',
    bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('alma körte\r\nszilva\r\n', 'utf16le')]),
    says: ['unseen.utf16le', { line: 1, offset: 3, count: 20 }], run: 'unseen.printed',
    quoted: Buffer.from('\xff\xfea\0l\0m\0a\0; \0k\0\xf6\0r\0t\0e\0; \0; ', 'latin1'), button: 'unseen.fromUtf16',
    mended: Buffer.from('alma körte\r\nszilva\r\n'), mark: named('null', 'NUL, 00') },
  { label: 'unseen.caseCp1250', file: 'f_array_in.txt', bytes: Buffer.from('k\xf6rte sz\xf5l\xf5\nbarack\n', 'latin1'),
    says: ['unseen.cp1250', { line: 1, offset: 1, count: 3 }], run: 'unseen.printed',
    quoted: Buffer.from('k\xf6rte; sz\xf5l\xf5; barack; ', 'latin1'), button: 'unseen.fromCp1250',
    mended: Buffer.from('körte szőlő\nbarack\n'), mark: notUtf8('F6') },
];

inEachLanguage('bytes that cannot be seen: each case noted in the terms of its run, marked, mended by its button and undone', async ({ locale, t, readme }) => {
  const section = t('unseen.readmeTitle');
  assert.ok(fs.readFileSync(readme, 'utf8').includes(`\n## ${section}\n`), 'the README has the section');
  for (const c of UNSEEN) {
    const label = t(c.label);
    const page = await open('', undefined, [], locale);
    await shows(page, native());
    assert.equal(await page.locator('.unseen-note').count(), 0, 'the samples get no note');
    await page.getByLabel(t('page.case'), { exact: true }).selectOption({ label });
    await page.getByRole('button', { name: t('page.loadCase'), exact: true }).click();
    await shows(page, native({ [c.file]: c.bytes }));
    const reader = READERS[NAMES.indexOf(c.file)];
    const note = sectionOf(page, reader).locator('.unseen-note');
    assert.equal(await page.locator('.unseen-note').count(), 1, label);
    const [says, values] = c.says;
    assert.equal(await note.textContent(), [t(says, { ...values, op: '>>' }), t(c.run, { reader, line: decode(c.quoted) }),
      t('unseen.readme', { title: section }), t(c.button)].join(' '), label);
    assert.equal(await note.locator('code').last().textContent(), decode(c.quoted), `${label}: the line the run printed`);
    // Predict first, switched on after the run, holds back the reader's line, and gives it back when off
    const predicting = sectionOf(page, reader).getByLabel(t('predict.switch'), { exact: true });
    await predicting.check();
    await idle(page);
    assert.equal(await note.textContent(), [t(says, { ...values, op: '>>' }), t('unseen.readme', { title: section }), t(c.button)].join(' '),
      `${label}: predicting`);
    await predicting.uncheck();
    await idle(page);
    assert.equal(await note.locator('code').last().textContent(), decode(c.quoted), `${label}: not predicting`);
    assert.ok(await page.locator('#transcript').getByRole('img', { name: c.mark(t), exact: true }).count() > 0,
      `${label}: marked in the transcript`);
    await sectionOf(page, reader).getByRole('button', { name: t('stepview.open'), exact: true }).click();
    await stepView(page, reader).getByRole('img', { name: c.mark(t), exact: true }).first().waitFor({ state: 'attached' });
    await noViolations(page, `${label}, noted, its step view open`);
    await note.getByRole('button', { name: t(c.button), exact: true }).click();
    await shows(page, native({ [c.file]: c.mended }));
    assert.deepEqual(await downloaded(page, c.file), c.mended, `${label}: mended`);
    assert.equal(await page.locator('.unseen-note').count(), 0, `${label}: nothing left to note`);
    await sectionOf(page, reader).getByRole('button', { name: t('notices.undo'), exact: true }).click();
    await shows(page, native({ [c.file]: c.bytes }));
    assert.deepEqual(await downloaded(page, c.file), c.bytes, `${label}: the bytes back after Undo`);
    assert.equal(await note.count(), 1, `${label}: noted again`);
    await page.done();
  }
});

once('a 2 MB file loaded, kept and downloaded byte for byte', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-editor-'));
  try {
    const big = Buffer.concat([Buffer.from('\ufeff'), Buffer.from('word\u00a0word\r\n'.repeat(150 * 1000)), Buffer.from([0xff, 0x0d])]);
    fs.writeFileSync(path.join(dir, 'big.txt'), big);
    const page = await open();
    await shows(page, native());
    await sectionOf(page, 'getArraysFromFile').locator('input[type=file]').setInputFiles(path.join(dir, 'big.txt'));
    await shows(page, native({ 'f_arrays_in.txt': big }));
    assert.deepEqual(await downloaded(page, 'f_arrays_in.txt'), big);
    await page.done();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

once('typing in a CR LF file: Enter puts in CR LF, a cursor never stands between CR and LF, Backspace takes the whole line end', async () => {
  const changes = { 'f_arrays_in.txt': Buffer.from('ab\r\ncd\r\n') };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  const editor = page.getByRole('textbox', { name: 'f_arrays_in.txt', exact: true });
  const keys = [
    [['Control+Home', 'End', 'x'], 'abx\r\ncd\r\n'],
    [['Enter', 'y'], 'abx\r\ny\r\ncd\r\n'],
    [['ArrowRight', 'z'], 'abx\r\ny\r\nzcd\r\n'],
    [['Home', 'Backspace'], 'abx\r\nyzcd\r\n'],
    [['Home', 'ArrowLeft', 'Delete'], 'abxyzcd\r\n'],
  ];
  await editor.focus();
  for (const [pressed, text] of keys) {
    for (const key of pressed)
      await page.keyboard.press(key);
    assert.equal(await editorText(editor), text, pressed.join(' '));
  }
  await shows(page, native({ 'f_arrays_in.txt': Buffer.from('abxyzcd\r\n') }));
  // an LF file's Enter puts in an LF alone
  await page.getByRole('textbox', { name: 'f_array_in.txt', exact: true }).focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  assert.equal(await editorText(page.getByRole('textbox', { name: 'f_array_in.txt', exact: true })), 'one two\nthree\n\n');
  await page.done();
});

once('a 2 MB paste: taken at once, undone and redone by the editor (Ctrl+Z), and brought back by the page\'s Undo', async () => {
  const page = await open();
  await shows(page, native());
  const editor = page.getByRole('textbox', { name: 'f_arrays_in.txt', exact: true });
  await editor.focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('typed');
  const typed = Buffer.concat([SAMPLES['f_arrays_in.txt'], Buffer.from('typed')]);
  await shows(page, native({ 'f_arrays_in.txt': typed }));
  const pasted = Buffer.from('word word\r\n'.repeat(190 * 1000));
  await page.keyboard.press('Control+A');
  await editor.evaluate((e, text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    e.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, pasted.toString());
  await shows(page, native({ 'f_arrays_in.txt': pasted }));
  assert.equal(await editorText(editor), pasted.toString(), 'the CRs pasted are kept');
  await page.keyboard.press('Control+Z');
  await shows(page, native({ 'f_arrays_in.txt': typed }));
  await page.keyboard.press('Control+Shift+Z');
  await shows(page, native({ 'f_arrays_in.txt': pasted }));
  await idle(page);
  await page.getByRole('button', { name: page.t('page.reset'), exact: true }).click();
  await shows(page, native());
  await page.locator('#notice').getByRole('button', { name: page.t('notices.undo'), exact: true }).click();
  await shows(page, native({ 'f_arrays_in.txt': pasted }));
  assert.equal(await editorText(editor), pasted.toString());
  await page.done();
});

// --- The step views ---------------------------------------------------------------------------

// nodeSteps: the steps file that steps.js (or another traced program) writes under node for
// the samples changed by changes, as text, and its reads
function nodeSteps(changes = {}, program = setting('ZELVANOR_STEPS_NODE')) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-steps-'));
  try {
    for (const name of NAMES) {
      const bytes = name in changes ? changes[name] : SAMPLES[name];
      if (bytes !== null)
        fs.writeFileSync(path.join(dir, name), bytes);
    }
    childProcess.spawnSync(process.execPath, [program], { cwd: dir, stdio: 'ignore',
      env: { ...process.env, ZELVANOR_STEPS: 'steps.jsonl' } });
    const text = fs.readFileSync(path.join(dir, 'steps.jsonl'), 'latin1');
    return { text, reads: text.split('\n').filter((l) => l !== '').map((l) => JSON.parse(l)) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// stepView: the step view of reader
const stepView = (within, reader) => within.getByRole('region', { name: tOf(within)('stepview.readsOf', { name: reader }), exact: true });

// standsAt: checks that the view shows read k (from 0) of reads: "read K of N" ("read K" while
// Predict first holds the number back), the stream's position after it, and each state bit's lamp
async function standsAt(view, reads, k, what, held = false) {
  const { t } = view.page();
  assert.equal(await view.locator('.step-count').textContent(),
    held ? t('readmodel.countHeld', { k: String(k + 1) }) : t('readmodel.countOf', { k: String(k + 1), n: String(reads.length) }), what);
  assert.equal(await view.getByLabel(t('stepview.position'), { exact: true }).textContent(), String(reads[k].to), what);
  for (const bit of ['good', 'eof', 'fail', 'bad'])
    assert.equal(await view.getByRole('button', { name: bit, exact: true }).getAttribute('aria-pressed'), String(reads[k][bit]),
      `${what}: ${bit}`);
}

// clickText: a click on the middle of the character at of the first text in locator that holds
// text, scrolled into view first
async function clickText(page, locator, text, at = 0) {
  await locator.scrollIntoViewIfNeeded();
  const point = await locator.evaluate((e, [wanted, k]) => {
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const i = node.data.indexOf(wanted);
      if (i < 0)
        continue;
      const range = document.createRange();
      range.setStart(node, i + k);
      range.setEnd(node, i + k + 1);
      const box = range.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }
    return null;
  }, [text, at]);
  assert.ok(point, `no "${text}" to click`);
  await page.mouse.click(point.x, point.y);
}

// sentencePattern: a regular expression of the whole entry key of t, each placeholder named in
// wild standing for the regular expression wild gives it
function sentencePattern(t, key, wild) {
  const marked = escaped(t(key, Object.fromEntries(Object.keys(wild).map((name) => [name, `\u0000${name}\u0000`]))));
  return new RegExp(`^${marked.replace(/\u0000(\w+)\u0000/g, (_, name) => wild[name])}$`);
}

inEachLanguage('the step view: every read of each reader, by the keyboard and by the buttons, as steps.js records it',
  async ({ locale, t }) => {
  const changes = { 'f_arrayN_in.txt': Buffer.from('5\r\nred green blue\r\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const { reads } = nodeSteps(changes);
  for (const reader of READERS) {
    const own = reads.filter((r) => r.reader === reader);
    await sectionOf(page, reader).getByRole('button', { name: t('stepview.open'), exact: true }).click();
    const view = stepView(page, reader);
    assert.ok(await view.evaluate((e) => e.contains(document.activeElement)), `${reader}: the focus is in the view`);
    for (let k = 0; k < own.length; ++k) {
      await standsAt(view, own, k, `${reader} read ${k + 1}`);
      assert.ok((await view.locator('.src-line.current').textContent()).includes(own[k].read === 'getline' ? 'getline(' : '>>'));
      await page.keyboard.press('ArrowRight');
    }
    await standsAt(view, own, own.length - 1, `${reader}: → after the last read`);
    await page.keyboard.press('Home');
    await standsAt(view, own, 0, `${reader}: Home`);
    await page.keyboard.press('ArrowLeft');
    await standsAt(view, own, 0, `${reader}: ← at the first read`);
    await page.keyboard.press('End');
    await standsAt(view, own, own.length - 1, `${reader}: End`);
  }
  // the buttons and the slider, on the free list: the read that fails at the final line end
  const view = stepView(page, 'getArrayFromFile');
  const own = reads.filter((r) => r.reader === 'getArrayFromFile');
  const press = (key) => view.getByRole('button', { name: t(key), exact: true }).click();
  await press('stepview.first');
  await standsAt(view, own, 0, 'First read');
  await press('stepview.next');
  await press('stepview.next');
  await standsAt(view, own, 2, 'Next read twice');
  assert.equal(await view.locator('.step-bytes .taken').textContent(), 'three');
  assert.equal(await view.locator('.step-bytes .skipped').textContent(), '\n');
  await press('stepview.last');
  await standsAt(view, own, 3, 'Last read');
  assert.equal(await view.locator('.step-bytes .taken').count(), 0, 'the failed read takes nothing');
  assert.equal(await view.locator('.step-bytes .skipped').textContent(), '\n');
  assert.match(await view.locator('.step-says').textContent(), new RegExp(`${escaped(t('readmodel.noWord', { target: 'arr[3]' }))}.*` +
    escaped(t('readmodel.afterFailed', { bits: listOf(t, ['eof', 'fail']), count: 2 }))));
  await press('stepview.previous');
  await standsAt(view, own, 2, 'Previous read');
  await view.getByLabel(t('stepview.slider'), { exact: true }).fill('2');
  await standsAt(view, own, 1, 'the slider');
  assert.equal(await view.locator('.step-cell.now').textContent(), 'two');
  // the counted list: its message after its last read
  const counted = stepView(page, 'getArrayFromFileN');
  assert.ok((await counted.locator('.step-messages').textContent())
    .startsWith(`${t('readmodel.messagesAfter', { k: '6' })}Figyelmeztetes! Kevesebb elem van. Megadott 5 helyett csak 3`));
  await page.done();
});

inEachLanguage('the step view: a word of the output and a byte of the file open the read that holds it', async ({ locale, t }) => {
  const changes = { 'f_arraysNM_in.txt': Buffer.from('2 3\nd e f a b'), 'f_arrays_in.txt': Buffer.from('x y\r\n\r\nz\r\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const { reads } = nodeSteps(changes);
  const grid = reads.filter((r) => r.reader === 'getArraysFromFileNM');
  const stored = (word) => grid.findIndex((r) => r.stored === Buffer.from(word).toString('base64'));
  const counted = stepView(page, 'getArraysFromFileNM');
  // the second row, which the file ends in: a b and a cell left as it was
  await clickText(page, outputOf(page, 'getArraysFromFileNM'), 'a; b; ', 0);
  await standsAt(counted, grid, stored('a'), 'a in the output');
  assert.ok(await counted.evaluate((e) => e.contains(document.activeElement)), 'the focus is in the view');
  await clickText(page, outputOf(page, 'getArraysFromFileNM'), 'd; e; f; ', 3);
  await standsAt(counted, grid, stored('e'), 'e in the output');
  await clickText(page, outputOf(page, 'getArraysFromFileNM').locator('.line').nth(2), '3', 0);
  await standsAt(counted, grid, 2, 'the column count in the output');
  // the blank before f is skipped by the read of f; the end mark opens nothing
  await counted.locator('.step-bytes [data-at="7"]').click();
  await standsAt(counted, grid, stored('f'), 'the blank before f in the file');
  await counted.locator('.step-end').click();
  await standsAt(counted, grid, stored('f'), 'the end mark');
  // the line grid: a word of a line is its string stream's read, the CR LF its line's getline
  const lines = reads.filter((r) => r.reader === 'getArraysFromFile');
  const view = stepView(page, 'getArraysFromFile');
  await clickText(page, outputOf(page, 'getArraysFromFile'), 'z; ', 0);
  const z = lines.findIndex((r) => r.stream === 'string' && r.stored === Buffer.from('z').toString('base64'));
  await standsAt(view, lines, z, 'z in the output');
  await view.locator('.step-bytes [data-at="3"]').click();
  await standsAt(view, lines, 0, 'the CR of line 1 in the file');
  await view.locator('.step-bytes [data-at="2"]').click();
  await standsAt(view, lines, 2, 'y in the file');
  assert.equal(await view.locator('.step-stream').textContent(), t('stepview.streamOwn', { name: 'words', in: 'getArraysFromFile',
    held: `${t('stepview.quoteOpen')}x y${t('stepview.quoteClose')}`, at: '3', bytes: t('words.bytes', { count: 3 }) }));
  // a word never read opens nothing, and a run that ends leaves the readers after it unrun
  const ends = { 'f_str_in.txt': Buffer.from('apple pear'), 'f_arrayN_in.txt': null };
  const second = await open(linkOf(ends), undefined, [], locale);
  await shows(second, native(ends));
  await sectionOf(second, 'getStringFromFile').getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const word = stepView(second, 'getStringFromFile');
  await clickText(second, word.locator('.step-bytes'), 'pear', 1);
  await standsAt(word, nodeSteps(ends).reads, 0, 'a byte never read');
  await sectionOf(second, 'getArrayFromFileN').getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const missing = stepView(second, 'getArrayFromFileN');
  assert.equal(await missing.locator('.step-count').textContent(), t('readmodel.countNone'));
  assert.equal(await missing.locator('.step-messages').textContent(), `${t('readmodel.messagesBefore')}Nincs meg a fajl`);
  assert.ok(await sectionOf(second, 'getArrayFromFile').getByRole('button', { name: t('stepview.open'), exact: true }).isDisabled());
  await second.done();
  await page.done();
});

once('Download the steps: the lines steps.js writes under node, for the run whose exit status is shown', async () => {
  const changes = { 'f_arrayN_in.txt': Buffer.from('5\r\nred green blue\r\n'), 'f_arraysNM_in.txt': Buffer.from('2 150\n'),
    'f_str_in.txt': Buffer.from([0x20, 0xe9, 0x0b, 0x62]) };
  const page = await open(linkOf(changes));
  await shows(page, native(changes));
  const button = page.getByRole('button', { name: page.t('page.downloadSteps'), exact: true });
  const download = async () => {
    const [file] = await Promise.all([page.waitForEvent('download'), button.click()]);
    assert.equal(file.suggestedFilename(), 'steps.jsonl');
    return fs.readFileSync(await file.path(), 'latin1');
  };
  assert.equal(await download(), nodeSteps(changes).text);
  // while a run is on its way the button waits for its steps
  await page.evaluate(() => {
    window.seen = [];
    const note = () => window.seen.push([document.getElementById('status').textContent,
      document.getElementById('download-steps').disabled]);
    new MutationObserver(note).observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
    new MutationObserver(note).observe(document.getElementById('download-steps'), { attributes: true });
  });
  const editor = page.getByLabel('f_array_in.txt', { exact: true });
  await editor.focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' four');
  const edited = { ...changes, 'f_array_in.txt': Buffer.from('one two\nthree\n four') };
  await shows(page, native(edited));
  await page.waitForFunction(() => !document.getElementById('download-steps').disabled);
  const seen = await page.evaluate(() => window.seen);
  assert.ok(seen.length > 0);
  for (const [status, disabled] of seen)
    assert.ok(status !== '' || disabled, `exit status "${status}" with the button ${disabled ? 'off' : 'on'}`);
  assert.equal(await download(), nodeSteps(edited).text);
  await page.done();
});

inEachLanguage('the step view open: axe-core finds nothing at 1400 and at 360 px, and nothing scrolls sideways at 360',
  async ({ locale, t }) => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 360, height: 800 }]) {
    const changes = { 'f_arrays_in.txt': Buffer.from('x y\r\n\tz\n') };
    const page = await open(linkOf(changes), viewport, [], locale);
    await shows(page, native(changes));
    for (const reader of READERS) {
      await sectionOf(page, reader).getByRole('button', { name: t('stepview.open'), exact: true }).click();
      await page.keyboard.press('End');
    }
    await noViolations(page, `at ${viewport.width} px`);
    if (viewport.width === 360)
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    await page.done();
  }
});

inEachLanguage('the step view of a full-size grid follows the reads: the bytes and the rows around each one', async ({ locale, t }) => {
  const words = Array.from({ length: 100 }, (_, i) => `w${i + 1}`).join(' ');
  const changes = { 'f_arraysNM_in.txt': Buffer.from(`100 100\n${`${words}\n`.repeat(100)}`) };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const own = nodeSteps(changes).reads.filter((r) => r.reader === 'getArraysFromFileNM');
  await sectionOf(page, 'getArraysFromFileNM').getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, 'getArraysFromFileNM');
  const slider = view.getByLabel(t('stepview.slider'), { exact: true });
  for (const k of [3, 5050, own.length - 1, 150, 4]) {
    await slider.fill(String(k + 1));
    await standsAt(view, own, k, `read ${k + 1}`);
    const word = Buffer.from(own[k].stored, 'base64').toString('latin1');
    assert.equal(await view.locator('.step-bytes .taken').textContent(), word, `read ${k + 1}`);
    assert.equal(await view.locator('.step-cell.now').textContent(), word, `read ${k + 1}`);
    assert.equal(await view.locator('.step-bytes .step-cursor').evaluate((e) => e.nextElementSibling.dataset.at), String(own[k].to),
      `the cursor after read ${k + 1}`);
  }
  // a byte shown a few reads on opens its read
  await view.locator(`.step-bytes [data-at="${own[8].from}"]`).click();
  await standsAt(view, own, 8, 'a click on the blank before read 9');
  await page.done();
});

// cutQuote: bytes in quotes as the step view cuts a long quote in the language of t: its first
// head and last tail bytes, and between them the count of the bytes left out
const cutQuote = (bytes, head, tail, t) =>
  `${t('stepview.quoteOpen')}${bytes.subarray(0, head).toString('latin1')}${t('stepview.leftOut', { count: bytes.length - head - tail })}` +
  `${bytes.subarray(bytes.length - tail).toString('latin1')}${t('stepview.quoteClose')}`;

inEachLanguage('the step view of a file that is one line of 2 MB: each read with only the bytes around it, the long line cut to its ends',
  async ({ locale, t }) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-line-'));
  try {
    const words = Array.from({ length: 100 }, (_, i) => `w${i + 1}`).join(' ');
    const line = Buffer.from(`${words} `.repeat(5200));
    const changes = { 'f_arrays_in.txt': line };
    fs.writeFileSync(path.join(dir, 'line.txt'), line);
    const page = await open('', undefined, [], locale);
    await shows(page, native());
    await sectionOf(page, 'getArraysFromFile').locator('input[type=file]').setInputFiles(path.join(dir, 'line.txt'));
    await shows(page, native(changes));
    const own = nodeSteps(changes).reads.filter((r) => r.reader === 'getArraysFromFile');
    await sectionOf(page, 'getArraysFromFile').getByRole('button', { name: t('stepview.open'), exact: true }).click();
    const view = stepView(page, 'getArraysFromFile');
    const slider = view.getByLabel(t('stepview.slider'), { exact: true });
    // read 1 stores the whole line; reads 2 and 3 take its first two words; the last finds no line
    for (const k of [0, 1, 2, own.length - 1]) {
      await slider.fill(String(k + 1));
      await standsAt(view, own, k, `read ${k + 1}`);
      const pieces = await view.locator('.step-bytes [data-at]').evaluateAll((all) => all.map((p) => [Number(p.dataset.at), p.textContent]));
      for (const [at, shown] of pieces.filter(([at]) => at < line.length))
        assert.equal(shown, line.subarray(at, at + shown.length).toString('latin1'), `read ${k + 1}: the piece at byte ${at}`);
      assert.ok(pieces.reduce((sum, [, shown]) => sum + shown.length, 0) < 8000, `read ${k + 1}: only the bytes around the read`);
      assert.ok(pieces.some(([at]) => at === own[k].from), `read ${k + 1}: the byte where it starts`);
      assert.equal(await view.locator('.step-bytes .step-cursor').evaluate((e) => e.nextElementSibling.dataset.at), String(own[k].to),
        `the cursor after read ${k + 1}`);
    }
    await slider.fill('1');
    const cut = cutQuote(line, 240, 240, t);
    assert.ok((await view.locator('.step-says').textContent()).includes(t('readmodel.getlineEnd',
      { value: cut, bytes: t('words.bytes', { count: line.length }) })), 'the line in the read in words');
    assert.ok(Object.values(await storedSoFar(view)).includes(cut), 'the line in Stored so far');
    await slider.fill('2');
    assert.equal(await view.locator('.step-bytes .taken').textContent(), 'w1');
    assert.equal(await view.locator('.step-cell.now').textContent(), 'w1');
    assert.equal(await view.locator('.step-stream code').textContent(),
      `${t('stepview.quoteOpen')}w1${line.subarray(2, 242).toString('latin1')}${t('stepview.leftOut', { count: line.length - 242 })}` +
      t('stepview.quoteClose'));
    await page.done();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// storedSoFar: each variable of the view's Stored so far, by its name, with what it shows
const storedSoFar = (view) => view.locator('.step-vars').evaluate((list) =>
  Object.fromEntries([...list.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])));

// The bytes that the counted grid's view names in boxes in its read in words on 2 3, ab cd, ef with
// CR LF line ends, by read (from 1; none in the others).  What each read says, stores and hands
// back is the model's (tests/readmodel_test.js); here, that the view draws it so.
const NAMED_IN_READS = new Map([[2, ['CR']]]);

inEachLanguage('the step view says exactly what each read stored: the CR named, the CR readLine drops, the count lowered after the last read',
  async ({ locale, t }) => {
  const changes = { 'f_arraysNM_in.txt': Buffer.from('2 3\r\nab cd\r\nef\r\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  const want = native(changes);
  await shows(page, want);
  const reader = 'getArraysFromFileNM';
  const own = nodeSteps(changes).reads.filter((r) => r.reader === reader);
  await sectionOf(page, reader).getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, reader);
  for (let k = 0; k < own.length; ++k) {
    await standsAt(view, own, k, `read ${k + 1}`);
    for (const quoting of ['.step-says', '.step-stored'])
      assert.doesNotMatch(await view.locator(quoting).textContent(), /[\x00-\x1f\x7f]/, `read ${k + 1}: a raw byte in ${quoting}`);
    assert.deepEqual(await view.locator('.step-says .ws-name').allTextContents(), NAMED_IN_READS.get(k + 1) || [],
      `read ${k + 1}: the bytes named`);
    await page.keyboard.press('ArrowRight');
  }
  assert.equal(own.length, 7);
  assert.equal(await view.locator('.step-handed').textContent(), t('readmodel.handed', { reader,
    counts: listOf(t, [t('readmodel.handedLowered', { name: 'N', value: '1', read: '2' }), 'M = 3']), count: 2 }));
  assert.equal((await storedSoFar(view)).N, '1', 'N as handed back');
  assert.match(partsOf(decode(want.shared))[reader], /\n1\n3\nab; cd; ef; \n/, 'the output prints N = 1');
  await page.keyboard.press('Home');
  assert.equal((await storedSoFar(view)).N, '2', 'N as read 1 stored it');
  await page.done();
});

// --- Predict first ------------------------------------------------------------------------------

// outcomeHidden: checks that the view holds nothing of what the read on screen did, not even out
// of sight: no bar where the stream stands, no position, no read in words but the question, no
// bytes marked skipped or taken, no value just stored, no string stream, and no lamp but those
// of the guess
async function outcomeHidden(view, what, lamps = []) {
  const { t } = view.page();
  const asked = ['readmodel.askedOnFile', 'readmodel.askedOnString']
    .map((key) => sentencePattern(t, key, { line: '\\d+', read: '[^.]*', stream: '\\w+' }).source);
  assert.ok(await view.evaluate((e) => e.classList.contains('outcome-hidden')), what);
  for (const selector of ['.step-bytes .step-cursor', '.step-bytes .skipped', '.step-bytes .taken', '.step-value.now'])
    assert.equal(await view.locator(selector).count(), 0, `${what}: ${selector}`);
  assert.equal(await view.locator('.step-position').textContent(), '', `${what}: the position`);
  assert.equal(await view.locator('.step-stream').textContent(), '', `${what}: the string stream`);
  assert.match(await view.locator('.step-says').textContent(), new RegExp(asked.join('|')), `${what}: the read in words`);
  for (const bit of ['good', 'eof', 'fail', 'bad'])
    assert.equal(await view.getByRole('button', { name: bit, exact: true }).getAttribute('aria-pressed'), String(lamps.includes(bit)),
      `${what}: ${bit}`);
}

// lampMarks: which lamps are marked right and which wrong, as "good:right eof:wrong ..."
const lampMarks = (view) => view.locator('.lamp').evaluateAll((all) => all.map((e) =>
  `${e.textContent}:${e.classList.contains('guess-right') ? 'right' : e.classList.contains('guess-wrong') ? 'wrong' : '-'}`).join(' '));

// predictParts: the parts of a view that Predict first adds
function predictParts(view) {
  const { t } = view.page();
  return {
    field: view.getByLabel(t('predict.guessLabel'), { exact: true }),
    reveal: view.getByRole('button', { name: t('predict.showRead'), exact: true }),
    ask: view.locator('.predict-ask'),
    score: view.locator('.predict-score'),
    lamp: (bit) => view.getByRole('button', { name: bit, exact: true }),
  };
}

// scoreText: what a view's score says, in t's language
const scoreText = (t, positions, states, n) => t('predict.score', { positions: String(positions), states: String(states), n: String(n) });

// HELD: the line that stands for the part of a reader (or a mistake) that Predict first holds back,
// in the language of t; button is the name of the button that shows it, by default Show the output
const HELD = (name, t, button = t('predict.showOutput')) => `${t('predict.held', { name, button })}\n`;

// LATER: the lines that stand for the parts after a reader held back, whether or not they ran:
// each later reader's, then main's closing text, in the language of t
const LATER = (reader, t) => [...READERS.slice(READERS.indexOf(reader) + 1), 'main'].map((name) =>
  `${t(name === 'main' ? 'transcript.laterClosing' : 'transcript.later', { name, reader })}\n`);

// showsHeld: waits until the page shows the native run with reader's part held back by Predict
// first, and its exit status; no text of that part's standard error is in the transcript
async function showsHeld(page, want, reader) {
  const text = decode(want.shared);
  const at = text.indexOf(partsOf(text)[reader]);
  const held = text.slice(0, at) + HELD(reader, page.t) + LATER(reader, page.t).join('');
  await page.waitForFunction(([transcript, code]) => document.getElementById('transcript').textContent === transcript &&
    document.getElementById('status').textContent === code, [held, String(want.status)]);
  const err = (await page.locator('#transcript .err').allTextContents()).join('');
  for (const line of decode(want.err).split('\n').filter((l) => l !== '' && partsOf(text)[reader].includes(l)))
    assert.ok(!err.includes(line), `${reader}'s message ${line} held back`);
}

inEachLanguage('Predict first: a link with predict=getArrayFromFile opens that section predicting, nothing of its first read shown',
  async ({ locale, t }) => {
  const page = await open('predict=getArrayFromFile', undefined, [], locale);
  await showsHeld(page, native(), 'getArrayFromFile');
  const view = stepView(page, 'getArrayFromFile');
  await view.waitFor();  // it opens once the run's steps are there
  assert.ok(await sectionOf(page, 'getArrayFromFile').getByLabel(t('predict.switch'), { exact: true }).isChecked());
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '1' }));
  assert.ok(await view.evaluate((e) => e.contains(document.activeElement)), 'the focus is in the view');
  await outcomeHidden(view, 'read 1');
  const { reveal, ask, score } = predictParts(view);
  assert.ok(await reveal.isDisabled());
  assert.equal(await ask.textContent(), t('predict.ask', { length: String(SAMPLES['f_array_in.txt'].length) }));
  assert.equal(await score.textContent(), scoreText(t, 0, 0, 0));
  for (const reader of READERS.filter((r) => r !== 'getArrayFromFile')) {
    assert.equal(await sectionOf(page, reader).getByLabel(t('predict.switch'), { exact: true }).isChecked(), false, reader);
    assert.equal(await stepView(page, reader).isVisible(), false, reader);
  }
  assert.ok((await page.locator('#paste-notice').textContent()).includes(t('predict.linkedFirst', { reader: 'getArrayFromFile' })));
  // the address and the link keep the task
  assert.equal(await page.evaluate(() => location.hash), '#predict=getArrayFromFile');
  assert.equal(await page.getByLabel(t('page.link'), { exact: true }).inputValue(), 'predict=getArrayFromFile');
  await page.done();
});

inEachLanguage('Predict first: guesses by keyboard and by clicks, Show the read marking right and wrong, the score kept while stepping',
  async ({ locale, t }) => {
  const changes = { 'f_array_in.txt': Buffer.from('red green\nblue\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const own = nodeSteps(changes).reads.filter((r) => r.reader === 'getArrayFromFile');
  const section = sectionOf(page, 'getArrayFromFile');
  await section.getByLabel(t('predict.switch'), { exact: true }).check();
  assert.equal(await page.evaluate(() => location.hash), `#${linkOf(changes)}&predict=getArrayFromFile`);
  await section.getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, 'getArrayFromFile');
  const { field, reveal, ask, score, lamp } = predictParts(view);
  const verdicts = (position, state) => `${position} ${state}`;
  // read 1, by the keyboard alone: the position typed, good by Space, Show the read by Enter
  await outcomeHidden(view, 'read 1');
  await field.focus();
  await page.keyboard.type('3');
  await page.keyboard.press('ArrowLeft');  // moves in the field, not to another read
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '1' }));
  assert.ok(await reveal.isDisabled(), 'no state guessed yet');
  assert.equal(await ask.textContent(), t('predict.askState', { where: t('predict.beforeByte', { at: '3' }) }));
  await page.keyboard.press('Tab');  // past Show the read, still off, to the lamps
  await page.keyboard.press('Space');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'good');
  await outcomeHidden(view, 'read 1, guessed', ['good']);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await standsAt(view, own, 0, 'read 1 shown', true);
  assert.equal(await ask.textContent(), verdicts(t('predict.positionRight', { at: '3' }), t('predict.stateRight', { bits: 'good' })));
  assert.equal(await lampMarks(view), 'good:right eof:right fail:right bad:right');
  assert.equal(await score.textContent(), scoreText(t, 1, 1, 1));
  assert.ok(await view.evaluate((e) => e === document.activeElement), 'the focus on the view, for → to go on');
  // read 2, by clicks: the e after gr, and eof, both wrong
  await page.keyboard.press('ArrowRight');
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '2' }));
  await outcomeHidden(view, 'read 2');
  await clickText(page, view.locator('.step-bytes'), 'green', 2);
  assert.equal(await field.inputValue(), '6');
  assert.equal(await view.locator('.guess-cursor').evaluate((e) => e.nextSibling.textContent), 'een', 'the bar before byte 6');
  await lamp('eof').click();
  await outcomeHidden(view, 'read 2, guessed', ['eof']);
  await reveal.click();
  await standsAt(view, own, 1, 'read 2 shown', true);
  assert.equal(await ask.textContent(), verdicts(t('predict.positionWrong', { guess: '6', at: '9' }),
    t('predict.stateWrong', { guess: 'eof', bits: 'good' })));
  assert.equal(await view.locator('.verdict.wrong').count(), 2);
  assert.equal(await lampMarks(view), 'good:wrong eof:wrong fail:right bad:right');
  assert.ok(await view.locator('.guess-cursor.wrong').isVisible());
  assert.equal(await score.textContent(), scoreText(t, 1, 1, 2));
  // Last read goes no further than the first read not yet shown: read 3, the end mark and good
  await view.getByRole('button', { name: t('stepview.last'), exact: true }).click();
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '3' }));
  await outcomeHidden(view, 'read 3');
  await view.locator('.step-end').click();
  assert.equal(await field.inputValue(), '15');
  await lamp('good').click();
  await reveal.click();
  await standsAt(view, own, 2, 'read 3 shown', true);
  assert.equal(await ask.textContent(), verdicts(t('predict.positionWrong', { guess: '15', at: '14' }),
    t('predict.stateRight', { bits: 'good' })));
  // read 4, the read that fails: 15 typed, eof and fail
  await view.getByRole('button', { name: t('stepview.last'), exact: true }).click();
  await outcomeHidden(view, 'read 4');
  await field.fill('15');
  await lamp('eof').click();
  await lamp('fail').click();
  await lamp('fail').click();
  await lamp('fail').click();  // off and on again
  await outcomeHidden(view, 'read 4, guessed', ['eof', 'fail']);
  await reveal.click();
  await standsAt(view, own, 3, 'read 4 shown, the last: the number of reads with it');
  assert.equal(await ask.textContent(), verdicts(t('predict.positionRight', { at: '15' }),
    t('predict.stateRight', { bits: listOf(t, ['eof', 'fail']) })));
  assert.equal(await score.textContent(), scoreText(t, 2, 3, 4));
  await shows(page, native(changes));
  // back: reads 3 and 2 show what was guessed, marked as before
  await page.keyboard.press('ArrowLeft');
  await standsAt(view, own, 2, 'read 3 again');
  assert.equal(await field.inputValue(), '15');
  await page.keyboard.press('ArrowLeft');
  await standsAt(view, own, 1, 'read 2 again');
  assert.equal(await lampMarks(view), 'good:wrong eof:wrong fail:right bad:right');
  assert.equal(await field.inputValue(), '6');
  assert.ok((await ask.textContent()).startsWith(t('predict.positionWrong', { guess: '6', at: '9' })));
  await page.keyboard.press('Home');
  await standsAt(view, own, 0, 'read 1 again');
  assert.equal(await score.textContent(), scoreText(t, 2, 3, 4));
  // off, the view shows every read; on again, the guesses are still there
  await section.getByLabel(t('predict.switch'), { exact: true }).uncheck();
  await view.getByRole('button', { name: t('stepview.next'), exact: true }).click();
  await view.getByRole('button', { name: t('stepview.next'), exact: true }).click();
  await standsAt(view, own, 2, 'read 3 with Predict first off');
  assert.equal(await view.evaluate((e) => e.classList.contains('outcome-hidden')), false);
  await section.getByLabel(t('predict.switch'), { exact: true }).check();
  await standsAt(view, own, 2, 'read 3 with Predict first on again');
  assert.equal(await lampMarks(view), 'good:right eof:right fail:right bad:right');
  assert.equal(await score.textContent(), scoreText(t, 2, 3, 4));
  // other files: the score starts again, and the reader's part is held back again
  await page.getByLabel('f_array_in.txt', { exact: true }).focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('x');
  await showsHeld(page, native({ 'f_array_in.txt': Buffer.from('red green\nblue\nx') }), 'getArrayFromFile');
  await page.waitForFunction(() => !document.getElementById('download-steps').disabled);
  assert.equal(await score.textContent(), scoreText(t, 0, 0, 0));
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '1' }),
    'back at the first read, the only one open');
  await outcomeHidden(view, 'read 1 of the new file');
  await page.done();
});

inEachLanguage('Predict first: the README\'s three tasks, each link opening its section predicting, at its first read',
  async ({ locale, t, readme: readmeFile }) => {
  const readme = fs.readFileSync(readmeFile, 'utf8');
  const tasks = [...readme.matchAll(/`index\.html#([^`]*predict=(\w+)[^`]*)`/g)];
  assert.deepEqual(tasks.map(([, , reader]) => reader), ['getArrayFromFile', 'getArraysFromFileNM', 'getArraysFromFile']);
  for (const [, fragment, reader] of tasks) {
    const changes = Object.fromEntries(fragment.split('&').filter((p) => !p.startsWith('predict='))
      .map((p) => p.split('=')).map(([name, value]) => [name, value === '-' ? null : Buffer.from(value, 'base64url')]));
    const page = await open(fragment, undefined, [], locale);
    await showsHeld(page, native(changes), reader);
    const view = stepView(page, reader);
    await view.waitFor();
    assert.ok(await sectionOf(page, reader).getByLabel(t('predict.switch'), { exact: true }).isChecked(), reader);
    assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '1' }), reader);
    await outcomeHidden(view, `${reader}: read 1`);
    await page.done();
  }
});

inEachLanguage('Predict first: axe-core finds nothing at 1400 and at 360 px, with a guess asked for and one shown wrong',
  async ({ locale }) => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 360, height: 800 }]) {
    const page = await open('predict=getArraysFromFile', viewport, [], locale);
    await showsHeld(page, native(), 'getArraysFromFile');
    const view = stepView(page, 'getArraysFromFile');
    await view.waitFor();
    const { field, reveal, lamp } = predictParts(view);
    await field.fill('1');
    await lamp('fail').click();
    await reveal.click();
    assert.equal(await view.locator('.verdict.wrong').count(), 2);
    for (const when of ['shown wrong', 'asked for']) {
      await noViolations(page, `at ${viewport.width} px, ${when}`);
      await page.keyboard.press('ArrowRight');
    }
    if (viewport.width === 360)
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    await page.done();
  }
});

// --- The classic mistakes ---------------------------------------------------------------------

// mistakeFile: a file of a mistake in mistakes/: its source (extension cpp), or its cases and its
// Hungarian (json)
const mistakeFile = (name, extension) => path.join(path.dirname(setting('ZELVANOR_SOURCE')), '..', 'mistakes', `${name}.${extension}`);

// The mistakes, by the native programs built of them, each with the reader it replaces (the
// name that starts its file's comment)
const MISTAKES = fs.readdirSync(setting('ZELVANOR_MISTAKES_NATIVE')).sort().map((name) => ({
  name,
  program: path.join(setting('ZELVANOR_MISTAKES_NATIVE'), name),
  reader: /^\/\/ (\w+): /.exec(fs.readFileSync(mistakeFile(name, 'cpp'), 'utf8'))[1],
}));
const mistakeOf = (name) => MISTAKES.find((m) => m.name === name);

// shownMistake: the part of the page that shows the chosen mistake (one at a time in these tests)
const shownMistake = (page) => page.locator('.mistake:not([hidden])');

// linkedFiles: the files that the page's address carries, as changes to the samples
async function linkedFiles(page) {
  const changes = {};
  for (const part of (await page.evaluate(() => location.hash.slice(1))).split('&')) {
    const [name, value] = part.split('=');
    if (NAMES.includes(name))
      changes[name] = value === '-' ? null : Buffer.from(value, 'base64url');
  }
  return changes;
}

// showsMistake: waits until the page has run everything, then checks that it shows the mistake's
// native run beside the program's: its whole transcript, standard error's part of it, its exit
// status, and the reader's part of each run side by side
async function showsMistake(page, mistake, want, wrong) {
  await idle(page);
  const box = shownMistake(page);
  await page.waitForFunction((code) => document.querySelector('.mistake:not([hidden]) .mistake-status').textContent === code,
    String(wrong.status));
  const transcript = box.getByRole('region', { name: page.t('mistakes.transcriptLabel'), exact: true });
  assert.equal(await transcript.textContent(), decode(wrong.shared), mistake.name);
  assert.equal((await transcript.locator('.err').allTextContents()).join(''), decode(wrong.err), mistake.name);
  assert.equal(await box.getByRole('status', { name: page.t('mistakes.status'), exact: true }).textContent(), String(wrong.status));
  const reader = mistake.reader;
  assert.equal(await outputOf(page, reader).textContent(), partsOf(decode(want.shared))[reader], `${mistake.name}: the reader's own part`);
  assert.equal(await box.getByRole('region', { name: page.t('mistakes.rightOutput', { reader, name: mistake.name }), exact: true })
    .textContent(), partsOf(decode(want.shared))[reader]);
  assert.equal(await box.getByRole('region', { name: page.t('mistakes.wrongOutput', { reader, name: mistake.name }), exact: true })
    .textContent(), partsOf(decode(wrong.shared))[reader]);
}

// looksOf: what each of a mistake's two cases tells to look for, the case where it shows first,
// in the language lang (in English in its file of cases, in another under that language's tag)
function looksOf(name, lang) {
  const cases = JSON.parse(fs.readFileSync(mistakeFile(name, 'json'), 'utf8'));
  return lang === 'en' ? [cases.shows.look, cases.doesNotShow.look] : cases[lang].cases.map((c) => c.look);
}

// A mistake's two ready-made cases: the key of the button that loads each, and whether the
// mistake shows on it
const MISTAKE_CASES = [['mistakes.loadShows', true], ['mistakes.loadHides', false]];

inEachLanguage('each classic mistake, chosen by a link, on its case where it shows and its case where it does not, against the native programs', async ({ lang, locale, t }) => {
  assert.ok(MISTAKES.length >= 6);
  for (const mistake of MISTAKES) {
    const page = await open(`mistake=${mistake.name}`, undefined, [], locale);
    await shows(page, native());
    assert.deepEqual(await page.getByRole('combobox', { name: t('mistakes.choice'), exact: true }).evaluateAll((all) => all.map((s) => s.value))
      .then((values) => values.filter((v) => v !== '')), [mistake.name], 'the link chooses the one mistake');
    assert.equal(await sectionOf(page, mistake.reader).locator('.mistake:not([hidden])').count(), 1, `${mistake.name} in its reader's section`);
    assert.deepEqual(await shownMistake(page).locator('.mistake-look').allTextContents(), looksOf(mistake.name, lang),
      `${mistake.name}: what each case shows`);
    for (const [load, showing] of MISTAKE_CASES) {
      await shownMistake(page).getByRole('button', { name: t(load, { name: mistake.name }), exact: true }).click();
      await idle(page);
      const changes = await linkedFiles(page);
      assert.match(await page.evaluate(() => location.hash), new RegExp(`[#&]mistake=${mistake.name}$`), 'the address keeps the choice');
      const want = native(changes);
      const wrong = native(changes, mistake.program);
      await shows(page, want);
      await showsMistake(page, mistake, want, wrong);
      const marked = await shownMistake(page).locator('.side-by-side .line.differs').count();
      if (showing) {
        assert.notDeepEqual([wrong.shared, wrong.status], [want.shared, want.status], `${mistake.name} shows on its case`);
        assert.ok(marked > 0, `${mistake.name}: the lines that differ are marked`);
      } else {
        assert.deepEqual([wrong.shared, wrong.err, wrong.status], [want.shared, want.err, want.status], `${mistake.name} does not show`);
        assert.equal(marked, 0);
        assert.equal(await shownMistake(page).locator('.mistake-differs').textContent(), t('mistakes.same', { name: mistake.name }));
      }
    }
    await page.done();
  }
});

inEachLanguage('a mistake chosen in its section: the lines that differ marked, in the two parts and in the two sources', async ({ locale, t }) => {
  const changes = { 'f_array_in.txt': Buffer.from('one two\nthree\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  await sectionOf(page, 'getArrayFromFile').getByRole('combobox', { name: t('mistakes.choice'), exact: true }).selectOption('eof_loop');
  const mistake = mistakeOf('eof_loop');
  await showsMistake(page, mistake, native(changes), native(changes, mistake.program));
  assert.equal(await page.evaluate(() => location.hash), '#mistake=eof_loop', 'the files are the samples');
  const box = shownMistake(page);
  const marked = (label) => box.getByRole('region', { name: label, exact: true }).locator('.differs').allTextContents();
  const output = { reader: 'getArrayFromFile', name: 'eof_loop' };
  assert.deepEqual(await marked(t('mistakes.rightOutput', output)), ['3\n', 'one; two; three; \n']);
  assert.deepEqual(await marked(t('mistakes.wrongOutput', output)), ['4\n', 'one; two; three; ; \n']);
  assert.equal(await box.locator('.mistake-differs').textContent(), t('mistakes.differ', { lines: listOf(t, ['2', '3']), count: 2 }));
  const right = await marked(t('mistakes.sourceOf', { name: 'getArrayFromFile' }));
  const wrong = await marked(t('mistakes.sourceOf', { name: 'eof_loop' }));
  assert.ok(right.some((l) => l.trim() === 'while (i < MAXN && in >> arr[i])'), right.join(''));
  assert.ok(wrong.some((l) => l.trim() === 'while (i < MAXN && !in.eof()) {'), wrong.join(''));
  for (const same of ['void getArrayFromFile(std::string filename, int& N, std::string arr[])', '++i;', 'N = i;'])
    assert.ok(!right.concat(wrong).some((l) => l.trim() === same), `${same} is in both`);
  // a second section's mistake takes the place of the first, in the page and in the address, and
  // none takes it out
  const lines = sectionOf(page, 'getArraysFromFile').getByRole('combobox', { name: t('mistakes.choice'), exact: true });
  await lines.selectOption('no_clear');
  await idle(page);
  assert.equal(await page.evaluate(() => location.hash), '#mistake=no_clear');
  assert.equal(await sectionOf(page, 'getArrayFromFile').getByRole('combobox', { name: t('mistakes.choice'), exact: true }).inputValue(), '');
  assert.equal(await shownMistake(page).count(), 1);
  await lines.selectOption('');
  await idle(page);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.equal(await shownMistake(page).count(), 0);
  await page.done();
});

inEachLanguage('a mistake\'s step view: each of its reads as the traced mistake records them under node, and the read where the two part', async ({ locale, t }) => {
  const changes = { 'f_arrays_in.txt': Buffer.from('a\nb\n') };
  const page = await open(`${linkOf(changes)}&mistake=no_clear`, undefined, [], locale);
  const mistake = mistakeOf('no_clear');
  await showsMistake(page, mistake, native(changes), native(changes, mistake.program));
  const right = nodeSteps(changes).reads.filter((r) => r.reader === mistake.reader);
  const wrong = nodeSteps(changes, path.join(setting('ZELVANOR_MISTAKES_STEPS_NODE'), 'no_clear.js')).reads
    .filter((r) => r.reader === mistake.reader);
  await shownMistake(page).getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, 'no_clear');
  assert.ok(await view.evaluate((e) => e.contains(document.activeElement)), 'the focus is in the view');
  for (let k = 0; k < wrong.length; ++k) {
    await standsAt(view, wrong, k, `no_clear read ${k + 1}`);
    const line = await view.locator('.src-line.current').textContent();
    assert.ok(line.includes(wrong[k].read === 'getline' ? 'getline(' : '>>'), `read ${k + 1} at ${line}`);
    await page.keyboard.press('ArrowRight');
  }
  // the first read of line 2's words: the program's cleared stream reads b, the mistake's fails
  const same = ['read', 'stream', 'from', 'to', 'stored', 'good', 'eof', 'fail', 'bad'];
  const parts = right.findIndex((r, k) => !wrong[k] || same.some((f) => r[f] !== wrong[k][f]));
  assert.equal(parts, 4);
  assert.equal(await shownMistake(page).locator('.mistake-parting').textContent(), `${t('mistakes.parting', { k: '5',
    reader: t('words.reads', { count: right.length }), mistake: t('words.reads', { count: wrong.length }) })} ${t('mistakes.stepBoth')}`);
  await shownMistake(page).getByRole('button', { name: t('mistakes.stepBoth'), exact: true }).click();
  await standsAt(stepView(page, mistake.reader), right, parts, 'the reader where they part');
  await standsAt(view, wrong, parts, 'the mistake where they part');
  assert.match(await view.locator('.step-says').textContent(),
    new RegExp(`words >> arr\\[i\\]\\[j\\].*${escaped(t('readmodel.noWord', { target: 'arr[1][0]' }))}`));
  await page.done();
});

inEachLanguage('a mistake shown, its step view open: axe-core finds nothing at 1400 and at 360 px, and nothing scrolls sideways at 360', async ({ locale, t }) => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 360, height: 800 }]) {
    const page = await open(`${linkOf({ 'f_arrayN_in.txt': Buffer.from('5\na b c\n') })}&mistake=count_believed`, viewport, [], locale);
    await idle(page);
    await shownMistake(page).getByRole('region', { name: t('mistakes.transcriptLabel'), exact: true }).filter({ hasText: 'ZELVANOR' }).waitFor();
    await shownMistake(page).getByRole('button', { name: t('stepview.open'), exact: true }).click();
    await page.keyboard.press('End');
    await noViolations(page, `at ${viewport.width} px`);
    if (viewport.width === 360)
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    await page.done();
  }
});

inEachLanguage('the READMEs\' links to the mistakes: the same in both, one a mistake, each opening its mistake where it shows', async ({ locale, readme }) => {
  const linksIn = (file) => [...fs.readFileSync(file, 'utf8').matchAll(/index\.html#(\S*?mistake=\w+)/g)].map((m) => m[1]);
  const links = linksIn(readme);
  assert.deepEqual(links, linksIn(setting('ZELVANOR_README')), 'the links of the README of each language are the same');
  const handout = path.join(path.dirname(readme), 'handout', path.basename(readme).replace(/\.md$/, '.txt'));
  assert.deepEqual(linksIn(handout), links, `${path.basename(handout)}: the handout's README in the same language`);
  assert.deepEqual(links.map((link) => /mistake=(\w+)$/.exec(link)[1]).sort(), MISTAKES.map((m) => m.name));
  for (const link of links) {
    const mistake = mistakeOf(/mistake=(\w+)$/.exec(link)[1]);
    const page = await open(link, undefined, [], locale);
    await idle(page);
    const changes = await linkedFiles(page);
    const want = native(changes);
    const wrong = native(changes, mistake.program);
    assert.notDeepEqual([wrong.shared, wrong.status], [want.shared, want.status], `${mistake.name} shows on ${link}`);
    await showsMistake(page, mistake, want, wrong);
    await page.done();
  }
});

// What a mistake's view must mark on a, b (LF line ends) with no_clear, read by read (from 1):
// the bytes the read took and those it skipped
const NO_CLEAR_MARKS = [
  [1, 'a', '\n'],  // the getline of line 1, which drops its line end
  [2, 'a', ''],    // a of line 1's string stream
  [3, '', ''],     // the read that ends line 1's words, failing
  [4, 'b', '\n'],  // the getline of line 2
  [5, '', ''],     // b never read: the stream is still failed
  [6, '', ''],     // the getline that finds no line
];

inEachLanguage('a mistake\'s step view shows its file\'s bytes, each read\'s taken and skipped bytes marked as the reader\'s view marks them', async ({ locale, t }) => {
  const changes = { 'f_arrays_in.txt': Buffer.from('a\nb\n') };
  const page = await open(`${linkOf(changes)}&mistake=no_clear`, undefined, [], locale);
  const mistake = mistakeOf('no_clear');
  await showsMistake(page, mistake, native(changes), native(changes, mistake.program));
  await shownMistake(page).getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, 'no_clear');
  const marked = (kind) => view.locator(`.step-bytes .${kind}`).allTextContents().then((all) => all.join(''));
  for (const [read, taken, skipped] of NO_CLEAR_MARKS) {
    await view.getByLabel(t('stepview.slider'), { exact: true }).fill(String(read));
    assert.equal(await view.locator('.step-count').textContent(),
      t('readmodel.countOf', { k: String(read), n: String(NO_CLEAR_MARKS.length) }));
    assert.equal(await view.getByLabel(t('stepview.bytesOf', { file: 'f_arrays_in.txt' }), { exact: true }).textContent(), 'a\nb\n');
    assert.equal(await marked('taken'), taken, `read ${read}: taken`);
    assert.equal(await marked('skipped'), skipped, `read ${read}: skipped`);
  }
  await page.done();
});

// summaryOf: the first sentence of what a mistake's comment says is wrong; in another language
// than English (lang), the mistake's own summary in it (under lang in mistakes/NAME.json)
function summaryOf(name, lang = 'en') {
  if (lang !== 'en')
    return JSON.parse(fs.readFileSync(mistakeFile(name, 'json'), 'utf8'))[lang].summary;
  const about = fs.readFileSync(mistakeFile(name, 'cpp'), 'utf8').split('\n').filter((line) => line.startsWith('// '))
    .map((line) => line.slice(3)).join('\n');
  return /The mistake: ([^]*?)\.(?: {2}|\n)/.exec(about)[1].replace(/\s+/g, ' ');
}

inEachLanguage('each mistake named in its section\'s text with what its code does wrong, outside any select, and chosen from there by a key', async ({ lang, locale, t }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  const shownOutsideSelects = (name) => page.evaluate((wanted) => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      if (node.data.includes(wanted) && !node.parentElement.closest('select') && node.parentElement.checkVisibility())
        return node.parentElement.closest('li').textContent;
    return null;
  }, name);
  for (const mistake of MISTAKES) {
    const said = await shownOutsideSelects(mistake.name);
    const run = t('mistakes.run', { name: mistake.name });
    assert.equal(said, `${mistake.name}: ${summaryOf(mistake.name, lang)}. ${run}`, mistake.name);
    assert.ok(await sectionOf(page, mistake.reader).locator('.mistake-list').getByText(mistake.name, { exact: true }).isVisible());
    await sectionOf(page, mistake.reader).getByRole('button', { name: run, exact: true }).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction((name) => location.hash.endsWith(`mistake=${name}`), mistake.name);
    assert.deepEqual(await page.locator('.mistakes select').evaluateAll((all) => all.map((s) => s.value).filter((v) => v !== '')),
      [mistake.name], `${mistake.name}: chosen, and no other`);
    assert.equal(await sectionOf(page, mistake.reader).locator('.mistake:not([hidden])').count(), 1);
    assert.ok((await shownMistake(page).locator('.mistake-about p').first().textContent())
      .startsWith(`${mistake.name}: ${summaryOf(mistake.name, lang)}.`), `${mistake.name}: its explanation`);
  }
  await page.done();
});

// chooseNoMistake: the mistake chosen, if any, taken back by its section's choice
async function chooseNoMistake(page) {
  for (const select of await page.locator('.mistakes select').all())
    if (await select.inputValue() !== '')
      await select.selectOption('');
}

// The cases of a README (README.md unless readme names another), in the order of readmeFiles():
// the mistake whose paragraph (**`NAME`**) each follows in its section, null for the cases in a
// section without one (only the section on the classic mistakes has them)
function readmeCaseMistakes(readme = setting('ZELVANOR_README')) {
  let mistake = null;
  const found = [];
  for (const line of fs.readFileSync(readme, 'utf8').split('\n')) {
    if (line.startsWith('## '))
      mistake = null;
    const named = /^\*\*`(\w+)`\*\*/.exec(line);
    if (named)
      mistake = named[1];
    if (line.trimStart().startsWith('```file '))
      found.push(mistake);
  }
  return found;
}

// readmeCaseNames: the name of each case of a README, in the order of readmeFiles(): the
// paragraph above its block, without its Markdown, up to its first colon or full stop ('' for a
// case right below another block, which the page names by its catalogue)
function readmeCaseNames(readme) {
  const lines = fs.readFileSync(readme, 'utf8').split('\n');
  const found = [];
  lines.forEach((line, at) => {
    if (!line.trimStart().startsWith('```file '))
      return;
    let start = at;
    while (start > 0 && lines[start - 1].trim() === '')
      --start;
    const end = start;
    while (start > 0 && lines[start - 1].trim() !== '' && !lines[start - 1].trimStart().startsWith('```'))
      --start;
    found.push(lines.slice(start, end).join(' ').replace(/[*`]/g, '').replace(/\s+/g, ' ').trim().split(/[:.](?:\s|$)/)[0]);
  });
  return found;
}

inEachLanguage('each ready-made case of a mistake is named for what it shows, and loading it chooses that mistake', async ({ locale, t, readme }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  const picker = page.getByLabel(t('page.case'), { exact: true });
  const files = readmeFiles();
  const mistakes = readmeCaseMistakes(readme);
  const names = readmeCaseNames(readme);
  assert.equal(mistakes.length, files.length);
  assert.deepEqual(mistakes, readmeCaseMistakes(), 'the README of each language shows the same files of the same mistakes');
  assert.ok(mistakes.filter(Boolean).length >= 4, 'the README shows a file of at least four mistakes');
  for (const [i, name] of mistakes.entries()) {
    if (!name)
      continue;
    const mistake = mistakeOf(name);
    const label = `${files[i].name}: ${names[i]}`;
    assert.equal(await picker.locator(`option[value="${i}"]`).textContent(), label, name);
    assert.match(names[i], new RegExp(`(^| )${name} `), `${name}: the case is named for it`);
    await page.getByRole('button', { name: t('page.reset'), exact: true }).click();
    await chooseNoMistake(page);
    await idle(page);
    await picker.selectOption(String(i));
    await page.getByRole('button', { name: t('page.loadCase'), exact: true }).click();
    const changes = { [files[i].name]: files[i].bytes };
    await showsMistake(page, mistake, native(changes), native(changes, mistake.program));
    assert.deepEqual(await page.locator('.mistakes select').evaluateAll((all) => all.map((s) => s.value).filter((v) => v !== '')),
      [name], `${name}: chosen, and no other`);
    assert.ok((await page.locator('#notice').textContent())
      .includes(`${t('cases.loaded', { label })} ${t('mistakes.chosen', { name, reader: mistake.reader })}`), name);
  }
  await page.done();
});

// --- Predict first holds the answer back --------------------------------------------------------

// predictRead: the read on screen predicted right by clicks, as reads[k] says, and shown
async function predictRead(view, reads, k) {
  const { field, reveal, lamp } = predictParts(view);
  await field.fill(String(reads[k].to));
  const bits = ['eof', 'fail', 'bad'].filter((bit) => reads[k][bit]);
  for (const bit of bits.length === 0 ? ['good'] : bits)
    await lamp(bit).click();
  await reveal.click();
}

// pageText: every text of the page's body, out of sight or not, but for its scripts' data
const pageText = (page) => page.evaluate(() => {
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    if (!node.parentElement.closest('script'))
      texts.push(node.data);
  return texts.join('');
});

// heldInView: checks that a view in Predict first holds back what its reads do as a whole: the
// number of reads, in its count and its slider, and what the reader wrote after its last read
async function heldInView(view, k, what) {
  const { t } = view.page();
  const slider = view.getByLabel(t('stepview.slider'), { exact: true });
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: String(k + 1) }), what);
  assert.equal(await slider.getAttribute('aria-valuetext'), t('readmodel.countHeld', { k: String(k + 1) }), what);
  assert.equal(await slider.getAttribute('max'), String(k + 1), `${what}: the slider ends here`);
  assert.equal(await view.locator('.step-messages').textContent(), '', `${what}: no message`);
}

inEachLanguage('Predict first holds back, out of the page\'s text, what the reader does until its last read is shown or Show the output pressed', async ({ locale, t }) => {
  const reader = 'getArrayFromFileN';
  const changes = { 'f_arrayN_in.txt': Buffer.from('5\na b c\n') };
  const want = native(changes);
  const warning = decode(want.err).trim();
  const own = nodeSteps(changes).reads.filter((r) => r.reader === reader);
  assert.ok(warning.length > 0 && own.length > 2);
  for (const ending of ['its last read', 'Show the output']) {
    const page = await open(`${linkOf(changes)}&predict=${reader}`, undefined, [], locale);
    await showsHeld(page, want, reader);
    const view = stepView(page, reader);
    await view.waitFor();
    await idle(page);
    const section = sectionOf(page, reader);
    const { score } = predictParts(view);
    const text = () => pageText(page);
    const next = view.getByRole('button', { name: t('stepview.next'), exact: true });
    // held: the reader's part, its warning and its meaning, the number of reads, what the reads store
    assert.equal(await outputOf(page, reader).textContent(), HELD(reader, t));
    assert.equal(await section.locator('.meanings li').count(), 0);
    assert.ok(!(await text()).includes(warning), 'the warning is nowhere on the page');
    await heldInView(view, 0, 'read 1');
    await outcomeHidden(view, 'read 1');
    assert.equal(await view.locator('.step-stored').textContent(), '', 'nothing stored before read 1');
    await predictRead(view, own, 0);
    await next.click();
    await heldInView(view, 1, 'read 2');
    await outcomeHidden(view, 'read 2');
    assert.equal(await view.locator('.step-stored .step-value').allTextContents().then((all) => all.join(' ')),
      `${t('stepview.quoteOpen')}5${t('stepview.quoteClose')}`, 'what read 1 stored, and no place for what the later reads store');
    assert.equal(await view.locator('.step-cell').count(), 0, 'no entry of the list yet');
    assert.doesNotMatch(await text(), anywhere(t('readmodel.messagesAfter', { k: ANY })), 'what the reader wrote after its last read');
    if (ending === 'its last read') {
      for (let k = 1; k < own.length; ++k) {
        await heldInView(view, k, `read ${k + 1}`);
        await predictRead(view, own, k);
        if (k < own.length - 1)
          await next.click();
      }
      await standsAt(view, own, own.length - 1, 'the last read shown');
      assert.equal(await score.textContent(), scoreText(t, own.length, own.length, own.length));
    } else {
      const show = section.getByRole('button', { name: t('predict.showOutput'), exact: true });
      await show.click();
      assert.ok(await show.isDisabled());
      // the reads can still be predicted and scored, all of them now
      assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countOf', { k: '2', n: String(own.length) }));
      await outcomeHidden(view, 'read 2 after Show the output');
      await predictRead(view, own, 1);
      await standsAt(view, own, 1, 'read 2 shown after Show the output');
      assert.equal(await score.textContent(), scoreText(t, 2, 2, 2));
      await view.getByRole('button', { name: t('stepview.last'), exact: true }).click();
      assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countOf', { k: String(own.length), n: String(own.length) }));
      await outcomeHidden(view, 'the last read after Show the output');
    }
    // shown: the transcript as the native program wrote it, the reader's part, its meaning and
    // the warning in the view after the last read
    await shows(page, want);
    assert.equal(await outputOf(page, reader).textContent(), partsOf(decode(want.shared))[reader], ending);
    assert.equal(await section.locator('.meanings li').count(), 1, ending);
    const messages = await view.locator('.step-messages').textContent();
    assert.match(messages, new RegExp(`^${escaped(t('readmodel.messagesAfter', { k: String(own.length) }))}`), ending);
    assert.ok(messages.includes(warning), ending);
    assert.equal(await view.getByLabel(t('stepview.slider'), { exact: true }).getAttribute('max'), String(own.length), ending);
    await page.done();
  }
});

inEachLanguage('Predict first with a mistake: its reads predicted and scored apart, its run, the differences and its explanation held back', async ({ lang, locale, t }) => {
  const reader = 'getArrayFromFileN';
  const name = 'count_believed';
  const changes = { 'f_arrayN_in.txt': Buffer.from('5\na b c\n') };
  const want = native(changes);
  const wrong = native(changes, mistakeOf(name).program);
  const theirs = nodeSteps(changes, path.join(setting('ZELVANOR_MISTAKES_STEPS_NODE'), `${name}.js`)).reads
    .filter((r) => r.reader === reader);
  const page = await open(`${linkOf(changes)}&predict=${reader}&mistake=${name}`, undefined, [], locale);
  await showsHeld(page, want, reader);
  const view = stepView(page, reader);
  const mistakeView = stepView(page, name);
  await view.waitFor();
  await mistakeView.waitFor();
  await idle(page);
  assert.ok(await view.evaluate((e) => e.contains(document.activeElement)), 'the focus in the reader\'s view');
  const box = shownMistake(page);
  const region = (label) => box.getByRole('region', { name: label, exact: true });
  const status = box.getByRole('status', { name: t('mistakes.status'), exact: true });
  const showTheirs = t('predict.showOutputOf', { name });
  // what its comment says is wrong, in the page's words and in the English of its sources
  const summaries = [...new Set([summaryOf(name, lang), summaryOf(name)])];
  // held: both parts, the mistake's transcript and status, what differs, what it does wrong
  const heldBoth = async (what) => {
    assert.equal(await region(t('mistakes.transcriptLabel')).textContent(), HELD(name, t, showTheirs), what);
    assert.equal(await region(t('mistakes.wrongOutput', { reader, name })).textContent(), HELD(name, t, showTheirs), what);
    assert.equal(await status.textContent(), '', what);
    assert.equal(await box.locator('.mistake-differs').textContent(), t('mistakes.differsHeld', { reader, name }), what);
    assert.equal(await box.locator('.mistake-parting').textContent(), '', what);
    assert.equal(await box.locator('.mistake-about').textContent(), t('mistakes.aboutHeld', { name }), what);
    assert.deepEqual(await box.locator('.mistake-look').allTextContents(), ['', ''], what);
    for (const said of summaries)
      assert.doesNotMatch(await box.textContent(), new RegExp(escaped(said)), `${what}: its comment's explanation, in its sources too`);
  };
  assert.equal(await region(t('mistakes.rightOutput', { reader, name })).textContent(), HELD(reader, t));
  await heldBoth('at first');
  await noViolations(page, 'a mistake held back while predicting');
  await heldInView(mistakeView, 0, 'the mistake\'s read 1');
  await outcomeHidden(mistakeView, 'the mistake\'s read 1');
  // the mistake's reads scored apart from the reader's
  await predictRead(mistakeView, theirs, 0);
  await standsAt(mistakeView, theirs, 0, 'the mistake\'s read 1 shown', true);
  assert.equal(await predictParts(mistakeView).score.textContent(), scoreText(t, 1, 1, 1));
  assert.equal(await predictParts(view).score.textContent(), scoreText(t, 0, 0, 0));
  await outcomeHidden(view, 'the reader\'s read 1');
  // the reader's output shown: the mistake's still held back
  await sectionOf(page, reader).getByRole('button', { name: t('predict.showOutput'), exact: true }).click();
  assert.equal(await region(t('mistakes.rightOutput', { reader, name })).textContent(), partsOf(decode(want.shared))[reader]);
  await shows(page, want);
  await heldBoth('the reader\'s output shown');
  // the mistake's output shown: everything
  await box.getByRole('button', { name: showTheirs, exact: true }).click();
  assert.equal(await region(t('mistakes.transcriptLabel')).textContent(), decode(wrong.shared));
  assert.equal(await region(t('mistakes.wrongOutput', { reader, name })).textContent(), partsOf(decode(wrong.shared))[reader]);
  assert.equal(await status.textContent(), String(wrong.status));
  const differs = await box.locator('.mistake-differs').textContent();
  assert.ok([1, 2].some((count) => wholly(t('mistakes.differ', { lines: ANY, count })).test(differs)), `${differs}: one line or more`);
  assert.ok(await box.locator('.side-by-side .line.differs').count() > 0);
  assert.match(await box.locator('.mistake-about').textContent(), new RegExp(`^${escaped(`${name}: ${summaryOf(name, lang)}`)}`));
  assert.match(await box.locator('.mistake-sources').textContent(), new RegExp(escaped(`// The mistake: ${summaryOf(name)}`)));
  assert.match(await mistakeView.locator('.step-source').textContent(), new RegExp(escaped(`// The mistake: ${summaryOf(name)}`)));
  assert.ok((await box.locator('.mistake-look').allTextContents()).every((text) => text.length > 0));
  await page.done();
});

inEachLanguage('Predict first by the keyboard alone: a whole prediction typed into the field, Enter showing each read and going on', async ({ locale, t }) => {
  const changes = { 'f_array_in.txt': Buffer.from('red green\nblue\n') };
  const page = await open(linkOf(changes), undefined, [], locale);
  await shows(page, native(changes));
  const own = nodeSteps(changes).reads.filter((r) => r.reader === 'getArrayFromFile');
  const section = sectionOf(page, 'getArrayFromFile');
  await section.getByRole('button', { name: t('stepview.open'), exact: true }).click();
  const view = stepView(page, 'getArrayFromFile');
  const { field, reveal, ask, score } = predictParts(view);
  const lamps = view.locator('.lamp');
  assert.deepEqual(await lamps.evaluateAll((all) => all.map((e) => e.getAttribute('tabindex'))), ['-1', '-1', '-1', '-1'],
    'outside Predict first the lamps take no Tab stop');
  await section.getByLabel(t('predict.switch'), { exact: true }).check();
  assert.deepEqual(await lamps.evaluateAll((all) => all.map((e) => e.getAttribute('tabindex'))), [null, null, null, null]);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  const fieldId = await field.getAttribute('id');
  // backToField: Shift+Tab from a lamp, past Show the read, to the field
  const backToField = async () => {
    for (let n = 0; n < 6 && await focused() !== fieldId; ++n)
      await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), fieldId);
  };
  await field.focus();
  for (const [k, read] of own.entries()) {
    const what = `read ${k + 1}`;
    assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: String(k + 1) }), what);
    assert.equal(await field.inputValue(), '', `${what}: the field empty`);
    await outcomeHidden(view, what);
    await page.keyboard.type(String(read.to));
    await page.keyboard.press('Enter');  // no lamp lit: it asks for them
    assert.equal(await ask.textContent(), t('predict.notYetState'), what);
    await outcomeHidden(view, `${what}, Enter with no lamp`);
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'good', what);
    const bits = ['eof', 'fail', 'bad'].filter((bit) => read[bit]);
    if (bits.length === 0) {
      // eof first, then good: good alone stays lit
      await page.keyboard.press('Tab');
      await page.keyboard.press('Space');
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Space');
      await outcomeHidden(view, `${what}, eof and then good`, ['good']);
    } else {
      for (const bit of ['eof', 'fail', 'bad']) {
        await page.keyboard.press('Tab');
        if (bits.includes(bit))
          await page.keyboard.press('Space');
      }
      await outcomeHidden(view, `${what}, guessed`, bits);
    }
    await backToField();
    assert.ok(await reveal.isEnabled(), `${what}: Show the read, with the position typed and the lamps lit`);
    await page.keyboard.press('Enter');
    await standsAt(view, own, k, `${what} shown`, k < own.length - 1);
    assert.equal(await focused(), fieldId, `${what}: the focus stays in the field`);
    const verdicts = `${t('predict.positionRight', { at: String(read.to) })} ${t('predict.stateRight', { bits: ANY })}`;
    assert.match(await ask.textContent(), wholly(verdicts), what);
    await page.keyboard.press('Enter');  // the next read
  }
  assert.equal(await score.textContent(), scoreText(t, own.length, own.length, own.length));
  assert.equal(await focused(), fieldId);
  await shows(page, native(changes));
  await page.done();
});

inEachLanguage('Predict first holds back a chosen mistake\'s summary in its section\'s list with its explanation, and shows both with its output', async ({ lang, locale, t }) => {
  const reader = 'getArrayFromFileN';
  const name = 'count_believed';
  const link = `${linkOf({ 'f_arrayN_in.txt': Buffer.from('5\na b c\n') })}&predict=${reader}&mistake=${name}`;
  const page = await open(link, undefined, [], locale);
  await idle(page);
  const item = sectionOf(page, reader).locator('.mistake-list li').filter({ hasText: name });
  assert.equal(await item.textContent(), `${name}: ${t('mistakes.summaryHeld')}. ${t('mistakes.run', { name })}`);
  await sectionOf(page, reader).getByRole('button', { name: t('predict.showOutput'), exact: true }).click();
  await shownMistake(page).getByRole('button', { name: t('predict.showOutputOf', { name }), exact: true }).click();
  assert.equal(await item.textContent(), `${name}: ${summaryOf(name, lang)}. ${t('mistakes.run', { name })}`);
  await page.done();
});

inEachLanguage('Predict first holds back what comes after the reader too, so that nothing tells whether the run ended in it', async ({ locale, t }) => {
  const reader = 'getArrayFromFileN';
  const later = READERS.slice(READERS.indexOf(reader) + 1);
  // a bad count: the reader ends the run
  const ends = { 'f_arrayN_in.txt': Buffer.from('x\na b\n') };
  const ended = native(ends);
  const message = decode(ended.err).trim();
  assert.ok(message.startsWith('Hiba!') && ended.status === 1);
  const page = await open(`${linkOf(ends)}&predict=${reader}`, undefined, [], locale);
  await showsHeld(page, ended, reader);
  await stepView(page, reader).waitFor();
  await idle(page);
  const text = () => pageText(page);
  const page1 = await text();
  assert.ok(!page1.includes(message), `${message}: nowhere on the page while predicting`);
  for (const key of ['transcript.noClosing', 'transcript.ends', 'transcript.notRun'])
    assert.doesNotMatch(page1, anywhere(t(key, { name: ANY, status: ANY })), `${key}: nowhere on the page while predicting`);
  const lines = LATER(reader, t);
  for (const [k, name] of later.entries())
    assert.equal(await outputOf(page, name).textContent(), lines[k], name);
  assert.ok((await outputOf(page, 'main').textContent()).endsWith(lines[lines.length - 1]), 'main: its closing text held');
  await sectionOf(page, reader).getByRole('button', { name: t('predict.showOutput'), exact: true }).click();
  await shows(page, ended);
  const page2 = await text();
  for (const said of [message, t('transcript.noClosing', { name: reader }), t('transcript.notRun', { name: reader })])
    assert.ok(page2.includes(said), `${said}: on the page once the output is shown`);
  await page.done();

  // the samples: the reader does not end the run, and the readers after it stand as the same lines
  const want = native();
  const second = await open(`predict=${reader}`, undefined, [], locale);
  await showsHeld(second, want, reader);
  await stepView(second, reader).waitFor();
  await idle(second);
  for (const [k, name] of later.entries())
    assert.equal(await outputOf(second, name).textContent(), lines[k], name);
  assert.ok((await outputOf(second, 'main').textContent()).endsWith(lines[lines.length - 1]), 'main: its closing text held');
  await sectionOf(second, reader).getByRole('button', { name: t('predict.showOutput'), exact: true }).click();
  await shows(second, want);
  const found = partsOf(decode(want.shared));
  for (const name of later)
    assert.equal(await outputOf(second, name).textContent(), found[name], `${name} once the output is shown`);
  await second.done();
});

// --- Links to a read, and links that open what they can -------------------------------------------

// Links that open their files and leave out what the page can't use: what each holds, the files it
// opens, and what its notice says it left out, in the language of t
const LEFT_OUT_LINKS = [
  ['toString=x&f_str_in.txt=cGVhcg', { 'f_str_in.txt': 'pear' }, (t) => [unknown(t, 'toString')]],
  ['f_str_in.txt=cGVhcg&hasOwnProperty=1', { 'f_str_in.txt': 'pear' }, (t) => [unknown(t, 'hasOwnProperty')]],
  ['constructor=x&valueOf=&f_array_in.txt=-', { 'f_array_in.txt': null }, (t) => [unknown(t, 'constructor'), unknown(t, 'valueOf')]],
  ['__proto__=1&f_str_in.txt=YQ', { 'f_str_in.txt': 'a' }, (t) => [unknown(t, '__proto__')]],
  ['f_str_in.txt=cGVhcg&task=3&theme=dark', { 'f_str_in.txt': 'pear' }, (t) => [unknown(t, 'task'), unknown(t, 'theme')]],
  ['f_str_in.txt=YQ&predict=getArrayFromFil', { 'f_str_in.txt': 'a' }, (t) => [`predict=getArrayFromFil: ${notReader(t, 'getArrayFromFil')}`]],
  ['f_str_in.txt=cGVhcg&mistake=constructor', { 'f_str_in.txt': 'pear' },
    (t) => [`mistake=constructor: ${t('mistakes.unknown', { value: 'constructor', names: ANY })}`]],
  ['f_str_in.txt=YQ&view=toString', { 'f_str_in.txt': 'a' }, (t) => [`view=toString: ${notReader(t, 'toString')}`]],
  ['f_str_in.txt=cGVhcg&read=4', { 'f_str_in.txt': 'pear' }, (t) => [`read=4: ${t('readlinks.noView')}`]],
  ['f_str_in.txt=YQ&view=getStringFromFile&read=0', { 'f_str_in.txt': 'a' }, (t) => [`read=0: ${t('readlinks.notWhole', { value: '0' })}`]],
  ['f_str_in.txt=cGVhcg&view=getStringFromFile&read=2.5', { 'f_str_in.txt': 'pear' },
    (t) => [`read=2.5: ${t('readlinks.notWhole', { value: '2.5' })}`]],
  ['f_str_in.txt=YQ&view=getStringFromFile&read=-1', { 'f_str_in.txt': 'a' }, (t) => [`read=-1: ${t('readlinks.notWhole', { value: '-1' })}`]],
  ['view=getStringFromFile&view=getArrayFromFile', {},
    (t) => [`view=getArrayFromFile: ${t('links.twiceFirst', { name: 'view', first: 'view=getStringFromFile' })}`]],
  ['mistake=eof_loop&mistake=no_clear', {},
    (t) => [`mistake=no_clear: ${t('links.twiceFirst', { name: 'mistake', first: 'mistake=eof_loop' })}`]],
];

inEachLanguage('links with names the page does not know and values it can\'t use open their files, with a notice of what was left out', async ({ locale, t }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  const notice = page.locator('#paste-notice');
  const where = t('links.addressObject');
  for (const [link, files, says] of LEFT_OUT_LINKS) {
    const named = Object.keys(files);
    const opened = named.length === 0 ? t('links.openedAll', { where }) :
      t('links.openedNamed', { where, files: listOf(t, named), count: named.length });
    const left = says(t);
    const leftOut = t('links.leftOut', { left: left.join('; '), count: left.length });
    await goTo(page, link);
    await notice.filter({ hasText: anywhere(leftOut) }).waitFor();
    assert.match(await notice.textContent(), wholly(`${opened}${ANY} ${leftOut}${ANY}`), link);
    await shows(page, native(Object.fromEntries(Object.entries(files).map(([name, text]) => [name, text === null ? null : Buffer.from(text)]))));
    await idle(page);
  }
  assert.ok(await stepView(page, 'getStringFromFile').isVisible(), 'the first view= counts');
  assert.ok(!await stepView(page, 'getArrayFromFile').isVisible(), 'the second view= is left out');
  assert.equal(await sectionOf(page, 'getArrayFromFile').getByLabel(t('mistakes.choice'), { exact: true }).inputValue(), 'eof_loop');
  await page.done();
});

inEachLanguage('view= and read= open each reader\'s step view at a read, or at its last with a notice beyond it', async ({ locale, t }) => {
  const page = await open('', undefined, [], locale);
  await shows(page, native());
  const reads = nodeSteps().reads;
  for (const reader of READERS) {
    const own = reads.filter((r) => r.reader === reader);
    const view = stepView(page, reader);
    // the first read, the last and one beyond it, each once
    const cases = new Map([[1, 0], [own.length, own.length - 1], [own.length + 3, own.length - 1]]);
    for (const [asked, k] of cases) {
      await goTo(page, `view=${reader}&read=${asked}`);
      await page.locator('#paste-notice').filter({ hasText: t('readlinks.opens', { reader, k: String(asked) }) }).waitFor();
      const beyond = view.locator('.notice');
      if (asked > own.length)
        await beyond.filter({ hasText: /\S/ }).waitFor();  // said once the run's steps are there
      await view.locator('.step-count').filter({ hasText: t('readmodel.countOf', { k: String(k + 1), n: String(own.length) }) }).waitFor();
      await standsAt(view, own, k, `${reader}, read=${asked}`);
      assert.ok(await view.evaluate((e) => e.contains(document.activeElement)), 'the focus is in the view');
      assert.equal(await beyond.count() === 0 ? '' : await beyond.textContent(), asked <= own.length ? '' :
        t('readlinks.beyond', { k: String(asked), reader, n: String(own.length), count: own.length }), `${reader}, read=${asked}`);
      await idle(page);
      assert.equal(await page.evaluate(() => location.hash), `#view=${reader}${k > 0 ? `&read=${k + 1}` : ''}`, 'the address says where it stands');
    }
  }
  await page.done();
});

inEachLanguage('predict= with read=: the reads before it shown and not scored, beyond the last read from read 1; view= beside predict=', async ({ locale, t }) => {
  const page = await open('predict=getArrayFromFile&read=3', undefined, [], locale);
  await idle(page);
  const own = nodeSteps().reads.filter((r) => r.reader === 'getArrayFromFile');
  const view = stepView(page, 'getArrayFromFile');
  await view.locator('.step-count').filter({ hasText: wholly(t('readmodel.countHeld', { k: '3' })) }).waitFor();
  await outcomeHidden(view, 'read 3, the first to predict');
  await heldInView(view, 2, 'read 3, the first to predict');
  const { ask, score } = predictParts(view);
  // the reads before it, shown as they went: the position and the lamps as steps.js has them
  for (const [key, k] of [['ArrowLeft', 1], ['Home', 0]]) {
    await page.keyboard.press(key);
    assert.ok(!await view.evaluate((e) => e.classList.contains('outcome-hidden')), `read ${k + 1} is shown`);
    assert.equal(await view.getByLabel(t('stepview.position'), { exact: true }).textContent(), String(own[k].to), `read ${k + 1}`);
    for (const bit of ['good', 'eof', 'fail', 'bad'])
      assert.equal(await view.getByRole('button', { name: bit, exact: true }).getAttribute('aria-pressed'), String(own[k][bit]),
        `read ${k + 1}: ${bit}`);
    assert.equal(await ask.textContent(), t('predict.past'));
    assert.equal(await score.textContent(), scoreText(t, 0, 0, 0));
  }
  await page.keyboard.press('End');
  await outcomeHidden(view, 'End: read 3, the first not yet shown');
  await heldInView(view, 2, 'End: read 3');
  // beyond the last read: from read 1, and the notice does not tell how many reads there are
  await goTo(page, 'predict=getArrayFromFile&read=9');
  await view.locator('.notice').filter({ hasText: /\S/ }).waitFor();
  assert.equal(await view.locator('.notice').textContent(), t('predict.notReached', { k: '9' }));
  assert.equal(await view.locator('.step-count').textContent(), t('readmodel.countHeld', { k: '1' }));
  await outcomeHidden(view, 'read 1, beyond the last');
  // view= beside predict=: both open, read= is predict='s
  await goTo(page, 'view=getStringFromFile&predict=getArrayFromFile&read=2');
  await view.locator('.step-count').filter({ hasText: wholly(t('readmodel.countHeld', { k: '2' })) }).waitFor();
  await outcomeHidden(view, 'read 2 beside view=');
  const word = stepView(page, 'getStringFromFile');
  await word.locator('.step-count').filter({ hasText: t('readmodel.countOf', { k: '1', n: '1' }) }).waitFor();
  assert.ok(!await word.evaluate((e) => e.classList.contains('outcome-hidden')), 'the viewed reader does not predict');
  await idle(page);
  assert.equal(await page.evaluate(() => location.hash), '#predict=getArrayFromFile&view=getStringFromFile&read=2');
  await page.done();
});

inEachLanguage('Copy the link after moving a step view, a predicting one and a mistake\'s: each link opens it where it stood', async ({ locale, t }) => {
  const page = await open('', undefined, ['clipboard-read', 'clipboard-write'], locale);
  await shows(page, native());
  // copied: the link that Copy the link copies, the focus back in view after it
  const copied = async (view) => {
    await page.getByRole('button', { name: t('page.copyLink'), exact: true }).click();
    await page.locator('#copy-notice').filter({ hasText: t('links.copied') }).waitFor();
    await view.focus();
    return page.evaluate(() => navigator.clipboard.readText());
  };
  const grid = stepView(page, 'getArraysFromFile');
  await sectionOf(page, 'getArraysFromFile').getByRole('button', { name: t('stepview.open'), exact: true }).click();
  for (let i = 0; i < 3; ++i)
    await page.keyboard.press('ArrowRight');
  const viewed = await copied(grid);
  assert.equal(viewed, 'view=getArraysFromFile&read=4');
  await page.keyboard.press('Home');
  assert.equal(await copied(grid), 'view=getArraysFromFile', 'read=1 is where a view opens without it');
  await page.keyboard.press('Escape');
  await idle(page);
  assert.equal(await page.evaluate(() => location.hash), '', 'a closed view is in no link');
  // a predicting view, two reads predicted and shown
  const free = sectionOf(page, 'getArrayFromFile');
  const view = stepView(page, 'getArrayFromFile');
  const reads = nodeSteps().reads;
  await free.getByLabel(t('predict.switch'), { exact: true }).check();
  await free.getByRole('button', { name: t('stepview.open'), exact: true }).click();
  for (const k of [0, 1]) {
    await predictRead(view, reads.filter((r) => r.reader === 'getArrayFromFile'), k);
    await view.focus();
    await page.keyboard.press('ArrowRight');
  }
  const task = await copied(view);
  assert.equal(task, 'predict=getArrayFromFile&read=3');
  // a mistake's view counts as its reader's
  await free.getByLabel(t('predict.switch'), { exact: true }).uncheck();
  await view.getByRole('button', { name: t('stepview.close'), exact: true }).click();
  await free.getByLabel(t('mistakes.choice'), { exact: true }).selectOption('eof_loop');
  await idle(page);
  const mistakeView = stepView(page, 'eof_loop');
  await shownMistake(page).getByRole('button', { name: t('stepview.open'), exact: true }).click();
  await page.keyboard.press('ArrowRight');
  const mistaken = await copied(mistakeView);
  assert.equal(mistaken, 'view=getArrayFromFile&read=2&mistake=eof_loop');
  await idle(page);
  assert.equal(await page.evaluate(() => location.hash), `#${mistaken}`, 'the address is the link');
  await page.done();
  for (const [link, reader, k, hidden] of [[viewed, 'getArraysFromFile', 3, false], [task, 'getArrayFromFile', 2, true],
    [mistaken, 'getArrayFromFile', 1, false]]) {
    const own = reads.filter((r) => r.reader === reader);
    const again = await open(link, undefined, [], locale);
    await idle(again);
    const opened = stepView(again, reader);
    await opened.locator('.step-count').filter({ hasText: hidden ? t('readmodel.countHeld', { k: String(k + 1) }) :
      t('readmodel.countOf', { k: String(k + 1), n: String(own.length) }) }).waitFor();
    assert.equal(await opened.evaluate((e) => e.classList.contains('outcome-hidden')), hidden, link);
    if (!hidden)
      await standsAt(opened, own, k, link);
    await again.done();
  }
});

// typeAtEnd: text typed at the end of the editor of file name; waits until the page shows the
// native run of files, the changes that the typing makes, and is idle
async function typeAtEnd(page, name, text, files) {
  await page.getByLabel(name, { exact: true }).focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
  await shows(page, native(files));
  await idle(page);
}

inEachLanguage('a link\'s files edited, the link opened again in a new tab of the same browser: the edits, with a button back to the link\'s own', async ({ locale, t }) => {
  const link = 'f_array_in.txt=cmVkIGdyZWVuCmJsdWUK&view=getArrayFromFile&read=2';
  const own = { 'f_array_in.txt': Buffer.from('red green\nblue\n') };
  const page = await open(link, undefined, [], locale);
  await shows(page, native(own));
  const edits = { 'f_array_in.txt': Buffer.from('red green\nblue\nsky') };
  await typeAtEnd(page, 'f_array_in.txt', 'sky', edits);
  // a new tab of the same browser, as the frame of a school's page opens it again
  const tab = await page.context().newPage();
  const seen = [];
  tab.on('console', (m) => seen.push(`console ${m.type()}: ${m.text()}`));
  tab.on('pageerror', (e) => seen.push(`page error ${e.message}`));
  await tab.goto(`${pageUrl}#${link}`);
  await shows(tab, native(edits));
  const notice = tab.locator('#paste-notice');
  assert.match(await notice.textContent(), new RegExp(`^${escaped(t('links.openedWork', { where: t('links.addressObject') }))}`));
  await stepView(tab, 'getArrayFromFile').locator('.step-count').filter({ hasText: wholly(t('readmodel.countOf', { k: '2', n: ANY })) })
    .waitFor();
  await notice.getByRole('button', { name: t('links.ownFiles'), exact: true }).click();
  await shows(tab, native(own));
  await notice.getByRole('button', { name: t('notices.undo'), exact: true }).click();
  await shows(tab, native(edits));
  // a reload of that tab keeps what it shows, and so does one more tab
  const more = { 'f_array_in.txt': Buffer.from('red green\nblue\nsky!') };
  await typeAtEnd(tab, 'f_array_in.txt', '!', more);
  await tab.reload();
  await shows(tab, native(more));
  assert.doesNotMatch(await notice.textContent(), anywhere(t('links.openedWork', { where: ANY })), 'the address holds the edits');
  assert.equal(await notice.getByRole('button', { name: t('links.ownFiles'), exact: true }).count(), 0, 'no button back to other files');
  await page.goto(`${pageUrl}#${link}`);
  await page.reload();
  await shows(page, native(more));
  assert.deepEqual(seen, []);
  await page.done();
  // another browser has none of it
  const fresh = await open(link, undefined, [], locale);
  await shows(fresh, native(own));
  await fresh.done();
});

inEachLanguage('Undo after a link puts back the files, Predict first, the mistake chosen and the step views as they were', async ({ locale, t }) => {
  const { page } = await edited([], locale);
  await sectionOf(page, 'getStringFromFile').getByLabel(t('predict.switch'), { exact: true }).check();
  await sectionOf(page, 'getArrayFromFile').getByLabel(t('mistakes.choice'), { exact: true }).selectOption('eof_loop');
  await sectionOf(page, 'getArraysFromFile').getByRole('button', { name: t('stepview.open'), exact: true }).click();
  await page.keyboard.press('ArrowRight');
  await idle(page);
  const state = () => page.evaluate(() => [...document.querySelectorAll('input[type=checkbox], select')].map((e) => e.checked ?? e.value)
    .concat([...document.querySelectorAll('.stepview')].map((v) => (v.hidden ? 'closed' : v.querySelector('.step-count').textContent))));
  const before = await onScreen(page);
  const was = await state();
  // each link, and what its notice says first
  const where = t('links.pastedObject');
  for (const [link, opened] of [
    ['f_str_in.txt=cGVhcg&predict=getArrayFromFile&view=getArraysFromFileNM&read=2&mistake=no_clear',
      t('links.openedNamed', { where, files: 'f_str_in.txt', count: 1 })],
    ['predict=getArraysFromFile', t('links.openedAll', { where })],
    ['f_array_in.txt=b25lIHR3bwp0aHJlZQogZm91cg&view=getArraysFromFile', t('links.openedNamed', { where, files: 'f_array_in.txt', count: 1 })],
  ]) {
    await page.getByLabel(t('page.paste'), { exact: true }).fill(link);
    await page.getByRole('button', { name: t('page.openLink'), exact: true }).click();
    await page.locator('#paste-notice').filter({ hasText: wholly(`${opened}${ANY}`) }).waitFor();
    await idle(page);
    assert.notDeepEqual(await state(), was, link);
    await page.locator('#paste-notice').getByRole('button', { name: t('notices.undo'), exact: true }).click();
    await idle(page);
    assert.deepEqual(await onScreen(page), before, link);
    assert.deepEqual(await state(), was, link);
  }
  await page.done();
});

// --- The page's languages ----------------------------------------------------------------------


once('the page in its language from the first paint: the link\'s lang=, else the browser\'s, else English', async () => {
  // the browser's locale, the part after #, the language shown, the address after the first run
  const CASES = [
    ['en-US', '', 'en', ''],
    ['hu-HU', '', 'hu', ''],
    ['hu', '', 'hu', ''],
    ['de-DE', '', 'en', ''],
    ['en-US', 'lang=hu', 'hu', '#lang=hu'],
    ['hu-HU', 'lang=en', 'en', '#lang=en'],
  ];
  for (const [locale, fragment, lang, address] of CASES) {
    const where = `${locale} #${fragment}`;
    const page = await open(fragment, undefined, [], locale);
    await idle(page);
    const { texts } = languageOf(lang);
    const other = LANGUAGES.find((l) => l.lang !== lang).texts;
    assert.equal(await page.evaluate(() => window.langAtBody), lang, `${where}: <html lang> before the body`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang, where);
    assert.equal(await page.title(), texts['page.title'], where);
    await page.getByRole('heading', { level: 1, name: texts['page.title'], exact: true }).waitFor();
    const select = page.getByLabel(texts['page.language'], { exact: true });
    assert.equal(await select.inputValue(), lang, where);
    assert.deepEqual(await select.locator('option').evaluateAll((options) => options.map((o) => [o.textContent, o.lang])),
      [['English', 'en'], ['Magyar', 'hu']], where);
    for (const key of ['page.runButton', 'page.reset', 'page.loadCase', 'page.copyLink', 'page.openLink'])
      assert.ok(await page.getByRole('button', { name: texts[key], exact: true }).isVisible(), `${where}: ${key}`);
    for (const key of ['page.case', 'page.status', 'page.link', 'page.paste', 'page.whitespace'])
      assert.equal(await page.getByLabel(texts[key], { exact: true }).count(), 1, `${where}: ${key}`);
    assert.equal(await page.getByRole('navigation', { name: texts['page.sections'], exact: true }).count(), 1, where);
    const shown = await page.evaluate(() => document.body.innerText);
    assert.ok(!shown.includes(other['page.transcriptAbout']), `${where}: nothing of the other language shows`);
    assert.equal(await page.evaluate(() => location.hash), address, `${where}: the address`);
    assert.equal((await page.getByLabel(texts['page.link'], { exact: true }).inputValue()).includes('lang='), address !== '',
      `${where}: the link to copy`);
    await page.done();
  }
});

once('each text in its language: the program\'s Hungarian in lang="hu", the English of the sources in lang="en"', async () => {
  const changes = { 'f_arrayN_in.txt': Buffer.from('5\na b c\n') };
  for (const { lang, locale } of LANGUAGES) {
    const page = await open(`${linkOf(changes)}&view=getArrayFromFileN&read=99&mistake=eof_loop`, undefined, [], locale);
    await idle(page);
    assert.equal(await page.locator('#transcript').textContent(), decode(native(changes).shared), lang);
    await page.locator('.step-messages .err').first().waitFor();
    const langOf = (selector) => page.locator(selector).evaluateAll((all) => all.map((e) => e.closest('[lang]').lang));
    const err = await langOf('#transcript .err');
    assert.ok(err.length > 0 && err.every((l) => l === 'hu'), `${lang}: the messages`);
    const closing = await page.locator('#transcript [lang="hu"]').allTextContents();
    assert.ok(closing.some((t) => t.includes('Vege')), `${lang}: the closing line`);
    const mistaken = page.getByRole('region', { name: languageOf(lang).texts['mistakes.transcriptLabel'], exact: true });
    assert.ok((await mistaken.locator('[lang="hu"]').allTextContents()).some((t) => t.includes('Vege')), `${lang}: the mistake's closing line`);
    assert.ok((await langOf('.meanings code')).every((l) => l === 'hu'), `${lang}: the messages their meanings quote`);
    assert.ok((await langOf('.step-messages .err')).every((l) => l === 'hu'), `${lang}: the messages in the step view`);
    assert.ok((await langOf('pre.source')).every((l) => l === 'en'), `${lang}: the readers' source`);
    await page.done();
  }
});

once('the select Language switches at once, keeping everything on screen, and says all of it again', async () => {
  const changes = { 'f_str_in.txt': Buffer.from('\uFEFFpear\n'), 'f_array_in.txt': Buffer.from('one\ttwo\nthree\nfour\n') };
  const link = `${linkOf(changes)}&predict=getArraysFromFile&view=getArrayFromFile&read=3&mistake=eof_loop`;
  // all that a page says, to the eye and to a screen reader, the editors' marks (in their shadow roots) too
  const said = (page) => page.evaluate(() => [document.title, document.body.innerText,
    ...[document, ...[...document.querySelectorAll('*')].filter((e) => e.shadowRoot).map((e) => e.shadowRoot)]
      .flatMap((root) => [...root.querySelectorAll('[aria-label], [title], optgroup')])
      .map((e) => [e.getAttribute('aria-label'), e.title, e.label])]);
  for (const [from, to] of [['en', 'hu'], ['hu', 'en']]) {
    const page = await open(link, undefined, [], languageOf(from).locale);
    await idle(page);
    await page.getByLabel(languageOf(from).texts['page.language'], { exact: true }).selectOption(to);
    await idle(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), to);
    assert.equal(await page.evaluate(() => location.hash), `#${link}&lang=${to}`, 'the address carries the language chosen');
    const fresh = await open(`${link}&lang=${to}`, undefined, [], languageOf(from).locale);
    await idle(fresh);
    assert.deepEqual(await said(page), await said(fresh), `${from} switched to ${to}: what a page opened in ${to} says`);
    await fresh.done();
    await page.done();
  }
});

once('in each language at 360 px, with step views, Predict first and a mistake open: nothing scrolls sideways and axe-core finds nothing', async () => {
  const link = `${linkOf({ 'f_arrayN_in.txt': Buffer.from('5\na b c\n') })}&predict=getArraysFromFile&view=getArrayFromFile&read=2` +
    '&mistake=count_believed';
  for (const { lang, locale, texts } of LANGUAGES) {
    const page = await open(link, { width: 360, height: 800 }, [], locale);
    await idle(page);
    await shownMistake(page).locator('pre.output').filter({ hasText: 'ZELVANOR' }).first().waitFor();
    await shownMistake(page).getByRole('button', { name: texts['stepview.open'], exact: true }).click();
    await page.keyboard.press('End');
    await page.locator('#predict-getArraysFromFile-at').fill('1');
    await noViolations(page, lang);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), lang);
    await page.done();
  }
});
