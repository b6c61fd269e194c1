// build.js: makes the page, one self-contained index.html, from page.html, page.css and the
// page's script, bundled by esbuild from app.js and the modules it imports, with the program's
// WebAssembly module, the sample files, the readers' source from src/main.cpp (found through
// program.json, the index of it that zelvanor-rewrite writes), the page's texts (lang/) and the
// READMEs' examples, messages and words, README.md's in English and README.LANG.md's beside it
// in each other language of lang/.
//
//   node build.js --module zelvanor_steps_page.js --wasm zelvanor_steps_page.wasm --source src/main.cpp
//                 --index program.json --readme README.md --examples examples --out index.html
//                 [--mistakes mistakes.json]
//
// With --mistakes, the page holds the classic mistakes that the list names, and the one module
// that runs them.  esbuild, and the CodeMirror packages it bundles, are found as node finds
// modules (NODE_PATH: the build tree's npm folder, where the page's build installs
// web/package-lock.json).
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// main: reads everything the page holds and writes the page
async function main() {
  const args = options(process.argv.slice(2));
  const source = fs.readFileSync(args.source, 'utf8');
  const program = programOf(source, JSON.parse(fs.readFileSync(args.index, 'utf8')));
  const texts = catalogues(here('lang'));
  const readmes = readmesOf(args.readme, texts, program.readers);
  const data = {
    files: program.readers.map((reader) => ({
      name: reader.file,
      reader: reader.name,
      sample: fs.readFileSync(path.join(args.examples, reader.file)).toString('base64'),
    })),
    cards: program.cards,
    banner: program.banner,
    closing: program.closing,
    ...readmes,
    texts,
    unseen: JSON.parse(fs.readFileSync(here('unseen-cases.json'), 'utf8')),
  };
  const mistakes = args.mistakes ? mistakesOf(args.mistakes, program.readers) : { list: [], module: null };
  data.mistakes = mistakes.list;
  const wasm = fs.readFileSync(args.wasm).toString('base64');
  const script = await bundle('app.js', { program: args.module, mistakes: mistakes.module ? mistakes.module.script : null });
  const template = fs.readFileSync(here('page.html'), 'utf8');
  const parts = {
    title: htmlText(data.texts.en['page.title']),
    texts: scriptSafe(JSON.stringify(pageTexts(template, data.texts))),
    head: await bundle('head.js', {}),
    style: fs.readFileSync(here('page.css'), 'utf8'),
    script,
    data: scriptSafe(JSON.stringify(data)),
    wasm,
    mistakes: mistakes.module ? fs.readFileSync(mistakes.module.wasm).toString('base64') : '',
  };
  const painted = await paint(pageOf(template, parts, []), Object.keys(data.texts));
  fs.writeFileSync(args.out, withBody(pageOf(template, parts, painted.styles), painted.body));
}

// options: the command line's "--name value" pairs, every one of them required
function options(argv) {
  const found = {};
  for (let i = 0; i + 1 < argv.length; i += 2)
    found[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of ['module', 'wasm', 'source', 'index', 'readme', 'examples', 'out'])
    if (!found[name])
      fail(`--${name} is missing`);
  return found;
}

// fail: ends the build with message
function fail(message) {
  console.error(`build.js: ${message}`);
  process.exit(1);
}

// bundle: the script of entry (a file of web/: app.js, the page's, or head.js, the head's) and
// the modules it imports, bundled into one function that runs them; the program's module, which
// emscripten wrote (modules.program), is the module zelvanor:program, and the mistakes'
// (modules.mistakes) zelvanor:mistakes, null without them.  Blanks and comments go, which keeps
// the page small; names stay as they are.
async function bundle(entry, modules) {
  const built = await require('esbuild').build({
    entryPoints: [here(entry)],
    bundle: true,
    format: 'iife',
    minifyWhitespace: true,
    charset: 'utf8',
    write: false,
    logLevel: 'warning',
    nodePaths: (process.env.NODE_PATH || '').split(path.delimiter).filter(Boolean),
    plugins: [programModules(modules)],
  });
  if (built.warnings.length > 0)
    fail(`esbuild warned about the script of ${entry}`);
  return built.outputFiles[0].text;
}

