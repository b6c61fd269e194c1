// What the step view shows of a read, as web/readmodel.js makes it, without a browser: each case
// is a reader, the bytes of its file (the other four are those of examples/) and what read K
// shows.  The steps come from the native zelvanor-steps of the build, run on the case's files in
// a temporary folder, so the table checks the model against what the traced program records.
//
//   ZELVANOR_STEPS_PROGRAM=build/test/zelvanor-steps ZELVANOR_INDEX=build/test/program.json \
//   ZELVANOR_EXAMPLES=examples ZELVANOR_WEB=web node --test tests/readmodel_test.js
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');

const FILES = {
  getStringFromFile: 'f_str_in.txt', getArrayFromFileN: 'f_arrayN_in.txt', getArrayFromFile: 'f_array_in.txt',
  getArraysFromFileNM: 'f_arraysNM_in.txt', getArraysFromFile: 'f_arrays_in.txt',
};

// Each case: the reader, its file's bytes (null: the file is missing), the read shown (from 1; 0:
// the view of a reader with no read), Predict first's hold where it holds (held: the reads shown
// so far, hidden: the read's outcome held back) and what the view shows, field by field, as
// shownOf writes it: bits on, ranges of bytes [from, to), quotes as “…” with each control byte
// named (LF, CR), the string stream with | where it stands, stored so far by place ('-': unset; a
// failed read's place holds what the read left there); a case with a language is shown in it (the
// page's language, else English), its sentences whole, its quotes and counts in place.
const CASES = [
  { name: 'a getline takes its line up to the line end, and skips that without storing it',
    reader: 'getArrayFromFileN', file: '2\nx y\n', read: 1,
    shows: { count: 'read 1 of 4', position: 2, bits: 'good', taken: [0, 1], skipped: [1, 2],
      says: 'Line 98: getline(in, line), on the file, from byte 0 to 2. It stored the line, “2” (1 byte), and took its ' +
        'line end without storing it. After it: the stream is good.' } },
  { name: 'a word read skips the line end before the word, and takes the word alone',
    reader: 'getArrayFromFileN', file: '2\nx y\n', read: 3,
    shows: { position: 3, taken: [2, 3], skipped: [2, 2], stored: { 'readLine:line': '“2”', 'countFromText:count': '2',
      'arr[0]': 'x' } } },
  { name: 'the failed read at a final line end ends the free list, and stores nothing',
    reader: 'getArrayFromFile', file: 'a b\n', read: 3,
    shows: { count: 'read 3 of 3', position: 4, bits: 'eof fail', skipped: [3, 4], taken: [4, 4],
      says: 'Line 176: in >> arr[i], on the file, from byte 3 to 4. It skipped a line end. It found no word: it stored ' +
        'nothing, arr[2] keeps what it held, and the read failed. After it: eof and fail are set: the stream tests ' +
        'false. This read turned eof and fail on.',
      stored: { 'arr[0]': 'a', 'arr[1]': 'b', 'arr[2]': '' }, handed: 'After its last read, getArrayFromFile hands ' +
        'back N = 2, as the output prints it.' } },
  { name: 'the last word of a file without a final line end sets eof and stores',
    reader: 'getArrayFromFile', file: 'a b', read: 2,
    shows: { position: 3, bits: 'eof', taken: [2, 3],
      says: 'Line 176: in >> arr[i], on the file, from byte 1 to 3. It skipped a blank. It stored “b” in arr[1]. After ' +
        'it: eof is set, fail is not: the stream still tests true, and its next read will fail. This read turned eof on.' } },
  { name: 'after >> N, the getline reads the rest of line 1, the column count, and its line end',
    reader: 'getArraysFromFileNM', file: '2 1\na\nb\n', read: 2,
    shows: { position: 4, taken: [1, 3], skipped: [3, 4],
      says: 'Line 98: getline(in, line), on the file, from byte 1 to 4. It stored the line, “ 1” (2 bytes), and took ' +
        'its line end without storing it. After it: the stream is good.' } },
  { name: 'the CR that getline keeps before a LF is named, and readLine drops it',
    reader: 'getArraysFromFile', file: 'a b\r\nc\r\n', read: 1,
    shows: { position: 5, taken: [0, 4], skipped: [4, 5],
      says: 'Line 98: getline(in, line), on the file, from byte 0 to 5. It stored the line, “a bCR” (4 bytes), and took ' +
        'its line end without storing it. Then readLine drops the CR before the line end: line holds “a b” (3 bytes) ' +
        'from here on. After it: the stream is good.', stored: { 'readLine:line': '“a b”' } } },
  { name: 'the string stream holds the line less its CR, and stands after the word it read',
    reader: 'getArraysFromFile', file: 'a b\r\nc\r\n', read: 2,
    shows: { position: 1, taken: [0, 1], stream: 'words holds “a| b” (in getArraysFromFile), at byte 1 of 3 bytes',
      stored: { 'readLine:line': '“a b”', 'arr[0][0]': 'a' } } },
  { name: 'the string stream, cleared for the second line, holds that line from its start',
    reader: 'getArraysFromFile', file: 'a b\r\nc\r\n', read: 6,
    shows: { position: 6, taken: [5, 6], bits: 'eof',
      stream: 'words holds “c|” (in getArraysFromFile), at byte 1 of 1 byte',
      stored: { 'readLine:line': '“c”', 'arr[0][0]': 'a', 'arr[0][1]': 'b', 'arr[0][2]': '', 'arr[1][0]': 'c' } } },
  { name: 'a failed read of a string stream still shows the stream it stands in',
    reader: 'getArraysFromFile', file: 'a\n', read: 3,
    shows: { bits: 'eof fail', stream: 'words holds “a|” (in getArraysFromFile), at byte 1 of 1 byte' } },
  { name: 'a counted grid fills its rows as the column count says, whatever the lines',
    reader: 'getArraysFromFileNM', file: '2 2\na b c\nd\n', read: 7,
    shows: { taken: [10, 11], stored: { 'getArraysFromFileNM:N': '2', 'readLine:line': '“ 2”', 'countFromText:count': '2',
      'arr[0][0]': 'a', 'arr[0][1]': 'b', 'arr[1][0]': 'c', 'arr[1][1]': 'd' } } },
  { name: 'a count read with >> stands in its variable as read',
    reader: 'getArraysFromFileNM', file: '2 3\r\nab cd\r\nef\r\n', read: 1,
    shows: { says: 'Line 198: in >> N, on the file, from byte 0 to 1. It stored 2 in N. After it: the stream is good.',
      stored: { 'getArraysFromFileNM:N': '2' } } },
  { name: 'the rest of line 1 with its CR: the CR named in what getline stored, and dropped by readLine',
    reader: 'getArraysFromFileNM', file: '2 3\r\nab cd\r\nef\r\n', read: 2,
    shows: { taken: [1, 4], skipped: [4, 5],
      says: 'Line 98: getline(in, line), on the file, from byte 1 to 5. It stored the line, “ 3CR” (3 bytes), and took ' +
        'its line end without storing it. Then readLine drops the CR before the line end: line holds “ 3” (2 bytes) from ' +
        'here on. After it: the stream is good.',
      stored: { 'getArraysFromFileNM:N': '2', 'readLine:line': '“ 3”' } } },
  { name: 'the column count read from a string stream over that line less its CR',
    reader: 'getArraysFromFileNM', file: '2 3\r\nab cd\r\nef\r\n', read: 3,
    shows: { position: 3, bits: 'eof', stream: 'number holds “ 3|” (in countFromText), at byte 2 of 2 bytes',
      says: 'Line 117: number >> count, on the string stream number, from byte 1 to 3. It skipped a blank. It stored 3 ' +
        'in count. After it: eof is set, fail is not: the stream still tests true, and its next read will fail. This ' +
        'read turned eof on.',
      stored: { 'readLine:line': '“ 3”', 'countFromText:count': '3' } } },
  { name: 'fewer rows than declared: N is handed back lowered, and said so after the last read',
    reader: 'getArraysFromFileNM', file: '2 3\r\nab cd\r\nef\r\n', read: 7,
    shows: { count: 'read 7 of 7', bits: 'eof fail', stream: 'number holds “ 3|” (in countFromText), at byte 2 of 2 bytes',
      says: 'Line 214: in >> arr[i][j], on the file, from byte 14 to 16. It skipped a CR and a line end. It found no ' +
        'word: it stored nothing, arr[1][0] keeps what it held, and the read failed. After it: eof and fail are set: ' +
        'the stream tests false. This read turned eof and fail on.',
      stored: { 'getArraysFromFileNM:N': '1', 'readLine:line': '“ 3”', 'arr[0][0]': 'ab', 'arr[0][1]': 'cd',
        'arr[0][2]': 'ef', 'arr[1][0]': '' },
      handed: 'After its last read, getArraysFromFileNM hands back N = 1 (it read 2 into N, and lowered it after its ' +
        'reads) and M = 3, as the output prints them.',
      messages: ['After read 7, its last, the reader wrote on standard error:',
        'Figyelmeztetes! Kevesebb elem van. Megadott 2 helyett csak 1 erteket sikerult beolvasni.'] } },
  { name: 'before the last read, N stands as read and nothing is handed back',
    reader: 'getArraysFromFileNM', file: '2 3\r\nab cd\r\nef\r\n', read: 6,
    shows: { stored: { 'getArraysFromFileNM:N': '2' }, handed: '' } },
  { name: 'a file without words: the word read fails, and str keeps the empty string it held',
    reader: 'getStringFromFile', file: ' \n', read: 1,
    shows: { count: 'read 1 of 1', position: 2, bits: 'eof fail', skipped: [0, 2], stored: { 'getStringFromFile:str': '“”' },
      says: 'Line 132: in >> str, on the file, from byte 0 to 2. It skipped a blank and a line end. It found no word: ' +
        'it stored nothing, str keeps what it held, and the read failed. After it: eof and fail are set: the stream ' +
        'tests false. This read turned eof and fail on.' } },
  { name: 'a missing file: no read, and the message written before any',
    reader: 'getStringFromFile', file: null, read: 0,
    shows: { count: 'read 0 of 0', says: 'This reader made no read in this run.', position: null, bits: null,
      messages: ['Before any read, the reader wrote on standard error:', 'Nincs meg a fajl'] } },
  { name: 'Predict first: the count of reads, the outcome and what the read stores are held back, up to the first read not shown',
    reader: 'getArrayFromFile', file: 'a b\n', read: 3, held: 1, hidden: true,
    shows: { count: 'read 2', says: 'Line 176: in >> arr[i], on the file. What will it do?', position: null, bits: null,
      taken: null, skipped: null, stream: null, stored: { 'arr[0]': 'a' }, handed: '', messages: null } },
  { name: 'Predict first, after Show the output: a read not guessed yet leaves its place as before it',
    reader: 'getArraysFromFile', file: 'a b\r\nc\r\n', read: 5, hidden: true,
    shows: { count: 'read 5 of 8', says: 'Line 98: getline(in, line), on the file. What will it do?', stream: null,
      stored: { 'readLine:line': '“a b”', 'arr[0][1]': 'b' } } },
  { name: 'Predict first: a read shown is shown whole, but for the count of reads and the messages',
    reader: 'getArrayFromFile', file: 'a b\n', read: 2, held: 2,
    shows: { count: 'read 2', position: 3, bits: 'good', stored: { 'arr[0]': 'a', 'arr[1]': 'b' }, messages: null } },
  { name: 'in Hungarian: a getline keeps the CR before a LF, and readLine drops it',
    language: 'hu', reader: 'getArraysFromFile', file: 'a b\r\nc\r\n', read: 1,
    shows: { count: '1. beolvasás (összesen 8)',
      says: '98. sor: getline(in, line), a fájlon, bájtpozíció: 0–5. Eltárolta a sort: “a bCR” (4\u00a0bájt), a sorvégét ' +
        'pedig beolvasta, de nem tárolta el. Aztán a readLine eldobja a sorvége előtti CR-t: line értéke innentől “a b” ' +
        '(3\u00a0bájt). Utána: az adatfolyam rendben van (good).' } },
  { name: 'in Hungarian: the failed read at a final line end, its bits and what the reader hands back',
    language: 'hu', reader: 'getArrayFromFile', file: 'a b\n', read: 3,
    shows: { count: '3. beolvasás (összesen 3)',
      says: '176. sor: in >> arr[i], a fájlon, bájtpozíció: 3–4. Átugrott egy sorvégét. Nem talált szót: semmit sem tárolt, ' +
        'arr[2] megtartja az eddigi értékét, és a beolvasás sikertelen volt. Utána: be van állítva eof és fail, ' +
        'feltételként az adatfolyam hamis. Ez a beolvasás állította be: eof és fail.',
      handed: 'Az utolsó beolvasása után a getArrayFromFile függvény ezt adja vissza: N = 2, ahogy a kimenet is kiírja.' } },
];

