// stepview.js: each reader's reads, one at a time: the step view in the reader's section (the
// file's bytes with what the read skipped and stored and where the stream stands, the reader's
// source at the read's line, what is stored so far, the stream's state bits and the reader's
// messages), clicks on the output and on the file that open a read, and the run's steps file
// to download.  The program writes one JSON line a read into its steps file (trace/steps.h),
// which a recording run hands over (run.js).  Other modes hook into a view (Predict first), make
// views of their own (the mistakes) or follow the views' moves (the links to a read) through the
// functions this file exports.

import { decoder, fromBase64, hex, utf8, utf8Pieces } from './bytes.js';
import { DATA } from './data.js';
import { $, element } from './dom.js';
import { appendBytes } from './marks.js';
import { noticePlace } from './notices.js';
import { parts } from './parts.js';
import { partOfRun } from './transcript.js';
import { counted, names } from './words.js';

export const STATE_BITS = ['good', 'eof', 'fail', 'bad'];
const WHITESPACE_BYTES = [32, 9, 10, 11, 12, 13];
const BYTE_NAMES = { 32: ['blank', 'blanks'], 9: ['tab', 'tabs'], 10: ['line end', 'line ends'],
  11: ['vertical tab', 'vertical tabs'], 12: ['form feed', 'form feeds'], 13: ['CR', 'CRs'] };
// What a quote of stored bytes says in place of each whitespace byte but the blank
const QUOTED_NAMES = { 9: 'tab', 10: 'LF', 11: 'VT', 12: 'FF', 13: 'CR' };

// The steps of the run on screen: its steps file as the program wrote it, its files, and its
// reads, parsed reader by reader when a view first needs them (parsedSteps)
let runSteps = null;

// The step views, one in each reader's section, made by makeStepViews.  Each holds its
// reader's reads and where it stands (at, counted from 0), and its parts on screen.  A mode
// such as predicting first hooks in through view.hooks (see stepTo, showSteps and the click
// handlers).
const stepViews = [];

// What follows every view's moves (the links to a read), each told with moved(view) when a view
// opens or steps to another read, closed(view) when one closes, and run(view) once a run's steps
// are in one (followViews)
const viewFollowers = [];

// forgetSteps: a run has started: the steps on screen are no longer those of the exit status
export function forgetSteps() {
  $('download-steps').disabled = true;
}

// showSteps: the steps of a run that is now on screen, in the download and in every view
export function showSteps(result) {
  runSteps = stepsOfRun(result);
  $('download-steps').disabled = result.steps === null;
  stepViews.forEach(showRunIn);
}

// stepsOfRun: the steps of a run (what runOnce gave, recording) as the views read them: its steps
// file, its files, its reads parsed reader by reader when first needed (parsedSteps), and the
// run itself
export function stepsOfRun(result) {
  return { bytes: result.steps, files: result.files, lines: null, byReader: new Map(), result };
}

// hasSteps: whether a run's steps are on screen
export function hasSteps() {
  return runSteps !== null;
}

// showRunIn: a view after a new run of its own: open only where the run reached its reader, and
// made anew where it is open
export function showRunIn(view) {
  view.reached = view.part.output.textContent !== '';
  view.opener.disabled = !view.reached;
  if (!view.region.hidden)
    fillView(view, view.reached ? view.at : -1);
  if (view.hooks.run)
    view.hooks.run(view, view.run().files);
  viewFollowers.forEach((follower) => follower.run(view));
}

