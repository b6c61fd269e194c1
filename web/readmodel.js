// readmodel.js: what the step view shows of each read, as plain data and without the DOM: a
// reader's reads in a run's steps file, each with its expression, the place it stores into and
// what it skipped and took of the file's bytes; and for read K the read in words, where the
// stream stands, its four state bits, what is stored so far, the string stream it read, the
// counts handed back and the messages, or what stands in their place while Predict first holds
// the outcome back.  stepview.js draws this, predict.js and mistakes.js read it; tests run it
// under node (tests/readmodel_test.js).

import { decoder, fromBase64 } from './bytes.js';
import { pieces, text } from './text.js';
import { counted, names } from './words.js';

export const STATE_BITS = ['good', 'eof', 'fail', 'bad'];
const WHITESPACE_BYTES = [32, 9, 10, 11, 12, 13];
// Each whitespace byte's entry of the catalogue, a count of such bytes in words
const BYTE_NAMES = { 32: 'readmodel.blanks', 9: 'readmodel.tabs', 10: 'readmodel.lineEnds',
  11: 'readmodel.verticalTabs', 12: 'readmodel.formFeeds', 13: 'readmodel.crs' };

// stepsOfRun: the steps of a run (what runOnce gave, recording) as the views read them: its steps
// file, its files, its reads parsed reader by reader when first needed (parsedSteps), and the
// run itself
export function stepsOfRun(result) {
  return { bytes: result.steps, files: result.files, lines: null, byReader: new Map(), result };
}

// parsedSteps: the reads of one reader in a run's steps, each with its stored bytes (a string
// target) or number; only that reader's lines are parsed, once
export function parsedSteps(reader, steps) {
  if (!steps.lines)
    steps.lines = steps.bytes ? decoder.decode(steps.bytes).split('\n') : [];
  if (!steps.byReader.has(reader)) {
    const start = `{"reader":${JSON.stringify(reader)},`;
    const own = JSON.parse(`[${steps.lines.filter((line) => line.startsWith(start)).join(',')}]`);
    for (const step of own)
      step.value = typeof step.stored === 'string' ? fromBase64(step.stored) : step.stored;
    steps.byReader.set(reader, own);
  }
  return steps.byReader.get(reader);
}

// sourceLinesOf: a program's lines by number, each with the definition it is in, from its
// definitions ({ name, line, text }: the first line's number and the lines)
export function sourceLinesOf(definitions) {
  const lines = new Map();
  for (const d of definitions)
    d.text.split('\n').forEach((text, k) => lines.set(d.line + k, { text, in: d.name }));
  return lines;
}

// readAt: the read expression on a line of a program's lines: its text, the stream's name, and
// its target's name with the number of subscripts it has (arr[i][j]: 2); found once a line
const READS_AT = new Map();
function readAt(line, lines) {
  if (!READS_AT.has(lines))
    READS_AT.set(lines, new Map());
  const found = READS_AT.get(lines);
  if (!found.has(line))
    found.set(line, readOn(line, lines));
  return found.get(line);
}

