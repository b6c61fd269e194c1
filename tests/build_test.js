// The page's build (web/build.js) on a copy of its inputs in a temporary folder: web/, the two
// READMEs and the mistakes' files.  Unchanged, the copy builds the page; with a text or a
// placeholder that one language lacks or has alone, the build fails naming it and writes no page.
// build.js reads its catalogues and page files beside itself, so the copy's build.js reads the
// copy's; the program's module, its index and the samples are the build tree's.
//
//   ZELVANOR_WEB=web ZELVANOR_README=README.md ZELVANOR_SOURCE=src/main.cpp ZELVANOR_EXAMPLES=examples \
//   ZELVANOR_EMSCRIPTEN=build/web/web/emscripten ZELVANOR_MISTAKES_LIST=build/web/mistakes.json \
//   NODE_PATH=build/web/tests/npm/node_modules:/usr/share/nodejs node --test tests/build_test.js
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');

// json: the edit of a JSON file that change makes to its parsed value, which it must change
const json = (change) => (text) => {
  const value = JSON.parse(text);
  change(value);
  const edited = JSON.stringify(value, null, 2);
  assert.notEqual(edited, JSON.stringify(JSON.parse(text), null, 2), 'the change changes nothing');
  return edited;
};

// swap: the edit of a text file that puts to in place of from, which it must hold
const swap = (from, to) => (text) => {
  assert.ok(text.includes(from), `the file holds no ${JSON.stringify(from)}`);
  return text.replace(from, to);
};

// Each case: what is changed, the file of the copy it changes and how, and the words the
// build's message must hold
const CASES = [
  { change: 'hu.json lacks a text', file: 'web/lang/hu.json',
    edit: json((hu) => delete hu['cases.more']), names: ['lang/hu.json', '"cases.more"'] },
  { change: 'a text only hu.json has', file: 'web/lang/hu.json',
    edit: json((hu) => { hu['cases.extra'] = 'Még egy'; }), names: ['lang/en.json', '"cases.extra"'] },
  { change: 'a placeholder missing in hu.json\'s text', file: 'web/lang/hu.json',
    edit: json((hu) => { hu['cases.words'] = '{file}, sok szóval'; }), names: ['lang/hu.json', '"cases.words"', '{count}'] },
  { change: 'a placeholder only hu.json\'s text has', file: 'web/lang/hu.json',
    edit: json((hu) => { hu['cases.loaded'] += ' ({file})'; }), names: ['lang/en.json', '"cases.loaded"', '{file}'] },
  { change: 'a plural text lacking its form "one"', file: 'web/lang/hu.json',
    edit: json((hu) => delete hu['readmodel.blanks'].one), names: ['lang/hu.json', '"readmodel.blanks"', '"one"'] },
  { change: 'a plural text with a form Hungarian never chooses', file: 'web/lang/hu.json',
    edit: json((hu) => { hu['readmodel.blanks'].few = '{count} szóközt'; }), names: ['lang/hu.json', '"readmodel.blanks"', '"few"'] },
  { change: 'a mistake\'s hu lacks its summary', file: 'mistakes/count_believed.json',
    edit: json((cases) => delete cases.hu.summary), names: ['count_believed', 'Hungarian summary'] },
  { change: 'a mistake\'s hu lacks a paragraph of its about', file: 'mistakes/count_believed.json',
    edit: json((cases) => cases.hu.about.splice(1, 1)), names: ['count_believed', 'Hungarian about'] },
  { change: 'a mistake\'s hu lacks a case\'s look', file: 'mistakes/count_believed.json',
    edit: json((cases) => delete cases.hu.cases[1].look), names: ['count_believed', 'Hungarian cases\' looks'] },
  { change: 'README.hu.md lacks its first input file', file: 'README.hu.md',
    edit: swap('```file f_str_in.txt\n  apple pear\n```\n', ''), names: ['README.hu.md\'s input file 1 ', 'README.md\'s (f_str_in.txt'] },
  { change: 'README.hu.md lacks a message\'s meaning', file: 'README.hu.md',
    edit: swap('| `Hiba! Nincs eleg memoria.` |', '| Hiba! Nincs eleg memoria. |'),
    names: ['README.hu.md\'s table of messages', '`Hiba! Nincs eleg memoria.`'] },
  { change: 'a message only README.hu.md explains', file: 'README.hu.md',
    edit: swap('| `Hiba! Nincs eleg memoria.` |', '| `Hiba! Betelt a lemez.` | Betelt a lemez. | végzetes | soha |\n| `Hiba! Nincs eleg memoria.` |'),
    names: ['README.md\'s table of messages', '`Hiba! Betelt a lemez.`'] },
  { change: 'README.hu.md lacks a word\'s meaning', file: 'README.hu.md',
    edit: swap('A `Vege` jelentése „vége”', 'A `Vege` „vége”'), names: ['README.hu.md', '`Vege`'] },
];