// programModules: the esbuild plugin that gives the page's script the modules of emscripten,
// each the script as emscripten wrote it, which hands its factory over as module.exports
function programModules(modules) {
  return {
    name: 'zelvanor-programs',
    setup(build) {
      build.onResolve({ filter: /^zelvanor:/ }, (found) => ({ path: found.path, namespace: 'zelvanor' }));
      build.onLoad({ filter: /.*/, namespace: 'zelvanor' }, (found) => {
        const file = modules[found.path.slice('zelvanor:'.length)];
        return { contents: file ? fs.readFileSync(file, 'utf8') : 'module.exports = null;', loader: 'js' };
      });
    },
  };
}

// here: the path of a file beside this script
function here(name) {
  return path.join(__dirname, name);
}

// --- The catalogues --------------------------------------------------------------------------

// catalogues: the page's texts, one catalogue a language (folder/LANG.json: each key's text, or
// its plural forms); the build fails on a key or a placeholder that one language has and
// another lacks, and on a plural entry whose forms are not those of its language
function catalogues(folder) {
  const texts = {};
  for (const file of fs.readdirSync(folder).filter((name) => name.endsWith('.json')).sort())
    texts[path.basename(file, '.json')] = JSON.parse(fs.readFileSync(path.join(folder, file), 'utf8'));
  const [first, ...others] = Object.keys(texts);
  for (const other of others)
    for (const [one, two] of [[first, other], [other, first]])
      for (const key of Object.keys(texts[one])) {
        if (!(key in texts[two]))
          fail(`lang/${two}.json lacks the text "${key}" that lang/${one}.json has`);
        const missing = placeholders(texts[one][key]).filter((name) => !placeholders(texts[two][key]).includes(name));
        if (missing.length > 0)
          fail(`lang/${two}.json's text "${key}" lacks the placeholder {${missing[0]}} that lang/${one}.json's has`);
      }
  for (const [language, catalogue] of Object.entries(texts))
    checkPlurals(language, catalogue);
  return texts;
}

// checkPlurals: fails on a plural entry of the language's catalogue that lacks a form of the
// language's plural rules (Intl.PluralRules), or has one they never choose
function checkPlurals(language, catalogue) {
  const forms = new Intl.PluralRules(language).resolvedOptions().pluralCategories;
  for (const [key, entry] of Object.entries(catalogue)) {
    if (typeof entry !== 'object')
      continue;
    const lacking = forms.find((form) => !(form in entry));
    if (lacking)
      fail(`lang/${language}.json's text "${key}" lacks its plural form "${lacking}"`);
    const unknown = Object.keys(entry).find((form) => !forms.includes(form));
    if (unknown)
      fail(`lang/${language}.json's text "${key}" has the plural form "${unknown}", which the plural rules of ${language} never choose (they choose ${forms.join(', ')})`);
  }
}

// placeholders: the names of an entry's {name} placeholders, in all its plural forms
function placeholders(entry) {
  const forms = typeof entry === 'object' ? Object.values(entry) : [entry];
  return [...new Set(forms.flatMap((form) => [...form.matchAll(/\{(\w+)\}/g)].map((m) => m[1])))];
}

// --- src/main.cpp ---------------------------------------------------------------------------

// programOf: what the page shows of src/main.cpp, as its index (program.json) lays it out: each
// reader with the file main hands it, a card for main and for each reader with the source its
// comment names, and the texts main prints before the first reader and at the end
function programOf(source, index) {
  const definitions = definitionsOf(source, index);
  const main = definitions.find((d) => d.name === 'main');
  if (!main)
    fail('src/main.cpp has no main');
  const readers = index.readers.map((reader) => ({ name: reader.name, file: reader.file }));
  if (readers.length === 0)
    fail('main in src/main.cpp calls no reader on a file');
  const printed = index.printed;
  const cards = [{ name: 'main', parts: [part(main)] }];
  for (const reader of readers)
    cards.push(readerCard(definitions.find((d) => d.name === reader.name), definitions, reader.file));
  return { readers, cards, banner: printed[0], closing: closingOf(main.code, printed[printed.length - 1]) };
}