// readOn: the read expression on a line, as readAt gives it
function readOn(line, lines) {
  const source = lines.get(line);
  const code = source ? source.text : '';
  const shift = /(\w+)\s*>>\s*(\w+)((?:\[\w+\])*)/.exec(code);
  const getline = /getline\(\s*(\w+)\s*,\s*(\w+)\s*\)/.exec(code);
  const found = shift || getline;
  if (!found)
    return { text: text('readmodel.lineOf', { line: String(line) }), stream: 'in', target: '?', subscripts: 0, in: source ? source.in : '' };
  return { text: found[0].replace(/^std::/, ''), stream: found[1], target: found[2] + (shift ? found[3] : ''),
    name: found[2], subscripts: shift ? (found[3].match(/\[/g) || []).length : 0, in: source.in };
}

// --- A reader's reads ------------------------------------------------------------------------

// readsOf: the reads of one reader in a run's steps, its file's bytes and its program's lines,
// each with where it stands in what is stored (its slot: a variable, a list's entry or a grid's
// cell) and what it skipped and took of the file
export function readsOf(reader, bytes, steps, source) {
  const reads = parsedSteps(reader, steps);
  let lines = 0;        // lines read from the file so far
  let lineStart = 0;    // where the latest line read from the file starts
  let lineText = null;  // that line as its string stream holds it
  let columns = 0;      // the latest number read from a string stream: a counted grid's row length
  const filled = new Map();
  let cellsInLine = 0;
  let lastString = -1;
  reads.forEach((step, k) => {
    step.index = k;
    if (step.stream === 'string')
      lastString = k;
    step.lastString = lastString;
    step.expr = readAt(step.line, source);
    const key = `${step.expr.in}:${step.expr.target}`;
    const done = filled.get(key) || 0;
    if (step.expr.subscripts === 0) {
      step.slot = { key: `${step.expr.in}:${step.expr.name}`, name: step.expr.name, in: step.expr.in };
    } else if (step.expr.subscripts === 1) {
      step.slot = { key: `${step.expr.name}[${done}]`, name: step.expr.name, row: 0, column: done };
    } else if (step.stream === 'string') {
      // a line grid: one row a line of the file, a cell a word of its string stream
      step.slot = { key: `${step.expr.name}[${lines - 1}][${cellsInLine}]`, name: step.expr.name, row: lines - 1, column: cellsInLine };
    } else {
      // a counted grid: the words in order, as many to a row as the column count says
      const width = columns > 0 ? columns : Infinity;
      const row = width === Infinity ? 0 : Math.floor(done / width);
      step.slot = { key: `${step.expr.name}[${row}][${done - row * width}]`, name: step.expr.name, row, column: done - row * width };
    }
    if (!step.fail) {
      filled.set(key, done + 1);
      if (step.stream === 'string' && step.expr.subscripts === 2)
        ++cellsInLine;
    }
    if (step.stream === 'string') {
      step.streamText = lineText;
      step.streamStart = lineStart;
      if (typeof step.value === 'number' && !step.fail)
        columns = step.value;
    }
    // what the target holds once the read's function returns: readLine drops the CR that its
    // getline kept before a line feed
    step.dropsCR = step.read === 'getline' && step.expr.in === 'readLine' && !step.eof && !step.fail &&
      step.value.length > 0 && step.value[step.value.length - 1] === 13;
    step.held = step.dropsCR ? step.value.subarray(0, step.value.length - 1) : step.value;
    if (step.stream === 'file' && step.read === 'getline') {
      ++lines;
      cellsInLine = 0;
      lineStart = step.from;
      lineText = step.held;
    }
    step.parts = partsOfRead(step, bytes);
  });
  return reads;
}

// partsOfRead: what a read did with the bytes from its from to its to: a >> skips whitespace
// and takes the rest (stored, when it did not fail); a getline takes its line and then the
// line end, which it drops
function partsOfRead(step, bytes) {
  if (step.read === 'getline') {
    const stored = Math.min(step.from + (step.fail ? 0 : step.value.length), step.to);
    return { skipped: [[stored, step.to]], taken: [[step.from, stored]] };
  }
  let at = step.from;
  while (at < step.to && WHITESPACE_BYTES.includes(bytes[at]))
    ++at;
  return { skipped: [[step.from, at]], taken: [[at, step.to]] };
}

// holding: the read whose from-to range holds byte at, the narrowest where several do (a
// word of a line's string stream before the getline of that line); null for a byte never read
export function holding(reads, at) {
  let best = null;
  for (const step of reads)
    if (step.from <= at && at < step.to && (!best || step.to - step.from < best.to - best.from))
      best = step;
  return best;
}

// lastStore: the last read that stored into slot, and did not fail; null when none did
function lastStore(reads, key) {
  let found = null;
  for (const step of reads)
    if (step.slot.key === key && !step.fail)
      found = step;
  return found;
}

// readForOutput: the read that stored what the output shows on its line row (after the
// heading) at column: main prints a word alone, or a list's count and then its entries, or a
// grid's two counts and then its rows
export function readForOutput(reads, row, column) {
  const lists = reads.filter((s) => s.slot.row !== undefined);
  const numbers = reads.filter((s) => typeof s.value === 'number' && !s.fail);
  if (lists.length === 0)
    return row === 1 ? reads.filter((s) => s.slot.row === undefined && !s.fail && typeof s.value !== 'number').pop() || null : null;
  const twoD = lists[0].expr.subscripts === 2;
  const counts = twoD ? 2 : 1;
  if (row <= counts)
    return numbers[row - 1] || null;
  const key = twoD ? `${lists[0].slot.name}[${row - counts - 1}][${column}]` : `${lists[0].slot.name}[${column}]`;
  return row === counts + 1 || twoD ? lastStore(reads, key) : null;
}

// --- What is stored --------------------------------------------------------------------------

// placesOf: the places that the first known reads store into: by slot key, the reads into it in
// order; each variable (in the order first stored into), and the shape of each list and grid,
// entry by entry, as rows of slot keys
function placesOf(reads, known) {
  const byKey = new Map();
  const scalars = [];
  const grids = [];
  for (const step of reads.slice(0, known)) {
    const slot = step.slot;
    if (byKey.has(slot.key)) {
      byKey.get(slot.key).push(step.index);
      continue;
    }
    byKey.set(slot.key, [step.index]);
    if (slot.row === undefined) {
      scalars.push(slot);
      continue;
    }
    let grid = grids.find((g) => g.name === slot.name);
    if (!grid) {
      grid = { name: slot.name, twoD: step.expr.subscripts === 2, rows: [] };
      grids.push(grid);
    }
    while (grid.rows.length <= slot.row)
      grid.rows.push([]);
    grid.rows[slot.row][slot.column] = slot.key;
  }
  return { byKey, scalars, grids };
}

// valueOf: what the place of key holds after read k: unset, the last read's value (a string in
// quotes where it is a variable's), or, after the last read, a count as the reader handed it back
function valueOf(reads, places, handedBack, key, k) {
  const latest = latestUpTo(places.byKey.get(key) || [], k);
  const back = k === reads.length - 1 ? handedBack.find((count) => count.key === key) : undefined;
  if (back)
    return { value: back.value, quoting: false };
  if (latest < 0)
    return null;
  return { value: reads[latest].held, quoting: reads[latest].slot.row === undefined };
}

// storedSoFar: what a place holds after read k, given its slot key (null: unset; undefined: no
// place has that key), worked out for the places asked for alone: the view asks for those on
// screen and those the read changed, of thousands
function storedSoFar(reads, places, handedBack, k) {
  return (key) => (places.byKey.has(key) ? valueOf(reads, places, handedBack, key, k) : undefined);
}

// placesKnown: placesOf the model's first known reads, kept in the model and made again only
// when known changes: each step of a view shows the same places
function placesKnown(model, known) {
  if (!model.places || model.places.known !== known)
    model.places = { known, ...placesOf(model.reads, known) };
  return model.places;
}

// latestUpTo: the last of the sorted read indices that is k or less, -1 when none is
function latestUpTo(indices, k) {
  let low = 0;
  let high = indices.length - 1;
  let found = -1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    if (indices[mid] <= k) {
      found = indices[mid];
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return found;
}

// handedBackOf: the counts that the reader hands back (its int& parameters, such as N and M), as
// its part of the run's standard output prints them after its heading (printed: those lines),
// each with the slot key of the reader's own reads into it; none where the output prints none.
// Its parameters are read from the line of the source (its lines of text) that defines it.
function handedBackOf(reader, source, printed) {
  const defining = new RegExp(`^\\w[^(]*\\b${reader}\\(([^)]*)\\)`);
  const definition = source.map((line) => defining.exec(line)).find(Boolean);
  if (!definition)
    return [];
  const parameters = [...definition[1].matchAll(/int&\s*(\w+)/g)].map((m) => m[1]);
  return parameters.map((name, i) => ({ name, text: printed[i] || '' })).filter(({ text }) => /^-?\d+$/.test(text))
    .map(({ name, text }) => ({ name, key: `${reader}:${name}`, value: Number(text) }));
}

// handedWithin: the counts handed back, as the places of the known reads hold them: each with
// its place's key (null where it has none) and what the last known read into it stored
function handedWithin(reads, places, handedBack) {
  return handedBack.map((count) => {
    const own = places.byKey.get(count.key) || [];
    return { ...count, key: places.byKey.has(count.key) ? count.key : null,
      read: own.length > 0 ? reads[own[own.length - 1]].value : null };
  });
}

// handedWords: after the last read, what the reader handed back of its counts, in words ('' when
// nothing)
function handedWords(reader, handedBack) {
  if (handedBack.length === 0)
    return '';
  const said = handedBack.map((count) => {
    const values = { name: count.name, value: String(count.value), read: String(count.read) };
    if (count.read === null || count.read === count.value)
      return `${count.name} = ${count.value}`;
    return text(count.value < count.read ? 'readmodel.handedLowered' : 'readmodel.handedRaised', values);
  });
  return text('readmodel.handed', { reader, counts: names(said), count: handedBack.length });
}

// streamOf: the string stream of the latest read from one, up to read k: the text it holds cut
// where it stands, and whether read k is its read; null where no string stream was read yet
function streamOf(reads, k) {
  const step = reads[k];
  const stream = step.lastString >= 0 ? reads[step.lastString] : null;
  if (!stream || !stream.streamText)
    return null;
  const at = Math.max(0, Math.min(stream.to - stream.streamStart, stream.streamText.length));
  return { name: stream.expr.stream, in: stream.expr.in, before: stream.streamText.subarray(0, at),
    after: stream.streamText.subarray(at), at, length: stream.streamText.length, own: stream === step };
}

// messagesOf: what the reader wrote on standard error (its lines), where it wrote it: after its
// last read, or, with no read at all, before anything (a missing file); null when nothing
function messagesOf(reads, errors) {
  if (errors.length === 0)
    return null;
  const where = reads.length === 0 ? text('readmodel.messagesBefore') : text('readmodel.messagesAfter', { k: String(reads.length) });
  return { where, lines: errors };
}

// --- Read K ----------------------------------------------------------------------------------

// readModel: what the step view needs of one reader in one run, made once a run: its reads, the
// file's bytes, the counts it hands back and its messages.  source is the program's lines
// (sourceLinesOf), definition the lines of text of the reader's own; printed and errors are
// the reader's part of standard output after its heading and of standard error, line by line.
export function readModel({ reader, bytes, steps, source, definition = [], printed = [], errors = [] }) {
  const reads = readsOf(reader, bytes, steps, source);
  return { reader, bytes, reads, handedBack: handedBackOf(reader, definition, printed), errors, places: null };
}

// readShown: what the view shows at read k (from 0, kept within the reads it may show): held is
// the number of reads shown so far while Predict first holds the number of reads back (null when
// it does not), and hides(step) whether the outcome of that read stays off the screen.  The
// outcome is its position, bits, parts and the stream; hidden, those are null, the read in words
// is a question and what is stored stands as before the read: stored gives what a place holds,
// by its slot key.
export function readShown(model, k, { held = null, hides = () => false } = {}) {
  const { reads } = model;
  const n = reads.length;
  const known = held === null ? n : held;
  const places = placesKnown(model, known);
  const handedBack = handedWithin(reads, places, model.handedBack);
  const messages = held === null ? messagesOf(reads, model.errors) : null;
  if (n === 0)
    return { index: -1, count: text('readmodel.countNone'), last: -1, known, places, handedBack, messages, hidden: false,
      says: [text('readmodel.noRead')], position: null, bits: null, parts: null, upTo: -1, now: null,
      stored: () => undefined, stream: null, handed: '', messagesNow: true };
  const last = held === null ? n - 1 : Math.min(held, n - 1);
  k = Math.max(0, Math.min(k, last));
  const step = reads[k];
  const hidden = Boolean(hides(step));
  const upTo = hidden ? k - 1 : k;
  return {
    index: k, step, line: step.line, last, known, places, handedBack, messages, hidden, upTo,
    count: held === null ? text('readmodel.countOf', { k: String(k + 1), n: String(n) }) : text('readmodel.countHeld', { k: String(k + 1) }),
    says: hidden ? [askedOf(step)] : saidOf(model, step),
    position: hidden ? null : step.to,
    bits: hidden ? null : Object.fromEntries(STATE_BITS.map((bit) => [bit, step[bit]])),
    parts: hidden ? null : step.parts,
    now: hidden ? null : step.slot.key,
    stored: storedSoFar(reads, places, handedBack, upTo),
    stream: hidden ? null : streamOf(reads, k),
    handed: upTo === n - 1 ? handedWords(model.reader, handedBack) : '',
    messagesNow: k === n - 1,
  };
}

// saidOf: the read in words, a list of text and quotes of bytes ({ quote: bytes }): what it is,
// what it skipped and stored, and the stream's state
function saidOf(model, step) {
  const at = { line: String(step.line), read: step.expr.text, stream: step.expr.stream, from: String(step.from), to: String(step.to) };
  const said = [[text(step.stream === 'file' ? 'readmodel.readOnFile' : 'readmodel.readOnString', at)]];
  const [[skipFrom, skipTo]] = step.parts.skipped;
  const [[takeFrom, takeTo]] = step.parts.taken;
  const value = typeof step.value === 'number' ? String(step.value) : { quote: step.value };
  const name = step.expr.name;
  const target = `${step.expr.target.replace(/\[\w+\]/g, '')}${slotName(step.slot)}`;
  const bytes = counted(takeTo - takeFrom, 'words.bytes');
  if (step.read === 'getline') {
    if (step.fail)
      said.push([text('readmodel.getlineEmpty', { name })]);
    else if (skipTo > skipFrom)
      said.push(sentence('readmodel.getlineLine', { value, bytes }));
    else
      said.push(sentence('readmodel.getlineEnd', { value, bytes }));
    if (step.dropsCR)
      said.push(sentence('readmodel.dropsCR', { name, held: { quote: step.held }, bytes: counted(step.held.length, 'words.bytes') }));
  } else {
    if (skipTo > skipFrom)
      said.push([text('readmodel.skipped', { whitespace: whitespaceIn(model.bytes.subarray(skipFrom, skipTo)) })]);
    if (!step.fail)
      said.push(sentence('readmodel.stored', { value, target }));
    else if (typeof step.value === 'number')
      said.push([text('readmodel.noNumber', { value })]);
    else
      said.push([text('readmodel.noWord', { target: `${name}${slotName(step.slot)}` })]);
  }
  said.push([stateWords(step)], [changesOf(model.reads, step)]);
  return said.filter((pieces) => pieces[0] !== '').flatMap((pieces, i) => (i === 0 ? pieces : [' ', ...pieces]));
}

// sentence: the entry key as text and quotes of bytes: a value that is a quote ({ quote: bytes })
// stands in the sentence as that quote, any other as text(key, values) would write it
function sentence(key, values) {
  return pieces(key, values, (value) => typeof value === 'object');
}

// askedOf: a read whose outcome is hidden, in words: what it is, and the question
function askedOf(step) {
  return text(step.stream === 'file' ? 'readmodel.askedOnFile' : 'readmodel.askedOnString',
    { line: String(step.line), read: step.expr.text, stream: step.expr.stream });
}

// slotName: an entry's or a cell's subscripts, such as [1][2]
function slotName(slot) {
  if (slot.row === undefined)
    return '';
  return slot.key.slice(slot.name.length);
}

// whitespaceIn: the whitespace bytes counted by kind, in words: "2 blanks and a line end"
function whitespaceIn(bytes) {
  const counts = new Map();
  for (const b of bytes)
    counts.set(b, (counts.get(b) || 0) + 1);
  return names([...counts].map(([b, n]) => counted(n, BYTE_NAMES[b])));
}

// stateWords: the state bits after a read, in words
function stateWords(step) {
  const on = STATE_BITS.filter((bit) => bit !== 'good' && step[bit]);
  if (on.length === 0)
    return text('readmodel.afterGood');
  if (!step.fail && !step.bad)
    return text('readmodel.afterEof');
  return text('readmodel.afterFailed', { bits: names(on), count: on.length });
}

// changesOf: the state bits this read turned on, against the read before it on the same stream
// (a string stream's reads since the file's latest line); '' when it turned none on
function changesOf(reads, step) {
  let before = null;
  for (let r = step.index - 1; r >= 0 && !before; --r) {
    const other = reads[r];
    if (other.stream === step.stream)
      before = other;
    else if (step.stream === 'string')
      break;
  }
  const turned = STATE_BITS.filter((bit) => bit !== 'good' && step[bit] && !(before ? before[bit] : false));
  return turned.length === 0 ? '' : text('readmodel.turned', { bits: names(turned) });
}

// partingOf: the first read (from 0) where two runs' reads of a reader part (what each read took,
// stored, and the stream's state after it); -1 when they are the same, read by read
export function partingOf(right, wrong) {
  const same = (a, b) => ['read', 'stream', 'from', 'to', 'stored', ...STATE_BITS].every((field) => a[field] === b[field]);
  let k = 0;
  while (k < right.length && k < wrong.length && same(right[k], wrong[k]))
    ++k;
  return k === right.length && k === wrong.length ? -1 : k;
}
