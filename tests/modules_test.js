// The modules of the page's script (web/, every .js file but build.js, which node runs at build
// time), read under node with acorn: each starts with a line that names it and says what it
// holds; imports only files of web/ by their name with its extension (or the program's modules
// that build.js makes, zelvanor:program and zelvanor:mistakes, or CodeMirror's packages), and
// only names those export, each of which it uses; exports only what another file imports; reads
// no name that it neither defines nor imports but the browser's own (BROWSER); and no file
// imports itself around a loop.  app.js starts the page, head.js settles its language in page.html's
// head, and the two reach every other.  A small fixture of faulty files shows
// that each fault is found.
//
//   ZELVANOR_WEB=web NODE_PATH=/usr/share/nodejs node --test tests/modules_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const acorn = require('acorn');
const globalsOf = require('acorn-globals');

// The names of the browser and of JavaScript that the page's script may read
const BROWSER = new Set([
  'Array', 'Blob', 'Boolean', 'Event', 'HTMLInputElement', 'Infinity', 'Intl', 'JSON', 'Map', 'Math', 'MutationObserver', 'NaN', 'Node', 'NodeFilter',
  'Number', 'Object', 'Promise', 'RegExp', 'Set', 'String', 'TextDecoder', 'TextEncoder', 'URL', 'Uint8Array',
  'WebAssembly', 'atob', 'btoa', 'clearTimeout', 'document', 'getComputedStyle', 'getSelection', 'history', 'indexedDB',
  'localStorage', 'location', 'navigator', 'parseFloat', 'setTimeout', 'structuredClone', 'window',
]);

// The modules that build.js makes of the program, which the page's script imports by these names
const PROGRAMS = new Set(['zelvanor:program', 'zelvanor:mistakes']);

// The packages of web/package.json that esbuild bundles into the page's script
const PACKAGES = new Set(['@codemirror/commands', '@codemirror/state', '@codemirror/view']);

// modulesOf: each file's source by its name, from a folder (build.js left out)
function modulesOf(folder) {
  const names = fs.readdirSync(folder).filter((name) => name.endsWith('.js') && name !== 'build.js').sort();
  return new Map(names.map((name) => [name, fs.readFileSync(path.join(folder, name), 'utf8')]));
}

// readModule: a file's imports ({ from, names }), the names it exports, and what is wrong in it
// alone: its first line, and each name it reads from outside that is neither imported nor the
// browser's, or imported and never read
function readModule(file, source) {
  const found = [];
  if (!source.startsWith(`// ${file}: `))
    found.push(`${file} does not start with "// ${file}: " and what it holds`);
  const tree = acorn.parse(source, { ecmaVersion: 'latest', sourceType: 'module' });
  const declarations = tree.body.filter((node) => node.type === 'ImportDeclaration');
  const imports = declarations.map((node) => ({
    from: node.source.value,
    names: node.specifiers.map((s) => (s.type === 'ImportSpecifier' ? s.imported.name : 'default')),
  }));
  const exports = new Set();
  for (const node of tree.body.filter((n) => n.type === 'ExportNamedDeclaration' && n.declaration)) {
    const declaration = node.declaration;
    for (const named of declaration.declarations || [declaration])
      exports.add(named.id.name);
  }
  // with its imports blanked out, the names the file reads from outside itself
  const blanked = declarations.reduceRight((text, node) =>
    text.slice(0, node.start) + ' '.repeat(node.end - node.start) + text.slice(node.end), source);
  const free = new Set(globalsOf(blanked, { ecmaVersion: 'latest', sourceType: 'module' }).map((g) => g.name));
  const local = declarations.flatMap((node) => node.specifiers.map((s) => s.local.name));
  for (const name of [...free].filter((n) => !BROWSER.has(n) && !local.includes(n)))
    found.push(`${file} reads ${name}, which it neither defines nor imports`);
  for (const name of local.filter((n) => !free.has(n)))
    found.push(`${file} imports ${name} and does not use it`);
  return { imports, exports, found };
}

// targetOf: the file of web/ that an import names, null for anything else
function targetOf(from) {
  return from.startsWith('./') ? from.slice(2) : null;
}

// problems: what is wrong with the modules (name to source), which the files entries start,
// one sentence each
function problems(modules, entries) {
  const read = new Map([...modules].map(([file, source]) => [file, readModule(file, source)]));
  const found = [...read.values()].flatMap((module) => module.found);
  for (const [file, { imports }] of read)
    for (const { from, names } of imports.filter((i) => !PROGRAMS.has(i.from) && !PACKAGES.has(i.from))) {
      const target = targetOf(from);
      if (!read.has(target))
        found.push(`${file} imports ${from}, which is not a file of web/ named with its extension`);
      else
        for (const name of names.filter((n) => !read.get(target).exports.has(n)))
          found.push(`${file} imports ${name} from ${target}, which does not export it`);
    }
  for (const [file, { exports }] of read)
    for (const name of exports)
      if (![...read].some(([other, { imports }]) => other !== file &&
          imports.some((i) => targetOf(i.from) === file && i.names.includes(name))))
        found.push(`${file} exports ${name}, which no other file imports`);
  // a loop: a file met again while its own imports are still being followed
  const state = new Map();
  const follow = (file, trail) => {
    if (state.get(file) === 'open')
      found.push(`${trail.slice(trail.indexOf(file)).concat(file).join(' imports ')}: a loop`);
    if (state.has(file))
      return;
    state.set(file, 'open');
    for (const { from } of read.get(file).imports)
      if (read.has(targetOf(from)))
        follow(targetOf(from), trail.concat(file));
    state.set(file, 'done');
  };
  for (const entry of entries.filter((e) => read.has(e)))
    follow(entry, []);
  for (const file of read.keys())
    if (!state.has(file))
      found.push(`${file} is not reached from ${entries.join(' or ')}`);
  return found;
}

test('the modules of the page\'s script', () => {
  assert.deepEqual(problems(modulesOf(process.env.ZELVANOR_WEB), ['app.js', 'head.js']), []);
});

test('each fault of a module is found', () => {
  const fixture = new Map([
    ['app.js', "// app.js: starts\nimport { b } from './b.js';\nimport { c } from './c';\nimport { d } from './d.js';\nb(files, c);\n"],
    ['b.js', "// b.js: b\nimport { a } from './app.js';\nexport function b() { return a; }\nexport const unused = 1;\n"],
    ['lost.js', '// what it holds\n'],
  ]);
  assert.deepEqual(problems(fixture, ['app.js']), [
    'app.js reads files, which it neither defines nor imports',
    'app.js imports d and does not use it',
    'lost.js does not start with "// lost.js: " and what it holds',
    'app.js imports ./c, which is not a file of web/ named with its extension',
    'app.js imports ./d.js, which is not a file of web/ named with its extension',
    'b.js imports a from app.js, which does not export it',
    'b.js exports unused, which no other file imports',
    'app.js imports b.js imports app.js: a loop',
    'lost.js is not reached from app.js',
  ]);
});