// closingOf: the closing text as main writes it: the line ends written just before its last text
// in the same statement, then that text
function closingOf(code, last) {
  const statement = code.split('\n').find((line) => line.includes(`"${last}"`));
  const before = statement.slice(0, statement.indexOf(`"${last}"`));
  return '\n'.repeat((before.match(/std::endl/g) || []).length) + last;
}

// definitionsOf: the definitions of a program that its index lists, MAXN and every function,
// each with its comment, its code and the line it starts on (its comment's first)
function definitionsOf(source, index) {
  const lines = source.split('\n');
  return index.definitions.map((d) => ({
    name: d.name,
    line: d.comment,
    comment: lines.slice(d.comment - 1, d.line - 1),
    code: lines.slice(d.line - 1, d.last).join('\n'),
    headers: d.headers,
    needs: d.needs,
  }));
}

// part: one definition as the page shows it, its comment and code together
function part(definition) {
  return {
    name: definition.name,
    line: definition.line,
    text: definition.comment.concat(definition.code).join('\n'),
  };
}

// readerCard: a reader, the headers and the definitions its comment names, in the order it
// names them
function readerCard(reader, definitions, file) {
  const needs = neededBy(reader, definitions);
  return {
    name: reader.name,
    file,
    headers: reader.headers,
    parts: [part(reader)].concat(needs.map((name) => part(definitions.find((d) => d.name === name)))),
  };
}

// neededBy: the names on the reader's "// Needs: a, b, c" line.  A comment that says what it
// needs in prose instead ("Needs openInput and checkRead, and ...") names the definitions it
// needs directly; those are taken with everything their own code uses.
function neededBy(reader, definitions) {
  const names = definitions.map((d) => d.name);
  if (reader.needs.length > 0) {
    const listed = reader.needs;
    const unknown = listed.filter((name) => !names.includes(name));
    if (unknown.length > 0)
      fail(`the comment of ${reader.name} names what src/main.cpp does not define: ${unknown.join(', ')}`);
    return listed;
  }
  const at = reader.comment.findIndex((l) => /^\/\/ Needs\b/.test(l));
  if (at < 0)
    return [];
  const prose = reader.comment.slice(at).join(' ');
  const needs = names.filter((name) => name !== reader.name && new RegExp(`\\b${name}\\b`).test(prose));
  for (let k = 0; k < needs.length; ++k) {
    const code = definitions.find((d) => d.name === needs[k]).code;
    for (const name of names)
      if (!needs.includes(name) && name !== reader.name && new RegExp(`\\b${name}\\b`).test(code))
        needs.push(name);
  }
  return names.filter((name) => needs.includes(name));  // in their order in src/main.cpp
}

// --- The classic mistakes -----------------------------------------------------------------

// The function that the mistakes' module defines, which the page calls
const MISTAKES_FACTORY = 'createZelvanorMistakes';

// mistakesOf: what the page shows of each mistake that the list (the build's mistakes.json)
// names: its name, the reader it replaces, what callMain takes to run it, its file as it stands
// and what its comment says is wrong, its two ready-made cases, and the definitions of its
// program whose reads its steps record (its reader and what the reader's comment names, each
// with its line in that program, which the steps' lines count in); and the one module, script
// and WebAssembly, that runs them
function mistakesOf(file, readers) {
  const entries = JSON.parse(fs.readFileSync(file, 'utf8')).mistakes;
  if (entries.length === 0)
    return { list: [], module: null };
  const module = { script: entries[0].module, wasm: entries[0].wasm };
  const list = entries.map((entry) => {
    if (entry.module !== module.script || entry.wasm !== module.wasm || entry.factory !== MISTAKES_FACTORY)
      fail(`${file}: ${entry.name} is not in the one module ${module.script}, made by ${MISTAKES_FACTORY}`);
    if (!readers.some((reader) => reader.name === entry.reader))
      fail(`${file}: ${entry.name} replaces ${entry.reader}, which main does not call`);
    const definitions = definitionsOf(fs.readFileSync(entry.source, 'utf8'), JSON.parse(fs.readFileSync(entry.index, 'utf8')));
    const reader = definitions.find((d) => d.name === entry.reader);
    if (!reader)
      fail(`${entry.source} has no definition of ${entry.reader}`);
    const text = fs.readFileSync(entry.file, 'utf8');
    const cases = casesFile(entry);
    return {
      name: entry.name,
      reader: entry.reader,
      arguments: entry.arguments,
      file: `mistakes/${path.basename(entry.file)}`,
      text,
      ...mistakeTexts(mistakeAbout(text, entry), mistakeCases(cases, entry), cases.hu, entry),
      parts: [part(reader)].concat(neededBy(reader, definitions).map((name) => part(definitions.find((d) => d.name === name)))),
    };
  });
  if (!fs.readFileSync(module.script, 'utf8').includes(`var ${MISTAKES_FACTORY} = `))
    fail(`${module.script} does not define ${MISTAKES_FACTORY}`);
  return { list, module };
}