// copied: a temporary folder with a copy of the build's inputs that the tests change: web/,
// README.md and README.hu.md, and the mistakes' files with the list that names them
function copied() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-build-'));
  fs.cpSync(process.env.ZELVANOR_WEB, path.join(folder, 'web'), { recursive: true });
  for (const name of ['README.md', 'README.hu.md'])
    fs.copyFileSync(path.join(path.dirname(process.env.ZELVANOR_README), name), path.join(folder, name));
  fs.mkdirSync(path.join(folder, 'mistakes'));
  const list = JSON.parse(fs.readFileSync(process.env.ZELVANOR_MISTAKES_LIST, 'utf8'));
  for (const entry of list.mistakes)
    for (const kind of ['file', 'cases']) {
      const copy = path.join(folder, 'mistakes', path.basename(entry[kind]));
      fs.copyFileSync(entry[kind], copy);
      entry[kind] = copy;
    }
  fs.writeFileSync(path.join(folder, 'mistakes.json'), JSON.stringify(list));
  return folder;
}

// built: the copy's build.js run on the copy, as web/CMakeLists.txt runs it: its exit status,
// what it wrote on standard error, and whether it wrote the page
function built(folder) {
  const emscripten = process.env.ZELVANOR_EMSCRIPTEN;
  const page = path.join(folder, 'index.html');
  const run = spawnSync(process.execPath, [
    path.join(folder, 'web', 'build.js'),
    '--module', path.join(emscripten, 'zelvanor_steps_page.js'),
    '--wasm', path.join(emscripten, 'zelvanor_steps_page.wasm'),
    '--source', process.env.ZELVANOR_SOURCE,
    '--index', path.join(emscripten, 'program.json'),
    '--readme', path.join(folder, 'README.md'),
    '--examples', process.env.ZELVANOR_EXAMPLES,
    '--out', page,
    '--mistakes', path.join(folder, 'mistakes.json'),
  ], { encoding: 'utf8' });
  return { status: run.status, stderr: run.stderr, page: fs.existsSync(page) };
}

// inCopy: calls check with a fresh copy of the inputs, which is removed after
function inCopy(check) {
  const folder = copied();
  try {
    check(folder);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('the unchanged inputs build the page', () => inCopy((folder) => {
  const run = built(folder);
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stderr, '');
  assert.ok(run.page);
}));

for (const c of CASES)
  test(`${c.change}: the build fails, naming it`, () => inCopy((folder) => {
    const file = path.join(folder, c.file);
    fs.writeFileSync(file, c.edit(fs.readFileSync(file, 'utf8')));
    const run = built(folder);
    assert.notEqual(run.status, 0, 'the build passed');
    for (const name of c.names)
      assert.ok(run.stderr.includes(name), `${JSON.stringify(name)} is not in: ${run.stderr}`);
    assert.equal(run.page, false, 'the build wrote a page');
  }));