// parsedSteps: the reads of one reader in a run's steps (by default the run on screen's), each
// with its stored bytes (a string target) or number; only that reader's lines are parsed, once
export function parsedSteps(reader, steps = runSteps) {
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

// downloadSteps: the run's steps file, byte for byte as the program wrote it
function downloadSteps() {
  const url = URL.createObjectURL(new Blob([runSteps.bytes], { type: 'application/x-ndjson' }));
  element('a', { href: url, download: 'steps.jsonl' }).click();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// --- The source ------------------------------------------------------------------------------

// The lines of src/main.cpp that the page holds, by number, each with the function it is in
const SOURCE_LINES = new Map();
for (const card of DATA.cards)
  for (const p of card.parts)
    p.text.split('\n').forEach((text, k) => SOURCE_LINES.set(p.line + k, { text, in: p.name }));

// readAt: the read expression on a line of src/main.cpp (or of the lines of another program,
// such as a mistake's): its text, the stream's name, and its target's name with the number of
// subscripts it has (arr[i][j]: 2); found once a line
const READS_AT = new Map();
function readAt(line, lines = SOURCE_LINES) {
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
  const text = source ? source.text : '';
  const shift = /(\w+)\s*>>\s*(\w+)((?:\[\w+\])*)/.exec(text);
  const getline = /getline\(\s*(\w+)\s*,\s*(\w+)\s*\)/.exec(text);
  const found = shift || getline;
  if (!found)
    return { text: `line ${line}`, stream: 'in', target: '?', subscripts: 0, in: source ? source.in : '' };
  return { text: found[0].replace(/^std::/, ''), stream: found[1], target: found[2] + (shift ? found[3] : ''),
    name: found[2], subscripts: shift ? (found[3].match(/\[/g) || []).length : 0, in: source.in };
}

// --- A reader's reads ------------------------------------------------------------------------

// readsOf: the reads of one reader, each with where it stands in what is stored (its slot: a
// variable, a list's entry or a grid's cell) and what it skipped and took of the file; by
// default in the run on screen and src/main.cpp, else in a run's steps and its program's lines
function readsOf(reader, bytes, steps = runSteps, source = SOURCE_LINES) {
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
function holding(reads, at) {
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

// --- The views -------------------------------------------------------------------------------

// makeStepViews: a step view, closed, in each reader's section, its Step through button beside
// the output, and the download of the run's steps
export function makeStepViews() {
  parts.filter((p) => p.card.file).forEach(makeStepView);
  $('download-steps').addEventListener('click', downloadSteps);
}

// makeStepView: the step view of one reader's section, closed; its parts stay, their content
// changes with each run and each step.  A view of another program's run of the reader (a
// mistake's) names itself by part.label, takes its steps from run() and reads its lines in
// lines, and stays out of stepViews, which showSteps fills.
export function makeStepView(part, { run = null, lines = SOURCE_LINES } = {}) {
  const name = part.label || part.name;
  const id = (what) => `steps-${name}-${what}`;
  const button = (label, attributes = {}) => element('button', { type: 'button', ...attributes }, label);
  const opener = button('Step through', { disabled: '' });
  const view = {
    part, at: 0, reads: [], bytes: new Uint8Array(0), hooks: {}, reached: false, opener, run: run || (() => runSteps), lines,
    region: element('div', { class: 'stepview', role: 'region', 'aria-label': `The reads of ${name}`, tabindex: '-1', hidden: '' }),
    count: element('p', { class: 'step-count', id: id('count'), 'aria-live': 'polite' }),
    says: element('p', { class: 'step-says' }),
    first: button('First read'), previous: button('Previous read'), next: button('Next read'), last: button('Last read'),
    slider: element('input', { type: 'range', min: '1', max: '1', value: '1', id: id('slider'), 'aria-describedby': id('count') }),
    file: element('pre', { class: 'bytes step-bytes', 'aria-label': `The bytes of ${part.card.file}, as the reads took them` }),
    fileNote: element('p', { class: 'step-note' }),
    position: element('output', { id: id('position'), class: 'step-position' }),
    lamps: STATE_BITS.map((bit) => button(bit, { class: `lamp lamp-${bit}`, 'aria-pressed': 'false', tabindex: '-1' })),
    stored: element('div', { class: 'step-stored' }),
    messages: element('div', { class: 'step-messages' }),
    source: element('pre', { class: 'step-source', tabindex: '0', 'aria-label': `The source of ${name}, at the read's line` }),
    sourceLines: new Map(),
    shownRead: null,
    cells: new Map(),
  };
  const close = button('Close the steps');
  view.region.append(
    element('div', { class: 'step-head' }, element('h3', {}, `Step through the reads of ${name}`), view.count, close),
    element('div', { class: 'step-controls' }, view.first, view.previous, view.next, view.last,
      element('label', { for: id('slider'), class: 'step-slider' }, 'Read ', view.slider)),
    view.says,
    element('div', { class: 'step-body' },
      element('div', { class: 'step-file' },
        element('h4', {}, `${part.card.file}: `, element('span', { class: 'skipped key' }, 'skipped'), ' and ',
          element('span', { class: 'taken key' }, 'taken'), ' by this read; the bar is where the stream stands after it'),
        view.file, view.fileNote,
        element('p', { class: 'step-where' }, element('label', { for: id('position') }, 'Stream position'), ' ', view.position,
          element('span', { class: 'step-unit' }, ' (bytes from the start of the file)')),
        element('div', { class: 'step-state' }, element('h4', {}, 'The stream\'s state after this read'),
          element('div', { class: 'lamps', role: 'group', 'aria-label': 'The stream\'s state bits' }, ...view.lamps))),
      element('div', { class: 'step-what' }, element('h4', {}, 'Stored so far'), view.stored, view.messages,
        element('h4', {}, 'The source'), view.source)));
  part.output.after(element('div', { class: 'step-open' }, opener,
    element('span', { class: 'step-hint' }, ' each read, one at a time; or click a word here to see the read that stored it')));
  part.source.before(view.region);

  opener.addEventListener('click', () => openSteps(view, view.region.hidden ? 0 : view.at));
  close.addEventListener('click', () => closeSteps(view));
  view.first.addEventListener('click', () => stepTo(view, 0));
  view.previous.addEventListener('click', () => stepTo(view, view.at - 1));
  view.next.addEventListener('click', () => stepTo(view, view.at + 1));
  view.last.addEventListener('click', () => stepTo(view, view.reads.length - 1));
  view.slider.addEventListener('input', () => stepTo(view, Number(view.slider.value) - 1));
  view.region.addEventListener('keydown', (event) => stepByKey(view, event));
  view.file.addEventListener('click', (event) => {
    const piece = event.target.closest('[data-at]');
    if (!piece)
      return;
    const at = Number(piece.dataset.at);
    const under = at < view.bytes.length ? byteUnder(view, piece, event.clientX, event.clientY) : at;
    if (view.hooks.byte && view.hooks.byte(view, under))
      return;
    const step = holding(view.reads, at);
    if (step)
      stepTo(view, step.index);
  });
  view.lamps.forEach((lamp, k) => lamp.addEventListener('click', () => {
    if (view.hooks.lamp)
      view.hooks.lamp(view, STATE_BITS[k]);
  }));
  part.output.addEventListener('click', (event) => openFromOutput(view, event));
  if (!run)
    stepViews.push(view);
  return view;
}

// stepViewOf: the step view of a reader, by its name
export function stepViewOf(reader) {
  return stepViews.find((view) => view.part.name === reader);
}

// openSteps: opens the view at read k (from 0) and moves the focus into it, unless told not to;
// whether it could (a view opens only where the run reached its reader)
export function openSteps(view, k, focus = true) {
  if (!view.reached)
    return false;
  const opening = view.region.hidden;
  view.region.hidden = false;
  viewFollowers.forEach((follower) => follower.moved(view));
  if (opening || view.shownRun !== view.run())
    fillView(view, k);
  else
    stepTo(view, k);
  if (focus)
    view.region.focus();
  return true;
}

// closeSteps: closes the view, the focus back on its Step through button
function closeSteps(view) {
  view.region.hidden = true;
  view.opener.focus();
  viewFollowers.forEach((follower) => follower.closed(view));
}

// stepByKey: ← and → step, Home and End go to the first and the last read (the slider does
// the same by itself, and a field keeps its keys), Escape closes the view
function stepByKey(view, event) {
  if (event.key === 'Escape') {
    closeSteps(view);
    return;
  }
  if (event.target instanceof HTMLInputElement || event.altKey || event.ctrlKey || event.metaKey)
    return;
  const to = { ArrowLeft: view.at - 1, ArrowRight: view.at + 1, Home: 0, End: view.reads.length - 1 }[event.key];
  if (to === undefined)
    return;
  event.preventDefault();
  stepTo(view, to);
}

// fillView: the view made anew for the run on screen, at read k (or where it stood)
function fillView(view, k) {
  const steps = view.run();
  const snapshot = steps.files.find((f) => f.name === view.part.card.file);
  view.shownRun = steps;
  view.bytes = snapshot && !snapshot.missing ? snapshot.bytes : new Uint8Array(0);
  view.reads = view.reached ? readsOf(view.part.name, view.bytes, steps, view.lines) : [];
  view.slider.disabled = view.reads.length === 0;
  fillBytes(view);
  fillSource(view);
  view.known = null;  // stepTo makes the places of what is stored, and the messages
  stepTo(view, Math.max(0, Math.min(k, view.reads.length - 1)));
}

// How much of a file and of a grid the view lays out at once, around the current read: a
// full-size file or grid shows a part that follows the reads, and a small one shows whole
const BYTES_AROUND = 1500;
const ROWS_AROUND = 6;

// fillBytes: where the file's bytes are cut into pieces: wherever a read starts, ends or turns
// from skipping to taking, and after each line end, so that each piece belongs to the same
// reads and to one line.  showBytesAround puts them on screen.
function fillBytes(view) {
  const bytes = view.bytes;
  const cuts = new Set([0, bytes.length]);
  for (const step of view.reads)
    for (const [a, b] of step.parts.skipped.concat(step.parts.taken)) {
      cuts.add(a);
      cuts.add(b);
    }
  bytes.forEach((b, i) => {
    if (b === 10)
      cuts.add(i + 1);
  });
  view.cuts = [...cuts].filter((c) => c >= 0 && c <= bytes.length).sort((a, b) => a - b);
  view.window = null;
  view.file.textContent = '';
  view.pieces = [];
  view.pieceStarts = [];
  view.marked = [];
  view.cursor = element('span', { class: 'step-cursor', 'aria-hidden': 'true' });
}

// showBytesAround: the bytes around a read on screen, one element a line, each piece marked as
// the files' bytes are, whitespace included, and an end mark after the last byte; laid out
// anew only when the read comes near the edge of what is shown
function showBytesAround(view, step) {
  const length = view.bytes.length;
  const w = view.window;
  const margin = BYTES_AROUND / 4;
  if (w && (step.from >= w.from + margin || w.from === 0) && (step.to <= w.to - margin || w.to === length) &&
      step.from >= w.from && step.to <= w.to)
    return;
  let from = Math.max(0, step.from - BYTES_AROUND);
  let to = Math.min(length, step.to + BYTES_AROUND);
  const lineStart = from > 0 ? view.bytes.lastIndexOf(10, from - 1) + 1 : 0;
  if (from - lineStart < BYTES_AROUND / 2)
    from = lineStart;
  const lineEnd = view.bytes.indexOf(10, to);
  if (lineEnd >= 0 && lineEnd - to < BYTES_AROUND / 2)
    to = lineEnd + 1;
  const cuts = view.cuts;
  const first = Math.max(0, lowerBound(cuts, from + 1) - 1);
  const last = Math.min(cuts.length - 1, lowerBound(cuts, to));
  view.window = { from: cuts[first], to: cuts[last] };
  view.file.textContent = '';
  view.pieces = [];
  view.pieceStarts = [];
  view.marked = [];
  let line = view.file.appendChild(element('span', { class: 'file-line' }));
  for (let k = first; k < last; ++k) {
    const piece = element('span', { 'data-at': String(cuts[k]) });
    showBytes(piece, view.bytes.subarray(cuts[k], cuts[k + 1]));
    line.append(piece);
    view.pieces.push(piece);
    view.pieceStarts.push(cuts[k]);
    if (view.bytes[cuts[k + 1] - 1] === 10)
      line = view.file.appendChild(element('span', { class: 'file-line' }));
  }
  view.end = view.window.to === length ? line.appendChild(element('span', { class: 'step-end', 'data-at': String(length),
    title: 'the end of the file' })) : null;
  const whole = view.window.from === 0 && view.window.to === length;
  view.fileNote.textContent = whole ? '' :
    `Bytes ${view.window.from} to ${view.window.to - 1} of ${length} are shown; they follow the reads.`;
}

// lowerBound: the index of the first of the sorted numbers that is at least value
function lowerBound(sorted, value) {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (sorted[mid] < value)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// fillSource: the reader's source and the helpers it reads in, one element a line
function fillSource(view) {
  view.source.textContent = '';
  view.sourceLines.clear();
  const lines = new Set(view.reads.map((s) => s.line));
  const shown = view.part.card.parts.filter((p, k) => k === 0 || /getline\(|\w\s*>>\s*\w/.test(p.text) ||
    p.text.split('\n').some((_, j) => lines.has(p.line + j)));
  shown.forEach((p, k) => {
    if (k > 0)
      view.source.append(element('span', { class: 'src-gap' }, '\n'));
    p.text.split('\n').forEach((text, j) => {
      const line = element('span', { class: 'src-line', 'data-line': String(p.line + j) }, `${text}\n`);
      view.sourceLines.set(p.line + j, line);
      view.source.append(line);
    });
  });
}

// fillStored: a place for each variable that the first known reads of this run store into, and
// the shape of each list and grid, entry by entry; the entries go on screen by showRowsAround
function fillStored(view, known) {
  view.known = known;
  view.shownRead = null;
  view.stored.textContent = '';
  view.cells.clear();
  view.byKey = new Map();
  view.nowCells = [];
  view.grids = [];
  const scalars = element('dl', { class: 'step-vars' });
  for (const step of view.reads.slice(0, known)) {
    const slot = step.slot;
    if (view.byKey.has(slot.key)) {
      view.byKey.get(slot.key).push(step.index);
      continue;
    }
    view.byKey.set(slot.key, [step.index]);
    if (slot.row === undefined) {
      const value = element('code', { class: 'step-value unset' });
      view.cells.set(slot.key, value);
      scalars.append(element('dt', {}, element('code', {}, slot.name), slot.in !== view.part.name ? ` (in ${slot.in})` : ''),
        element('dd', {}, value));
      continue;
    }
    let grid = view.grids.find((g) => g.name === slot.name);
    if (!grid) {
      grid = { name: slot.name, twoD: step.expr.subscripts === 2, rows: [], shown: null,
        box: element('div', { class: 'step-grid', role: 'group', 'aria-label': `${slot.name}, as stored so far` }),
        note: element('p', { class: 'step-note' }) };
      view.grids.push(grid);
    }
    while (grid.rows.length <= slot.row)
      grid.rows.push([]);
    grid.rows[slot.row][slot.column] = slot.key;
  }
  view.streamLine = element('p', { class: 'step-stream' });
  if (scalars.childElementCount > 0)
    view.stored.append(scalars);
  view.stored.append(view.streamLine);
  for (const grid of view.grids)
    view.stored.append(grid.box, grid.note);
  if (view.reads.length === 0)
    view.stored.append(element('p', {}, 'Nothing: this reader made no read in this run.'));
  view.handedLine = view.stored.appendChild(element('p', { class: 'step-handed' }));
  view.handedBack = handedBackOf(view);
}

// showRowsAround: the rows of each list and grid around the row that read k stores into, each
// entry as it stands after read k; laid out anew only when that row leaves what is shown
function showRowsAround(view, k) {
  const slot = view.reads[k].slot;
  for (const grid of view.grids) {
    const row = slot.name === grid.name && slot.row !== undefined ? slot.row : grid.shown ? grid.shown.row : 0;
    if (grid.shown && row >= grid.shown.from && row < grid.shown.to &&
        (row - grid.shown.from >= 2 || grid.shown.from === 0) && (grid.shown.to - row > 2 || grid.shown.to === grid.rows.length))
      continue;
    const from = Math.max(0, Math.min(row - ROWS_AROUND, grid.rows.length - 2 * ROWS_AROUND));
    const to = Math.min(grid.rows.length, from + 2 * ROWS_AROUND);
    for (const r of grid.shown ? grid.rows.slice(grid.shown.from, grid.shown.to) : [])
      for (const key of r)
        view.cells.delete(key);
    grid.shown = { from, to, row };
    grid.box.textContent = '';
    for (let i = from; i < to; ++i) {
      const line = grid.box.appendChild(element('div', { class: 'step-row' },
        element('span', { class: 'step-row-name' }, grid.twoD ? `${grid.name}[${i}]` : grid.name)));
      grid.rows[i].forEach((key, j) => {
        const value = element('code', { class: 'step-value' });
        view.cells.set(key, value);
        showLatest(view, key, k);
        line.append(element('span', { class: 'step-cell', title: grid.twoD ? `${grid.name}[${i}][${j}]` : `${grid.name}[${j}]` }, value));
      });
    }
    grid.note.textContent = from === 0 && to === grid.rows.length ? '' :
      `Rows ${from} to ${to - 1} of the ${grid.rows.length} that the reads store into are shown; they follow the reads.`;
  }
}

// fillMessages: what the reader wrote on standard error, where it wrote it: after its last
// read, or, with no read at all, before anything (a missing file); nothing while held back
function fillMessages(view, held) {
  view.messages.textContent = '';
  if (held)
    return;
  const lines = [...view.part.output.querySelectorAll('.line')].filter((l) => l.querySelector('.err'))
    .map((l) => [...l.querySelectorAll('.err')].map((e) => e.textContent).join('').replace(/\n$/, ''));
  if (lines.length === 0)
    return;
  const where = view.reads.length === 0 ? 'Before any read, the reader wrote on standard error:' :
    `After read ${view.reads.length}, its last, the reader wrote on standard error:`;
  view.messages.append(element('p', {}, where), ...lines.map((l) => element('p', { class: 'err' }, l)));
}

// stepTo: shows read k (from 0): "read K of N", the read in words, its bytes and the cursor,
// the position, the state bits, what is stored so far and its line of the source.  A mode that
// asks first hooks in: view.hooks.held gives the reads shown so far while the number of reads
// is held back (null when it is not), which the view steps within; view.hooks.hides whether
// the outcome of a read stays off the screen; view.hooks.show is told of every read shown.
export function stepTo(view, k) {
  const n = view.reads.length;
  const held = view.hooks.held ? view.hooks.held(view) : null;
  const known = held === null ? n : held;
  if (view.known !== known) {
    fillStored(view, known);
    fillMessages(view, held !== null);
  }
  if (n === 0) {
    view.count.textContent = 'read 0 of 0';
    view.says.textContent = 'This reader made no read in this run.';
    view.position.textContent = '';
    view.lamps.forEach((lamp) => lamp.setAttribute('aria-pressed', 'false'));
    view.messages.classList.add('now');
    return;
  }
  const last = held === null ? n - 1 : Math.min(held, n - 1);
  k = Math.max(0, Math.min(k, last));
  const step = view.reads[k];
  if (k !== view.at)
    viewFollowers.forEach((follower) => follower.moved(view));
  const hidden = Boolean(view.hooks.hides) && view.hooks.hides(view, step);
  const count = held === null ? `read ${k + 1} of ${n}` : `read ${k + 1}`;
  view.at = k;
  view.count.textContent = count;
  view.slider.max = String(last + 1);
  view.slider.value = String(k + 1);
  view.slider.setAttribute('aria-valuetext', count);
  view.first.setAttribute('aria-disabled', String(k === 0));
  view.previous.setAttribute('aria-disabled', String(k === 0));
  view.next.setAttribute('aria-disabled', String(k === last));
  view.last.setAttribute('aria-disabled', String(k === last));
  view.says.replaceChildren(...(hidden ? [sayAsked(step)] : sayRead(view, step)));
  markBytes(view, step, hidden);
  view.position.textContent = hidden ? '' : String(step.to);
  if (!hidden)
    STATE_BITS.forEach((bit, b) => view.lamps[b].setAttribute('aria-pressed', String(step[bit])));
  showStored(view, k, hidden);
  view.messages.classList.toggle('now', k === n - 1);
  for (const line of view.source.querySelectorAll('.src-line.current'))
    line.classList.remove('current');
  const line = view.sourceLines.get(step.line);
  if (line) {
    line.classList.add('current');
    scrollWithin(view.source, line);
  }
  view.region.classList.toggle('outcome-hidden', hidden);
  if (view.hooks.show)
    view.hooks.show(view, step);
}

// markBytes: the read's skipped and taken bytes marked, and the cursor where it left the stream;
// with its outcome hidden, neither, and the bytes where the read starts in view
function markBytes(view, step, hidden) {
  showBytesAround(view, step);
  for (const piece of view.marked)
    piece.classList.remove('skipped', 'taken');
  view.marked = [];
  if (hidden) {
    view.cursor.remove();
    const from = view.pieces[lowerBound(view.pieceStarts, step.from)] || view.end;
    if (from)
      scrollWithin(view.file, from);
    return;
  }
  for (const kind of ['skipped', 'taken'])
    for (const [a, b] of step.parts[kind])
      for (let p = lowerBound(view.pieceStarts, a); p < view.pieces.length && view.pieceStarts[p] < b; ++p) {
        view.pieces[p].classList.add(kind);
        view.marked.push(view.pieces[p]);
      }
  const after = lowerBound(view.pieceStarts, step.to);
  const target = after < view.pieces.length && view.pieceStarts[after] === step.to ? view.pieces[after] : view.end;
  if (target)
    target.before(view.cursor);
  scrollWithin(view.file, view.cursor);
}

// scrollWithin: box (a positioned element) scrolled, and only box, so that what is in view
function scrollWithin(box, what) {
  const top = what.offsetTop;  // box is positioned, so offsets are within it
  if (top < box.scrollTop || top + what.offsetHeight > box.scrollTop + box.clientHeight)
    box.scrollTop = Math.max(0, top - box.clientHeight / 3);
}

// showStored: each variable, entry and cell as it stands after read k, the one read k stored
// into marked (with its outcome hidden: as they stand before it, nothing marked); only what the
// reads between the one shown before and k stored into is touched
function showStored(view, k, hidden) {
  const reads = view.reads;
  const upTo = hidden ? k - 1 : k;
  if (view.known > 0)
    showRowsAround(view, Math.min(k, view.known - 1));
  // fillStored leaves every place empty: as if read -1 were shown
  const shown = view.shownRead === null ? -1 : view.shownRead;
  const keys = new Set();
  for (let r = Math.min(shown, upTo) + 1; r <= Math.max(shown, upTo); ++r)
    keys.add(reads[r].slot.key);
  if (shown === reads.length - 1 || upTo === reads.length - 1)
    view.handedBack.forEach((count) => count.key && keys.add(count.key));
  for (const key of keys)
    showLatest(view, key, upTo);
  for (const cell of view.nowCells)
    cell.classList.remove('now');
  const cell = hidden ? null : view.cells.get(reads[k].slot.key);
  view.nowCells = cell ? [cell, cell.parentElement] : [];
  for (const now of view.nowCells)
    now.classList.add('now');
  view.shownRead = upTo;
  showStream(view, hidden ? -1 : k);
  showHandedBack(view, upTo);
}

// showLatest: the place of key, where it is on screen, as the last read up to k left it; after
// the last read, a count as the reader handed it back
function showLatest(view, key, k) {
  const cell = view.cells.get(key);
  if (!cell)
    return;
  const latest = latestUpTo(view.byKey.get(key), k);
  const back = k === view.reads.length - 1 ? view.handedBack.find((count) => count.key === key) : undefined;
  cell.textContent = '';
  cell.classList.toggle('unset', latest < 0 && !back);
  if (back)
    cell.textContent = String(back.value);
  else if (latest >= 0)
    showValue(cell, view.reads[latest].held, view.reads[latest].slot.row === undefined);
}

// handedBackOf: the counts that the reader hands back (its int& parameters, such as N and M), as
// its part of the run's standard output prints them after its heading, each with the slot of the
// reader's own reads into it and what the last of those stored; none where the output prints none
function handedBackOf(view) {
  const result = view.run().result;
  const definition = new RegExp(`^\\w[^(]*\\b${view.part.name}\\(([^)]*)\\)`);
  const signature = view.part.card.parts.flatMap((p) => p.text.split('\n')).map((line) => definition.exec(line)).find(Boolean);
  if (!result || !signature)
    return [];
  const names = [...signature[1].matchAll(/int&\s*(\w+)/g)].map((m) => m[1]);
  const printed = partOfRun(result, view.part.name).filter((chunk) => !chunk.err).map((chunk) => chunk.text).join('')
    .split('\n').slice(1, 1 + names.length);
  return names.map((name, i) => ({ name, text: printed[i] || '' })).filter(({ text }) => /^-?\d+$/.test(text))
    .map(({ name, text }) => {
      const key = `${view.part.name}:${name}`;
      const reads = view.byKey.get(key) || [];
      const read = reads.length > 0 ? view.reads[reads[reads.length - 1]].value : null;
      return { name, key: view.cells.has(key) ? key : null, value: Number(text), read };
    });
}

// showHandedBack: after the last read, what the reader handed back of its counts, in words
function showHandedBack(view, k) {
  view.handedLine.textContent = '';
  if (k !== view.reads.length - 1 || view.handedBack.length === 0)
    return;
  const said = view.handedBack.map((count) => {
    const changed = count.read === null || count.read === count.value ? '' :
      ` (it read ${count.read} into ${count.name}, and ${count.value < count.read ? 'lowered' : 'raised'} it after its reads)`;
    return `${count.name} = ${count.value}${changed}`;
  });
  view.handedLine.textContent = `After its last read, ${view.part.name} hands back ${names(said)}, as the output prints ` +
    `${view.handedBack.length === 1 ? 'it' : 'them'}.`;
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

// showStream: the string stream of the latest read from one, up to read k: the text it holds
// and where it stands
function showStream(view, k) {
  view.streamLine.textContent = '';
  if (k < 0)
    return;
  const step = view.reads[k];
  const stream = step.lastString >= 0 ? view.reads[step.lastString] : null;
  if (stream && stream.streamText) {
    const at = Math.max(0, Math.min(stream.to - stream.streamStart, stream.streamText.length));
    const text = element('code', { class: 'step-value' }, '“');
    appendNamed(text, stream.streamText.subarray(0, at));
    text.append(element('span', { class: 'step-cursor', 'aria-hidden': 'true' }));
    appendNamed(text, stream.streamText.subarray(at));
    text.append('”');
    view.streamLine.append(`The string stream ${stream.expr.stream} (in ${stream.expr.in}) holds `, text,
      ` and stands at byte ${at} of its ${counted(stream.streamText.length, 'byte')}${stream === step ? '' : ', as its last read left it'}.`);
  }
}

// showValue: a number, or a stored string with each whitespace byte but the blank named, in
// quotes where quoting says so
function showValue(cell, value, quoting) {
  if (typeof value === 'number') {
    cell.textContent = String(value);
    return;
  }
  if (quoting)
    cell.append('“');
  appendNamed(cell, value);
  if (quoting)
    cell.append('”');
}

// quoted: bytes in “ ”, as appendNamed shows them
function quoted(bytes) {
  const quote = element('span', { class: 'step-quote' }, '“');
  appendNamed(quote, bytes);
  quote.append('”');
  return quote;
}

// appendNamed: bytes into parent as appendBytes marks them, but each whitespace and control
// byte other than the blank named in its own text (CR, tab, LF, VT, FF, or its value in hex),
// so that a quote never holds a raw control character nor a blank that is not one
function appendNamed(parent, bytes) {
  let from = 0;
  const flush = (to) => {
    if (to > from)
      appendBytes(parent, bytes.subarray(from, to));
  };
  bytes.forEach((b, at) => {
    if (b < 32 || b === 127) {
      flush(at);
      const name = QUOTED_NAMES[b] || `0x${hex([b])}`;
      parent.append(element('span', { class: 'ws-name' }, name));
      from = at + 1;
    }
  });
  flush(bytes.length);
}

// showBytes: bytes into an empty element, as appendBytes marks them; printable ASCII alone,
// the most of a file, goes in as it is
function showBytes(target, bytes) {
  for (const b of bytes)
    if (b < 33 || b > 126) {
      appendBytes(target, bytes);
      return;
    }
  target.textContent = String.fromCharCode.apply(null, bytes);
}

// sayRead: the read in words, its quotes of bytes with their whitespace named: what it is,
// what it skipped and stored, and the stream's state
function sayRead(view, step) {
  const where = step.stream === 'file' ? 'the file' : `the string stream ${step.expr.stream}`;
  const said = [`Line ${step.line}: ${step.expr.text}, on ${where}, from byte ${step.from} to ${step.to}.`];
  const [[skipFrom, skipTo]] = step.parts.skipped;
  const [[takeFrom, takeTo]] = step.parts.taken;
  const shown = typeof step.value === 'number' ? String(step.value) : quoted(step.value);
  if (step.read === 'getline') {
    if (step.fail)
      said.push(` No byte was left: it stored an empty line, ${step.expr.name} is “”.`);
    else if (skipTo > skipFrom)
      said.push(' It stored the line, ', shown, ` (${counted(takeTo - takeFrom, 'byte')}), and took its line end without storing it.`);
    else
      said.push(' It stored ', shown, ` (${counted(takeTo - takeFrom, 'byte')}) and met the end of the file before any line end.`);
    if (step.dropsCR)
      said.push(' Then readLine drops the CR before the line end: ', `${step.expr.name} holds `, quoted(step.held),
        ` (${counted(step.held.length, 'byte')}) from here on.`);
  } else {
    if (skipTo > skipFrom)
      said.push(` It skipped ${whitespaceIn(view.bytes.subarray(skipFrom, skipTo))}.`);
    if (!step.fail)
      said.push(' It stored ', shown, ` in ${step.expr.target.replace(/\[\w+\]/g, '')}${slotName(step.slot)}.`);
    else if (typeof step.value === 'number')
      said.push(` It found no number: it stored ${shown} and failed.`);
    else
      said.push(` It found no word: it stored nothing, ${step.expr.name}${slotName(step.slot)} keeps what it held, and the read failed.`);
  }
  said.push(` After it: ${stateWords(step)}${changesOf(view, step)}`);
  return said;
}

// sayAsked: a read whose outcome is hidden, in words: what it is, and the question
function sayAsked(step) {
  const where = step.stream === 'file' ? 'the file' : `the string stream ${step.expr.stream}`;
  return `Line ${step.line}: ${step.expr.text}, on ${where}. What will it do?`;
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
  const said = [...counts].map(([b, n]) => (n === 1 ? `a ${BYTE_NAMES[b][0]}` : `${n} ${BYTE_NAMES[b][1]}`));
  return said.length < 2 ? said.join('') : `${said.slice(0, -1).join(', ')} and ${said[said.length - 1]}`;
}

// stateWords: the state bits after a read, in words
function stateWords(step) {
  const on = STATE_BITS.filter((bit) => bit !== 'good' && step[bit]);
  if (on.length === 0)
    return 'the stream is good.';
  if (!step.fail && !step.bad)
    return 'eof is set, fail is not: the stream still tests true, and its next read will fail.';
  return `${on.join(' and ')} ${on.length === 1 ? 'is' : 'are'} set: the stream tests false.`;
}

// changesOf: the state bits this read turned on, against the read before it on the same stream
// (a string stream's reads since the file's latest line)
function changesOf(view, step) {
  let before = null;
  for (let r = step.index - 1; r >= 0 && !before; --r) {
    const other = view.reads[r];
    if (other.stream === step.stream)
      before = other;
    else if (step.stream === 'string')
      break;
  }
  const turned = STATE_BITS.filter((bit) => bit !== 'good' && step[bit] && !(before ? before[bit] : false));
  return turned.length === 0 ? '' : ` This read turned ${turned.join(' and ')} on.`;
}

// --- Clicks on the output --------------------------------------------------------------------

// openFromOutput: a click on a word of the reader's output opens the read that stored it: an
// entry's or a cell's, the single word's, or a count's
function openFromOutput(view, event) {
  const steps = view.run();
  if (!steps || !view.reached || getSelection().toString() !== '')
    return;
  const line = event.target.closest('.line');
  if (!line || !view.part.output.contains(line))
    return;
  const lines = [...view.part.output.querySelectorAll('.line')];
  if (line.querySelector('.err')) {
    openSteps(view, Number.MAX_SAFE_INTEGER);  // a message: after the last read
    return;
  }
  const row = lines.filter((l) => !l.querySelector('.err')).indexOf(line);
  const offset = caretOffset(line, event.clientX, event.clientY);
  if (row < 1 || offset < 0)
    return;
  const text = line.textContent.replace(/\n$/, '');
  const column = text.slice(0, offset).split('; ').length - 1;
  if (view.shownRun !== steps || !view.reads.length)
    view.reads = readsOf(view.part.name, (steps.files.find((f) => f.name === view.part.card.file) || {}).bytes || new Uint8Array(0),
      steps, view.lines);
  const step = readForOutput(view.reads, row, column);
  if (step)
    openSteps(view, step.index);
}

// readForOutput: the read that stored what the output shows on its line row (after the
// heading) at column: main prints a word alone, or a list's count and then its entries, or a
// grid's two counts and then its rows
function readForOutput(reads, row, column) {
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

// caretOffset: where in the text of container a click at x, y fell, -1 when outside it
function caretOffset(container, x, y) {
  let node = null;
  let offset = 0;
  if (document.caretRangeFromPoint) {
    const range = document.caretRangeFromPoint(x, y);
    if (range) {
      node = range.startContainer;
      offset = range.startOffset;
    }
  } else if (document.caretPositionFromPoint) {
    const position = document.caretPositionFromPoint(x, y);
    if (position) {
      node = position.offsetNode;
      offset = position.offset;
    }
  }
  if (!node || !container.contains(node))
    return -1;
  const before = document.createRange();
  before.setStart(container, 0);
  before.setEnd(node, offset);
  return before.toString().length;
}

// --- What other modes use ----------------------------------------------------------------------

// hookInto: a mode that asks before it shows, hooked into a view (see stepTo for held, hides
// and show); byte(view, at) returning true takes a click on byte at of the file (at: the file's
// length for the end mark) in place of opening its read; lamp(view, bit) gets a click on a lamp;
// run(view, files) is called once a run's steps are in the view, with the files of that run
export function hookInto(view, hooks) {
  Object.assign(view.hooks, hooks);
}

// followViews: follower told of every view's moves: moved(view) when one opens or steps to
// another read, closed(view) when one closes, run(view) once a run's steps are in one
export function followViews(follower) {
  viewFollowers.push(follower);
}

// noticeOf: the place in a view for what was done to it from outside (a link), under its count
export function noticeOf(view) {
  if (!view.notice) {
    view.notice = noticePlace();
    view.count.parentElement.after(view.notice);
  }
  return view.notice;
}

// placeOf: where a view stands: whether it is open, and the read it shows (from 0)
export function placeOf(view) {
  return { open: !view.region.hidden, at: view.at };
}

// putPlace: a view put back where placeOf said it stood, which the next run fills
export function putPlace(view, place) {
  view.region.hidden = !place.open;
  view.at = place.at;
}

// onScreen: whether the view is open and so is all that holds it (a mistake's, in its body)
export function onScreen(view) {
  return view.region.closest('[hidden]') === null;
}

// reached: whether the run on screen reached the view's reader
export function reached(view) {
  return view.reached;
}

// readerOf: the name of the reader whose reads the view shows (a mistake's view: its reader's)
export function readerOf(view) {
  return view.part.name;
}

// addBesideOpener: nodes put after the view's Step through button
export function addBesideOpener(view, ...nodes) {
  view.opener.parentElement.append(...nodes);
}

// addAboveRead: a node put above the view's read in words
export function addAboveRead(view, node) {
  view.says.before(node);
}

// markView: the class name on the view, or off it, for a mode's style
export function markView(view, name, on) {
  view.region.classList.toggle(name, on);
}

// viewName: the name of the view: its reader's, or that of the mistake whose reads it shows
export function viewName(view) {
  return view.part.label || view.part.name;
}

// runFiles: the files of the run whose steps the view shows, null before any
export function runFiles(view) {
  const steps = view.run();
  return steps ? steps.files : null;
}

// readsInRun: how many reads the view's reader made in the run whose steps it shows
export function readsInRun(view) {
  return parsedSteps(view.part.name, view.run()).length;
}

// showSourceParts: the definitions whose source the view shows (its reader's first), in place of
// those it showed, and the read on screen shown again where the view is open
export function showSourceParts(view, sourceParts) {
  view.part.card.parts = sourceParts;
  if (view.region.hidden)
    return;
  fillSource(view);
  if (view.reads.length > 0)
    stepTo(view, view.at);
}

// isOpen: whether the view is open
export function isOpen(view) {
  return !view.region.hidden;
}

// focusView: the focus on the view, where ← and → step
export function focusView(view) {
  view.region.focus();
}

// shownStep: the read the view shows (its index is step.index), null when it holds none
export function shownStep(view) {
  return view.reads.length > 0 ? view.reads[view.at] : null;
}

// fileLength: the length of the file the view shows
export function fileLength(view) {
  return view.bytes.length;
}

// lampOf: the lamp of a state bit in the view
export function lampOf(view, bit) {
  return view.lamps[STATE_BITS.indexOf(bit)];
}

// placeMark: node put before byte at of the file, where that byte is on screen (the end of the
// file: before the end mark); nowhere when that byte is not laid out.  It splits the text of
// the byte's piece, which the caller joins again (normalize) when it takes the node away.
export function placeMark(view, at, node) {
  if (at === null || !view.window || at < view.window.from || at > view.window.to)
    return;
  if (at === view.bytes.length) {
    if (view.end)
      view.end.before(node);
    return;
  }
  const k = lowerBound(view.pieceStarts, at + 1) - 1;
  if (k < 0 || at >= view.window.to)
    return;
  const piece = view.pieces[k];
  const start = view.pieceStarts[k];
  if (at === start) {
    piece.before(node);
    return;
  }
  let chars = 0;
  let byte = start;
  for (const unit of unitsOf(view, piece)) {
    if (byte + unit.bytes > at)
      break;
    byte += unit.bytes;
    chars += unit.chars;
  }
  const walker = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    if (chars < text.data.length) {
      if (chars === 0 && text.parentElement !== piece)
        text.parentElement.before(node);  // before a marked byte's element, and its mark
      else
        text.splitText(chars).before(node);
      return;
    }
    chars -= text.data.length;
  }
}

// unitsOf: each character of a piece of the file's bytes as it is on screen: its length in the
// text (a character beyond U+FFFF takes 2) and its bytes (a sequence that is not UTF-8 is one
// U+FFFD)
function unitsOf(view, piece) {
  const from = Number(piece.dataset.at);
  const to = view.cuts[lowerBound(view.cuts, from) + 1];
  const units = [];
  for (const part of utf8Pieces(view.bytes.subarray(from, to))) {
    if (part.bad)
      units.push({ chars: 1, bytes: part.bad.length });
    else
      for (const c of part.text)
        units.push({ chars: c.length, bytes: utf8.encode(c).length });
  }
  return units;
}

// byteUnder: the byte of the file whose character on screen, in piece, holds the point x, y;
// a marked whitespace byte by the whole of its mark.  The piece's first byte when none does.
function byteUnder(view, piece, x, y) {
  const nodes = [];
  const walker = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    nodes.push(node);
  const range = document.createRange();
  let byte = Number(piece.dataset.at);
  let n = 0;
  let offset = 0;
  for (const unit of unitsOf(view, piece)) {
    while (n < nodes.length && offset >= nodes[n].data.length) {
      ++n;
      offset = 0;
    }
    if (n === nodes.length)
      break;
    const node = nodes[n];
    const marked = node.parentElement !== piece && node.parentElement.matches('.ws:not(.sp)');
    range.setStart(node, offset);
    range.setEnd(node, offset + unit.chars);
    const box = (marked ? node.parentElement : range).getBoundingClientRect();
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
      return byte;
    offset += unit.chars;
    byte += unit.bytes;
  }
  return Number(piece.dataset.at);
}