// casesFile: the mistake's file of cases (mistakes/NAME.json), read
function casesFile(entry) {
  try {
    return JSON.parse(fs.readFileSync(entry.cases, 'utf8'));
  } catch (e) {
    return fail(`${entry.cases}: ${e.message}`);
  }
}

// mistakeTexts: what the page says of a mistake, its summary, about and each case's look, each
// by language: the English of its comment (about) and of its cases, the Hungarian of its file
// of cases ("hu": { summary, about, cases: [{ look }, { look }] }), which must have the blocks
// of the English, each code block the same code (hu, that file's "hu")
function mistakeTexts(about, cases, hu, entry) {
  const lacks = (what) => fail(`${entry.cases}: the mistake ${entry.name} lacks its Hungarian ${what}`);
  if (!hu)
    lacks('(an object "hu")');
  if (typeof hu.summary !== 'string' || hu.summary === '')
    lacks('summary ("hu": { "summary" })');
  if (!Array.isArray(hu.about) || hu.about.length !== about.about.length)
    lacks(`about, ${about.about.length} blocks as its comment has ("hu": { "about" })`);
  about.about.forEach((block, k) => {
    const other = hu.about[k];
    if (block.code !== undefined ? other.code !== block.code : typeof other.text !== 'string' || other.text === '')
      lacks(`block ${k + 1} of about, ${block.code !== undefined ? 'the code of its comment' : 'a paragraph { "text" }'}`);
  });
  if (!Array.isArray(hu.cases) || hu.cases.length !== 2 || hu.cases.some((c) => !c || typeof c.look !== 'string' || c.look === ''))
    lacks('cases\' looks ("hu": { "cases": [{ "look" }, { "look" }] }, where it shows and where it does not)');
  return {
    summary: { en: about.summary, hu: hu.summary },
    about: { en: about.about, hu: hu.about },
    cases: cases.map((c, k) => ({ ...c, look: { en: c.look, hu: hu.cases[k].look } })),
  };
}

// mistakeCases: the mistake's two ready-made cases from its file of cases (mistakes/NAME.json,
// read: cases), the one where it shows first: each the bytes of its reader's file as text, or
// missing: true for no file, and look, the sentence of what to look for
function mistakeCases(cases, entry) {
  return ['shows', 'doesNotShow'].map((name) => {
    const one = cases[name];
    if (!one || typeof one.look !== 'string' || one.look === '')
      fail(`${entry.cases}: "${name}" has no sentence "look"`);
    if (one.missing === true && one.bytes === undefined)
      return { missing: true, look: one.look };
    if (typeof one.bytes !== 'string' || one.missing !== undefined)
      fail(`${entry.cases}: "${name}" needs either "bytes", a string, or "missing": true`);
    return { bytes: one.bytes, look: one.look };
  });
}