// run: zelvanor-steps on the five files (examples/ but the case's), in a folder of its own: its
// steps, standard output and standard error
function run(reader, file) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvanor-readmodel-'));
  try {
    for (const name of Object.values(FILES))
      if (name !== FILES[reader])
        fs.copyFileSync(path.join(process.env.ZELVANOR_EXAMPLES, name), path.join(folder, name));
    if (file !== null)
      fs.writeFileSync(path.join(folder, FILES[reader]), file, 'latin1');
    const ran = spawnSync(process.env.ZELVANOR_STEPS_PROGRAM, [], {
      cwd: folder, input: '', env: { ...process.env, ZELVANOR_STEPS: 'steps.jsonl' } });
    assert.equal(ran.error, undefined);
    return { steps: fs.readFileSync(path.join(folder, 'steps.jsonl')), stdout: ran.stdout.toString('latin1'),
      stderr: ran.stderr.toString('latin1'), bytes: file === null ? new Uint8Array(0) : Buffer.from(file, 'latin1') };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// definitions: the definitions of src/main.cpp as the program's index gives them, each from its
// comment's first line, with their text, as the page holds them
function definitions() {
  const index = JSON.parse(fs.readFileSync(process.env.ZELVANOR_INDEX, 'utf8'));
  const lines = fs.readFileSync(index.source, 'utf8').split('\n');
  return index.definitions.map((d) => ({ name: d.name, line: d.comment, text: lines.slice(d.comment - 1, d.last).join('\n') }));
}

// partOf: the reader's lines of standard output after its heading, up to the next heading or the
// closing text
function partOf(stdout, reader) {
  const lines = stdout.split('\n');
  const start = lines.indexOf(`${reader}: `);
  const after = lines.slice(start + 1);
  const end = after.findIndex((line) => /^\w+: $/.test(line) || line === ' --- Vege --- ');
  return start < 0 ? [] : after.slice(0, end < 0 ? after.length : end);
}

// text: bytes as the view quotes them, each control byte named
function text(bytes) {
  return [...bytes].map((b) => ({ 10: 'LF', 13: 'CR', 9: 'tab' }[b] || String.fromCharCode(b))).join('');
}

// shownOf: what readShown gives, in the terms of the table
function shownOf(shown) {
  const value = (held) => (held === null ? '-' : typeof held.value === 'number' ? String(held.value) :
    held.quoting ? `“${text(held.value)}”` : text(held.value));
  const stream = shown.stream;
  return {
    count: shown.count,
    says: shown.says.map((said) => (typeof said === 'string' ? said : `“${text(said.quote)}”`)).join(''),
    position: shown.position,
    bits: shown.bits && ['eof', 'fail', 'bad'].filter((bit) => shown.bits[bit]).join(' ') || (shown.bits && 'good'),
    taken: shown.parts && shown.parts.taken[0],
    skipped: shown.parts && shown.parts.skipped[0],
    stream: stream && `${stream.name} holds “${text(stream.before)}|${text(stream.after)}” (in ${stream.in}), at byte ` +
      `${stream.at} of ${stream.length} byte${stream.length === 1 ? '' : 's'}`,
    stored: Object.fromEntries([...shown.places.byKey.keys()].map((key) => [key, value(shown.stored(key))])),
    handed: shown.handed,
    messages: shown.messages && [shown.messages.where, ...shown.messages.lines],
  };
}

// The page's document as text.js and data.js read it: the page shown in English (a case in
// another language changes that), with the catalogues that build.js puts into the page
const catalogue = (language) => JSON.parse(fs.readFileSync(path.join(process.env.ZELVANOR_WEB, 'lang', `${language}.json`), 'utf8'));
globalThis.document = {
  documentElement: { lang: 'en' },
  getElementById: () => ({ textContent: JSON.stringify({ texts: { en: catalogue('en'), hu: catalogue('hu') } }) }),
};

test('what each read shows', async (t) => {
  const model = await import(pathToFileURL(path.join(process.env.ZELVANOR_WEB, 'readmodel.js')));
  const source = model.sourceLinesOf(definitions());
  for (const c of CASES)
    await t.test(c.name, () => {
      document.documentElement.lang = c.language || 'en';
      const ran = run(c.reader, c.file);
      const definition = definitions().find((d) => d.name === c.reader).text.split('\n');
      const errors = ran.stderr.split('\n').filter((line) => line !== '');
      const read = model.readModel({ reader: c.reader, bytes: ran.bytes, definition, printed: partOf(ran.stdout, c.reader),
        errors, source, steps: model.stepsOfRun({ steps: ran.steps, files: [] }) });
      const held = c.held === undefined ? null : c.held;
      const shown = shownOf(model.readShown(read, c.read - 1, { held, hides: () => Boolean(c.hidden) }));
      const expected = c.shows;
      const stored = expected.stored;
      for (const field of Object.keys(expected).filter((f) => f !== 'stored'))
        assert.deepEqual(shown[field], expected[field], `${field} of read ${c.read}`);
      for (const key of Object.keys(stored || {}))
        assert.equal(shown.stored[key], stored[key], `stored so far: ${key}`);
    });
});

test('a byte opens the narrowest read that holds it, and the output opens the read that stored it', async () => {
  const model = await import(pathToFileURL(path.join(process.env.ZELVANOR_WEB, 'readmodel.js')));
  const ran = run('getArraysFromFile', 'a b\nc\n');
  const reads = model.readsOf('getArraysFromFile', ran.bytes, model.stepsOfRun({ steps: ran.steps, files: [] }),
    model.sourceLinesOf(definitions()));
  const at = (byte) => { const step = model.holding(reads, byte); return step && step.index + 1; };
  // getline 0-4, a 0-1, b 1-3, end of line 1, getline 4-6, c 4-5, end of line 2, getline at the end
  assert.deepEqual([0, 1, 2, 3, 4, 5, 6].map(at), [2, 3, 3, 1, 6, 5, null]);
  const stored = (row, column) => { const step = model.readForOutput(reads, row, column); return step && step.index + 1; };
  assert.deepEqual([stored(1, 0), stored(2, 0), stored(3, 0), stored(3, 1), stored(4, 0), stored(4, 1)], [null, null, 2, 3, 6, null]);
});