// mistakeAbout: what the comment of the mistake's reader says is wrong, from its line "// The
// mistake: " down to its Headers: line: its first sentence as the mistake's summary, and the
// whole as blocks, each a paragraph of text (a line "// The fix: " starts one) or code (lines
// indented by four blanks after the "// ")
function mistakeAbout(text, entry) {
  const lines = text.split('\n');
  const from = lines.findIndex((line) => line.startsWith('// The mistake: '));
  const to = lines.findIndex((line) => line.startsWith('// Headers: '));
  if (from < 0 || to < from)
    fail(`${entry.file}: its comment has no "// The mistake: " line before its "// Headers: " line`);
  const said = lines.slice(from, to).map((line) => line.replace(/^\/\/ ?/, '')).join('\n').replace(/^The mistake: /, '');
  const about = [];
  for (const line of said.split('\n')) {
    const last = about[about.length - 1];
    if (line.startsWith('    ')) {
      if (last && last.code !== undefined)
        last.code += `\n${line.slice(4)}`;
      else
        about.push({ code: line.slice(4) });
    } else if (last && last.text !== undefined && !line.startsWith('The fix: ')) {
      last.text = `${last.text} ${line}`.replace(/\s+/g, ' ');
    } else {
      about.push({ text: line.trim() });
    }
  }
  // the first sentence: up to a full stop that ends its line or is followed by two blanks
  const first = /^[^]*?(?=\.(?: {2}|\n|$))/.exec(said);
  if (!first)
    fail(`${entry.file}: what its comment says is wrong has no full stop`);
  return { summary: first[0].replace(/\s+/g, ' '), about };
}

// --- README.md and README.hu.md -------------------------------------------------------------

// How the README of each language writes what the page takes from it: its file's name beside
// README.md, the header of its messages' table, the heading of its section on the classic
// mistakes, and what stands between a word and its meaning in its glossary
const README_FORMS = {
  en: { file: 'README.md', table: '| Message | Meaning |', mistakes: '## The classic mistakes', means: 'means' },
  hu: { file: 'README.hu.md', table: '| Üzenet | Jelentés |', mistakes: '## Tipikus hibák', means: 'jelentése' },
};

// readmesOf: the ready-made cases, the messages' meanings and the glossary of the README of each
// language of texts (README.md at readme, the others beside it), each text by language; the build
// fails when one README lacks a case, a message or a word that another has
function readmesOf(readme, texts, readers) {
  const read = Object.keys(texts).map((language) => {
    const form = README_FORMS[language];
    if (!form)
      fail(`lang/${language}.json has no README: build.js's README_FORMS lacks "${language}"`);
    const file = path.join(path.dirname(readme), form.file);
    const text = fs.readFileSync(file, 'utf8');
    const named = { ...form, another: texts[language]['cases.anotherFile'] };
    return { language, file: form.file, cases: readmeCases(text, readers, named), messages: messageTable(text, named),
      glossary: glossary(text, named) };
  });
  const [first] = read;
  const byLanguage = (pick) => Object.fromEntries(read.map((one) => [one.language, pick(one)]));
  const shown = (c) => (c ? `${c.file}, line ${c.line}` : 'none');
  for (const other of read.slice(1)) {
    for (let i = 0; i < Math.max(other.cases.length, first.cases.length); ++i) {
      const [c, one] = [other.cases[i], first.cases[i]];
      if (!c || !one || c.file !== one.file || c.bytes !== one.bytes || c.mistake !== one.mistake)
        fail(`${other.file}'s input file ${i + 1} (${shown(c)}) is not ${first.file}'s (${shown(one)})`);
    }
    for (const [a, b] of [[first, other], [other, first]]) {
      const lacking = a.messages.find((m) => !b.messages.some((n) => n.message === m.message && n.start === m.start));
      if (lacking)
        fail(`${b.file}'s table of messages lacks ${a.file}'s \`${lacking.message}\``);
      const word = a.glossary.find((g) => !b.glossary.some((h) => h.word === g.word));
      if (word)
        fail(`${b.file} lacks the meaning of \`${word.word}\` that ${a.file} gives`);
    }
  }
  return {
    cases: first.cases.map((c, i) => ({ file: c.file, bytes: c.bytes, mistake: c.mistake,
      label: byLanguage((one) => one.cases[i].label) })),
    messages: first.messages.map((m) => ({ message: m.message, start: m.start,
      meaning: byLanguage((one) => one.messages.find((n) => n.message === m.message).meaning) })),
    glossary: first.glossary.map((g) => ({ word: g.word,
      meaning: byLanguage((one) => one.glossary.find((h) => h.word === g.word).meaning) })),
  };
}

// blocksOf: the README's fenced blocks: where each opens, its info string, and its lines with
// their line ends (a block in a list item is indented with its fences)
function blocksOf(readme) {
  const lines = readme.split('\n');
  const found = [];
  let open = null;
  let indent = 0;
  lines.forEach((line, index) => {
    const fence = line.search(/[^ ]/);
    if (fence >= 0 && line.startsWith('```', fence)) {
      if (open) {
        found.push(open);
        open = null;
      } else {
        open = { line: index, info: line.slice(fence + 3).trim(), text: '' };
        indent = fence;
      }
    } else if (open) {
      const blanks = line.search(/[^ ]/);
      open.text += line.slice(Math.min(indent, blanks < 0 ? line.length : blanks)) + '\n';
    }
  });
  return { lines, blocks: found };
}

// readmeCases: each input file the README shows, under the words that introduce it (form.another
// where there are none), with the line it opens on; one in the section on the classic mistakes
// (form.mistakes) with the mistake whose paragraph (**`NAME`**, ...) it follows
function readmeCases(readme, readers, form) {
  const { lines, blocks } = blocksOf(readme);
  const files = readers.map((reader) => reader.file);
  const cases = [];
  blocks.forEach((block) => {
    const file = /^file (\S+)$/.exec(block.info);
    if (!file)
      return;
    if (!files.includes(file[1]))
      fail(`${form.file} line ${block.line + 1} shows a file the program does not read: ${file[1]}`);
    cases.push({
      label: labelBefore(lines, block.line, form.another),
      file: file[1],
      bytes: Buffer.from(block.text).toString('base64'),
      mistake: mistakeBefore(lines, block.line, form.mistakes),
      line: block.line + 1,
    });
  });
  if (cases.length === 0)
    fail(`${form.file} shows no input file (a block "\`\`\`file NAME")`);
  return cases;
}

// mistakeBefore: the classic mistake whose paragraph (a line that starts **`NAME`**) is the
// latest above line `at` in the README's section on them (its heading, heading); undefined
// outside it
function mistakeBefore(lines, at, heading) {
  const above = lines.slice(0, at).reverse();
  const section = above.findIndex((line) => line.startsWith('## '));
  if (section < 0 || above[section] !== heading)
    return undefined;
  const named = above.slice(0, section).map((line) => /^\*\*`(\w+)`\*\*/.exec(line)).find(Boolean);
  return named ? named[1] : undefined;
}

// labelBefore: the paragraph above line `at`, without its Markdown, up to its first colon or
// full stop; another where there is none
function labelBefore(lines, at, another) {
  let end = at - 1;
  while (end >= 0 && lines[end].trim() === '')
    --end;
  let start = end;
  while (start > 0 && lines[start - 1].trim() !== '' && !lines[start - 1].trim().startsWith('```'))
    --start;
  if (end < 0 || lines[end].trim().startsWith('```'))
    return another;
  const text = lines.slice(start, end + 1).join(' ')
    .replace(/\s+/g, ' ').replace(/^\s*[-*] /, '').replace(/[*`]/g, '').trim();
  return text.split(/[:.](?:\s|$)/)[0].trim();
}

// messageTable: the rows of the table whose header starts form.table ("| Message | Meaning |"):
// each message (the text in backticks; followed by more, such as " and the count", it is the
// start of the message) and its meaning
function messageTable(readme, form) {
  const lines = readme.split('\n');
  const head = lines.findIndex((line) => line.startsWith(form.table));
  if (head < 0)
    fail(`${form.file} has no table "${form.table}"`);
  const rows = [];
  for (let i = head + 2; i < lines.length && lines[i].startsWith('|'); ++i) {
    const cells = lines[i].split(' | ').map((cell) => cell.replace(/^\|\s*|\s*\|$/g, ''));
    const message = /^`([^`]+)`(.*)$/.exec(cells[0]);
    if (message)
      rows.push({ message: message[1], start: message[2].trim() !== '', meaning: cells[1] });
  }
  if (rows.length === 0)
    fail(`${form.file}'s table "${form.table}" has no message in backticks`);
  return rows;
}

// glossary: every "`word` means meaning" of the README (form.means in place of "means"), such as
// the closing text's word
function glossary(readme, form) {
  return [...readme.matchAll(new RegExp(`\`([^\`]+)\` ${form.means} ([^;.\\n]+)`, 'g'))].map((m) => ({ word: m[1], meaning: m[2] }));
}

// --- The page -------------------------------------------------------------------------------

// scriptSafe: JSON that can stand inside a <script> element: no "<" that could close it
function scriptSafe(json) {
  return json.replace(/</g, '\\u003c');
}

// htmlText: text as it stands in HTML, its <, > and & written as characters' names
function htmlText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// pageTexts: the texts that page.html names (@page.NAME@, and page.title), by language, from
// the catalogues (texts), which the head's script puts into the page in its language
function pageTexts(template, texts) {
  const keys = ['page.title', ...[...template.matchAll(/@(page\.\w+)@/g)].map((m) => m[1])];
  return Object.fromEntries(Object.entries(texts).map(([language, catalogue]) => [language, Object.fromEntries(keys.map((key) => {
    if (typeof catalogue[key] !== 'string')
      fail(`page.html names the text "${key}", which lang/${language}.json lacks`);
    return [key, catalogue[key]];
  }))]));
}

// pageOf: the template with its parts put in, each of its texts (@page.NAME@) an empty element
// that the head's script fills, and a Content-Security-Policy that lets the page run only its
// own scripts and style, and the styles of the painted editors (styles), by their hashes, and
// load nothing from anywhere
function pageOf(template, parts, styles) {
  const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const policy = [
    "default-src 'none'",
    `script-src ${hash(parts.head)} ${hash(parts.script)} 'wasm-unsafe-eval'`,
    `style-src ${[parts.style, ...styles].map(hash).join(' ')}`,
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
  if (parts.script.includes('</script') || parts.head.includes('</script'))
    fail('a script holds "</script", which would end its element early');
  const filled = { ...parts, policy };
  const known = /@(policy|title|texts|head|style|script|data|wasm|mistakes)@|@(page\.\w+)@/g;
  const page = template.replace(known, (_, name, key) => (key ? `<span data-text="${key}"></span>` : filled[name]));
  if (/@[\w.]+@/.test(template.replace(known, '')))
    fail('page.html holds a placeholder build.js does not know');
  return page;
}

// --- The painted page -------------------------------------------------------------------------

// The elements of the page that its first run fills, which the painted page marks data-painted:
// page.css hides them until the page's script has shown its own run, unless the head script has
// found that the page opens with the samples; the editors with them, which hold the samples
const RUN_FILLS = ['#status', '#transcript', '.output', '.unreached', '.meanings', '.ending', '.rule-list .now', '.editor'];

// The elements whose children cannot stand in an element of a language: where their languages
// differ, the whole element stands once a language
const WHOLE = new Set(['select', 'optgroup', 'option', 'textarea', 'template', 'style', 'title', 'script']);

// paint: the page's body as its own script leaves it once it has shown its run of the samples,
// made by running the page under jsdom once a language, and the bodies of the languages merged
// into one (see mergedHtml); each editor's shadow root stands as a declarative one, and styles
// are the texts of the style elements in them, which the page's policy must allow
async function paint(page, languages) {
  const { JSDOM, VirtualConsole } = require('jsdom');
  const windows = await Promise.all(languages.map((language) => ranPage(JSDOM, VirtualConsole, page, language)));
  const styles = new Set();
  const bodies = windows.map((window) => {
    const body = window.document.body;
    for (const host of body.querySelectorAll('.editor')) {
      const shadow = window.document.createElement('template');
      shadow.setAttribute('shadowrootmode', 'open');
      // the policy allows no style attribute; CodeMirror's only one, tab-size 8, is CSS's own
      host.shadowRoot.querySelectorAll('[style]').forEach((styled) => styled.removeAttribute('style'));
      shadow.innerHTML = host.shadowRoot.innerHTML;
      host.shadowRoot.querySelectorAll('style').forEach((style) => styles.add(style.textContent));
      host.prepend(shadow);
    }
    body.querySelectorAll('script').forEach((script) => script.remove());
    body.querySelectorAll('[data-text]').forEach((put) => put.replaceChildren());  // the head script's
    body.querySelectorAll('[hidden]').forEach((unseen) => unseen.replaceChildren());  // made again before it shows
    body.querySelectorAll(RUN_FILLS.join(', ')).forEach((filled) => filled.setAttribute('data-painted', ''));
    body.querySelector('#download-steps').disabled = true;
    return body;
  });
  const html = [...bodies[0].childNodes].map((_, i) => mergedHtml(bodies.map((body) => body.childNodes[i]), languages)).join('');
  windows.forEach((window) => window.close());
  return { body: html, styles: [...styles] };
}

// ranPage: the window of page run under jsdom, in a browser that prefers language, once its
// first run is shown (the body's data-busy gone); an error of the page's script, or a message
// it writes to the console, fails the build
function ranPage(JSDOM, VirtualConsole, page, language) {
  return new Promise((resolve) => {
    const console = new VirtualConsole();
    console.on('jsdomError', (error) => fail(`the page under jsdom: ${error.stack || error.message}`));
    for (const kind of ['error', 'warn', 'log'])
      console.on(kind, (...said) => fail(`the page under jsdom wrote to the console: ${said.join(' ')}`));
    const { window } = new JSDOM(page, {
      url: 'http://localhost/index.html',
      runScripts: 'dangerously',
      pretendToBeVisual: true,
      virtualConsole: console,
      beforeParse(made) {
        Object.defineProperty(made.navigator, 'languages', { value: [language] });
        Object.assign(made, { WebAssembly, TextDecoder, TextEncoder });
      },
    });
    const body = window.document.body;
    const shown = () => {
      if (body.hasAttribute('data-busy'))
        return;
      watch.disconnect();
      resolve(window);
    };
    const watch = new window.MutationObserver(shown);
    watch.observe(body, { attributes: true, attributeFilter: ['data-busy'] });
    shown();
  });
}

// mergedHtml: the HTML of nodes, the same node in each language's body (languages, in order):
// once where they are the same; where they differ, each language's marked data-painted-in with
// its language (text in a span), as deep down as the elements that stay the same allow
function mergedHtml(nodes, languages) {
  const html = nodes.map(htmlOf);
  if (html.every((one) => one === html[0]))
    return html[0];
  const [first] = nodes;
  const alike = first.nodeType === first.ELEMENT_NODE && !WHOLE.has(first.localName) && nodes.every((node) =>
    node.nodeType === first.nodeType && node.localName === first.localName &&
    node.childNodes.length === first.childNodes.length && sameAttributes(node, first));
  if (alike) {
    const close = `</${first.localName}>`;
    const shell = first.cloneNode(false).outerHTML;
    return shell.slice(0, -close.length) +
      [...first.childNodes].map((_, i) => mergedHtml(nodes.map((node) => node.childNodes[i]), languages)).join('') + close;
  }
  return nodes.map((node, i) => {
    if (node.nodeType !== node.ELEMENT_NODE)
      return `<span data-painted-in="${languages[i]}">${html[i]}</span>`;
    const copy = node.cloneNode(true);
    copy.setAttribute('data-painted-in', languages[i]);
    return copy.outerHTML;
  }).join('');
}

// htmlOf: the HTML of a node, an element or text
function htmlOf(node) {
  if (node.nodeType === node.ELEMENT_NODE)
    return node.outerHTML;
  const holder = node.ownerDocument.createElement('span');
  holder.append(node.cloneNode());
  return holder.innerHTML;
}

// sameAttributes: whether two elements have the same attributes with the same values
function sameAttributes(one, other) {
  return one.attributes.length === other.attributes.length &&
    [...one.attributes].every((attribute) => other.getAttribute(attribute.name) === attribute.value);
}

// withBody: the page with body, painted, in place of what page.html's body holds before its data
// and scripts
function withBody(page, body) {
  const start = page.indexOf('<body data-busy>') + '<body data-busy>'.length;
  const end = page.indexOf('<script type="application/json" id="data">');
  if (start < '<body data-busy>'.length || end < start)
    fail('page.html\'s body does not start "<body data-busy>" and end in its data and scripts');
  return `${page.slice(0, start)}\n${body.trim()}\n${page.slice(end)}`;
}

main().catch((e) => fail(e.message));
