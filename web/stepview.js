// stepview.js: each reader's reads, one at a time: the step view in the reader's section (the
// file's bytes with what the read skipped and stored and where the stream stands, the reader's
// source at the read's line, what is stored so far, the stream's state bits and the reader's
// messages), clicks on the output and on the file that open a read, and the run's steps file
// to download, all drawn from what readmodel.js makes of the run's steps.  The program writes
// one JSON line a read into its steps file (trace/steps.h), which a recording run hands over
// (run.js).  Other modes hook into a view (Predict first), make views of their own (the
// mistakes) or follow the views' moves (the links to a read) through the functions this file
// exports.

import { hex, utf8, utf8Pieces } from './bytes.js';
import { DATA } from './data.js';
import { $, download, element } from './dom.js';
import { appendBytes } from './marks.js';
import { noticePlace } from './notices.js';
import { parts } from './parts.js';
import {
  STATE_BITS, holding, parsedSteps as parsedStepsOf, readForOutput, readModel, readShown, readsOf, sourceLinesOf, stepsOfRun,
} from './readmodel.js';
import { onLanguage, phrase, said, text } from './text.js';
import { partOfRun } from './transcript.js';
import { counted } from './words.js';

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

// parsedSteps: the reads of one reader in a run's steps, by default the run on screen's
export function parsedSteps(reader, steps = runSteps) {
  return parsedStepsOf(reader, steps);
}

// downloadSteps: the run's steps file, byte for byte as the program wrote it
function downloadSteps() {
  download(runSteps.bytes, 'steps.jsonl', 'application/x-ndjson');
}

// --- The source ------------------------------------------------------------------------------

// The lines of src/main.cpp that the page holds, by number, each with the function it is in
const SOURCE_LINES = sourceLinesOf(DATA.cards.flatMap((card) => card.parts));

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
  const opener = button(() => text('stepview.open'), { disabled: '' });
  const view = {
    part, at: 0, reads: [], bytes: new Uint8Array(0), hooks: {}, reached: false, opener, run: run || (() => runSteps), lines,
    region: element('div', { class: 'stepview', role: 'region', 'aria-label': () => text('stepview.readsOf', { name }), tabindex: '-1', hidden: '' }),
    count: element('p', { class: 'step-count', id: id('count'), 'aria-live': 'polite' }),
    says: element('p', { class: 'step-says' }),
    first: button(() => text('stepview.first')), previous: button(() => text('stepview.previous')), next: button(() => text('stepview.next')),
    last: button(() => text('stepview.last')),
    slider: element('input', { type: 'range', min: '1', max: '1', value: '1', id: id('slider'), 'aria-describedby': id('count') }),
    file: element('pre', { class: 'bytes step-bytes', 'aria-label': () => text('stepview.bytesOf', { file: part.card.file }) }),
    fileNote: element('p', { class: 'step-note' }),
    position: element('output', { id: id('position'), class: 'step-position' }),
    lamps: STATE_BITS.map((bit) => button(bit, { class: `lamp lamp-${bit}`, 'aria-pressed': 'false', tabindex: '-1' })),
    stored: element('div', { class: 'step-stored' }),
    messages: element('div', { class: 'step-messages' }),
    source: element('pre', { class: 'step-source', lang: 'en', tabindex: '0', 'aria-label': () => text('stepview.sourceOf', { name }) }),
    sourceLines: new Map(),
    shownRead: null,
    cells: new Map(),
  };
  const close = button(() => text('stepview.close'));
  view.region.append(
    element('div', { class: 'step-head' }, element('h3', {}, () => text('stepview.heading', { name })), view.count, close),
    element('div', { class: 'step-controls' }, view.first, view.previous, view.next, view.last,
      element('label', { for: id('slider'), class: 'step-slider' }, () => text('stepview.slider'), ' ', view.slider)),
    view.says,
    element('div', { class: 'step-body' },
      element('div', { class: 'step-file' },
        element('h4', {}, said('stepview.fileKey', { file: part.card.file,
          skipped: element('span', { class: 'skipped key' }, () => text('stepview.skipped')),
          taken: element('span', { class: 'taken key' }, () => text('stepview.taken')) })),
        view.file, view.fileNote,
        element('p', { class: 'step-where' }, element('label', { for: id('position') }, () => text('stepview.position')), ' ', view.position,
          element('span', { class: 'step-unit' }, ' ', () => text('stepview.unit'))),
        element('div', { class: 'step-state' }, element('h4', {}, () => text('stepview.state')),
          element('div', { class: 'lamps', role: 'group', 'aria-label': () => text('stepview.bits') }, ...view.lamps))),
      element('div', { class: 'step-what' }, element('h4', {}, () => text('stepview.stored')), view.stored, view.messages,
        element('h4', {}, () => text('stepview.source')), view.source)));
  part.output.after(element('div', { class: 'step-open' }, opener,
    element('span', { class: 'step-hint' }, ' ', () => text('stepview.hint'))));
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
  onLanguage(() => {
    if (!view.region.hidden && view.shownRun)
      fillView(view, view.at);
  });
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
  const reads = view.reached ? steps : stepsOfRun({ steps: null, files: [] });
  view.model = readModel({ reader: view.part.name, bytes: view.bytes, steps: reads, source: view.lines,
    ...partLines(view, steps.result) });
  view.reads = view.model.reads;
  view.slider.disabled = view.reads.length === 0;
  fillBytes(view);
  fillSource(view);
  view.known = null;  // stepTo makes the places of what is stored, and the messages
  stepTo(view, Math.max(0, Math.min(k, view.reads.length - 1)));
}

// partLines: what the model reads of the reader's source and of its part of a run: the lines of
// its definitions, and what it printed after its heading and wrote on standard error, line by line
function partLines(view, result) {
  const chunks = result ? partOfRun(result, view.part.name) : [];
  const text = (err) => chunks.filter((chunk) => chunk.err === err).map((chunk) => chunk.text).join('');
  const errors = text(true).split('\n');
  if (errors[errors.length - 1] === '')
    errors.pop();
  return { definition: view.part.card.parts.flatMap((p) => p.text.split('\n')), printed: text(false).split('\n').slice(1), errors };
}

// How much of a file and of a grid the view lays out at once, around the current read: a
// full-size file or grid shows a part that follows the reads, and a small one shows whole
const BYTES_AROUND = 1500;
const ROWS_AROUND = 6;
// The longest piece of the file's bytes, so that a long line is laid out only around the read
const PIECE_MOST = 256;
// How much of stored bytes a quote shows at each end it cuts: a quote of a long line shows its
// start and its end, a string stream what stands around the cursor
const QUOTE_AROUND = 240;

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
  for (let end = bytes.indexOf(10); end >= 0; end = bytes.indexOf(10, end + 1))
    cuts.add(end + 1);
  const sorted = [...cuts].filter((c) => c >= 0 && c <= bytes.length).sort((a, b) => a - b);
  view.cuts = sorted.flatMap((c, k) => (k + 1 < sorted.length ? cutsWithin(bytes, c, sorted[k + 1]) : [c]));
  view.window = null;
  view.file.textContent = '';
  view.pieces = [];
  view.pieceStarts = [];
  view.marked = [];
  view.cursor = element('span', { class: 'step-cursor', 'aria-hidden': 'true' });
}

// cutsWithin: from, and cuts between from and to at most PIECE_MOST bytes apart, each moved
// past the continuation bytes of a UTF-8 character (3 at most) so that no character is split
function cutsWithin(bytes, from, to) {
  const found = [from];
  for (let at = from + PIECE_MOST; at < to; at = found[found.length - 1] + PIECE_MOST) {
    let cut = at;
    while (cut < at + 3 && cut < to && (bytes[cut] & 0xc0) === 0x80)
      ++cut;
    if (cut === to)
      break;
    found.push(cut);
  }
  return found;
}

// showBytesAround: the bytes around a read on screen, one element a line, each piece marked as
// the files' bytes are, whitespace included, and an end mark after the last byte; a read longer
// than twice BYTES_AROUND shows the bytes around its start and around its end, and a mark that
// counts the bytes left out between them.  Laid out anew only when the read comes near the edge
// of what is shown.
function showBytesAround(view, step) {
  const length = view.bytes.length;
  const margin = BYTES_AROUND / 4;
  const fits = (a, b) => view.window.some(([from, to]) => a >= from && b <= to &&
    (a - from >= margin || from === 0) && (to - b >= margin || to === length));
  const long = step.to - step.from > 2 * BYTES_AROUND;
  if (view.window && (long ? fits(step.from, step.from) && fits(step.to, step.to) : fits(step.from, step.to)))
    return;
  const around = long ? [[step.from, step.from], [step.to, step.to]] : [[step.from, step.to]];
  const spans = around.map(([a, b]) => spanAround(view, a, b));
  view.window = spans.length === 2 && spans[1][0] <= spans[0][1] ? [[spans[0][0], spans[1][1]]] : spans;
  view.file.textContent = '';
  view.pieces = [];
  view.pieceStarts = [];
  view.marked = [];
  let line = view.file.appendChild(element('span', { class: 'file-line' }));
  view.window.forEach(([from, to], w) => {
    if (w > 0) {
      view.file.append(element('span', { class: 'file-line step-left-out' },
        text('stepview.leftOut', { count: from - view.window[w - 1][1] })));
      line = view.file.appendChild(element('span', { class: 'file-line' }));
    }
    const cuts = view.cuts;
    for (let k = lowerBound(cuts, from); cuts[k] < to; ++k) {
      const piece = element('span', { 'data-at': String(cuts[k]) });
      showBytes(piece, view.bytes.subarray(cuts[k], cuts[k + 1]));
      line.append(piece);
      view.pieces.push(piece);
      view.pieceStarts.push(cuts[k]);
      if (view.bytes[cuts[k + 1] - 1] === 10)
        line = view.file.appendChild(element('span', { class: 'file-line' }));
    }
  });
  const first = view.window[0];
  const last = view.window[view.window.length - 1];
  view.end = last[1] === length ? line.appendChild(element('span', { class: 'step-end', 'data-at': String(length),
    title: text('stepview.end') })) : null;
  if (view.window.length === 2)
    view.fileNote.textContent = text('stepview.bytesAroundEnds', { from: first[0], fromEnd: first[1] - 1, to: last[0], toEnd: last[1] - 1, length });
  else if (first[0] === 0 && last[1] === length)
    view.fileNote.textContent = '';
  else
    view.fileNote.textContent = text('stepview.bytesShown', { from: String(first[0]), to: String(first[1] - 1), length: String(length) });
}

// spanAround: the bytes to show around the bytes from a to b: BYTES_AROUND on each side, out to
// the line's start and end where they are near, cut where the pieces are cut
function spanAround(view, a, b) {
  const length = view.bytes.length;
  let from = Math.max(0, a - BYTES_AROUND);
  let to = Math.min(length, b + BYTES_AROUND);
  const lineStart = from > 0 ? view.bytes.lastIndexOf(10, from - 1) + 1 : 0;
  if (from - lineStart < BYTES_AROUND / 2)
    from = lineStart;
  const lineEnd = view.bytes.indexOf(10, to);
  if (lineEnd >= 0 && lineEnd - to < BYTES_AROUND / 2)
    to = lineEnd + 1;
  const cuts = view.cuts;
  return [cuts[Math.max(0, lowerBound(cuts, from + 1) - 1)], cuts[Math.min(cuts.length - 1, lowerBound(cuts, to))]];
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

// fillStored: a place for each variable that the known reads of what is shown store into, and
// the shape of each list and grid, entry by entry; the entries go on screen by showRowsAround
function fillStored(view, shown) {
  view.known = shown.known;
  view.shownRead = null;
  view.stored.textContent = '';
  view.cells.clear();
  view.nowCells = [];
  view.grids = shown.places.grids.map((grid) => ({ ...grid, shown: null,
    box: element('div', { class: 'step-grid', role: 'group', 'aria-label': text('stepview.gridOf', { name: grid.name }) }),
    note: element('p', { class: 'step-note' }) }));
  const scalars = element('dl', { class: 'step-vars' });
  for (const slot of shown.places.scalars) {
    const value = element('code', { class: 'step-value unset' });
    view.cells.set(slot.key, value);
    scalars.append(element('dt', {}, element('code', {}, slot.name), slot.in !== view.part.name ? ` ${text('stepview.inFunction', { name: slot.in })}` : ''),
      element('dd', {}, value));
  }
  view.streamLine = element('p', { class: 'step-stream' });
  if (scalars.childElementCount > 0)
    view.stored.append(scalars);
  view.stored.append(view.streamLine);
  for (const grid of view.grids)
    view.stored.append(grid.box, grid.note);
  if (view.reads.length === 0)
    view.stored.append(element('p', {}, text('stepview.nothing')));
  view.handedLine = view.stored.appendChild(element('p', { class: 'step-handed' }));
}

// showRowsAround: the rows of each list and grid around the row that read k stores into, each
// entry as what is shown holds it; laid out anew only when that row leaves what is shown
function showRowsAround(view, k, shown) {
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
        showLatest(view, key, shown);
        line.append(element('span', { class: 'step-cell', title: grid.twoD ? `${grid.name}[${i}][${j}]` : `${grid.name}[${j}]` }, value));
      });
    }
    grid.note.textContent = from === 0 && to === grid.rows.length ? '' :
      text('stepview.rowsShown', { from: String(from), to: String(to - 1), count: String(grid.rows.length) });
  }
}

// fillMessages: what the reader wrote on standard error, where the model says it wrote it
function fillMessages(view, messages) {
  view.messages.textContent = '';
  if (messages)
    view.messages.append(element('p', {}, messages.where), ...messages.lines.map((l) => element('p', { class: 'err', lang: 'hu' }, l)));
}

// stepTo: shows read k (from 0) as readShown gives it: "read K of N", the read in words, its
// bytes and the cursor, the position, the state bits, what is stored so far and its line of the
// source.  A mode that asks first hooks in: view.hooks.held gives the reads shown so far while
// the number of reads is held back (null when it is not), which the view steps within;
// view.hooks.hides whether the outcome of a read stays off the screen; view.hooks.show is told
// of every read shown.
export function stepTo(view, k) {
  const held = view.hooks.held ? view.hooks.held(view) : null;
  const hides = (step) => Boolean(view.hooks.hides) && view.hooks.hides(view, step);
  const shown = readShown(view.model, k, { held, hides });
  if (view.known !== shown.known) {
    fillStored(view, shown);
    fillMessages(view, shown.messages);
  }
  view.count.textContent = shown.count;
  view.position.textContent = shown.position === null ? '' : String(shown.position);
  if (shown.index < 0) {
    view.says.textContent = shown.says.join('');
    view.lamps.forEach((lamp) => lamp.setAttribute('aria-pressed', 'false'));
    view.messages.classList.add('now');
    return;
  }
  const step = shown.step;
  k = shown.index;
  if (k !== view.at)
    viewFollowers.forEach((follower) => follower.moved(view));
  view.at = k;
  view.slider.max = String(shown.last + 1);
  view.slider.value = String(k + 1);
  view.slider.setAttribute('aria-valuetext', shown.count);
  view.first.setAttribute('aria-disabled', String(k === 0));
  view.previous.setAttribute('aria-disabled', String(k === 0));
  view.next.setAttribute('aria-disabled', String(k === shown.last));
  view.last.setAttribute('aria-disabled', String(k === shown.last));
  view.says.replaceChildren(...shown.says.map((said) => (typeof said === 'string' ? said : quoted(said.quote))));
  markBytes(view, step, shown.parts);
  if (shown.bits)
    STATE_BITS.forEach((bit, b) => view.lamps[b].setAttribute('aria-pressed', String(shown.bits[bit])));
  showStored(view, shown);
  view.messages.classList.toggle('now', shown.messagesNow);
  for (const line of view.source.querySelectorAll('.src-line.current'))
    line.classList.remove('current');
  const line = view.sourceLines.get(step.line);
  if (line) {
    line.classList.add('current');
    scrollWithin(view.source, line);
  }
  view.region.classList.toggle('outcome-hidden', shown.hidden);
  if (view.hooks.show)
    view.hooks.show(view, step);
}

// markBytes: the read's skipped and taken bytes marked (parts), and the cursor where it left the
// stream; with its outcome hidden (no parts), neither, and the bytes where the read starts in view
function markBytes(view, step, parts) {
  showBytesAround(view, step);
  for (const piece of view.marked)
    piece.classList.remove('skipped', 'taken');
  view.marked = [];
  if (!parts) {
    view.cursor.remove();
    const from = view.pieces[lowerBound(view.pieceStarts, step.from)] || view.end;
    if (from)
      scrollWithin(view.file, from);
    return;
  }
  for (const kind of ['skipped', 'taken'])
    for (const [a, b] of parts[kind])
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

// showStored: each variable, entry and cell as what is shown holds it, the one the read stored
// into marked; only what the reads between the one shown before and this one stored into is
// touched
function showStored(view, shown) {
  const reads = view.reads;
  const upTo = shown.upTo;
  if (view.known > 0)
    showRowsAround(view, Math.min(shown.index, view.known - 1), shown);
  // fillStored leaves every place empty: as if read -1 were shown
  const before = view.shownRead === null ? -1 : view.shownRead;
  const keys = new Set();
  for (let r = Math.min(before, upTo) + 1; r <= Math.max(before, upTo); ++r)
    keys.add(reads[r].slot.key);
  if (before === reads.length - 1 || upTo === reads.length - 1)
    shown.handedBack.forEach((count) => count.key && keys.add(count.key));
  for (const key of keys)
    showLatest(view, key, shown);
  for (const cell of view.nowCells)
    cell.classList.remove('now');
  const cell = shown.now === null ? null : view.cells.get(shown.now);
  view.nowCells = cell ? [cell, cell.parentElement] : [];
  for (const now of view.nowCells)
    now.classList.add('now');
  view.shownRead = upTo;
  showStream(view, shown.stream);
  view.handedLine.textContent = shown.handed;
}

// showLatest: the place of key, where it is on screen, as what is shown holds it
function showLatest(view, key, shown) {
  const cell = view.cells.get(key);
  if (!cell)
    return;
  const held = shown.stored(key);
  cell.textContent = '';
  cell.classList.toggle('unset', !held);
  if (held)
    showValue(cell, held.value, held.quoting);
}

// showStream: the string stream that the model says the read stands in: the text it holds and
// where it stands
function showStream(view, stream) {
  view.streamLine.textContent = '';
  if (!stream)
    return;
  const held = element('code', { class: 'step-value' }, text('stepview.quoteOpen'));
  appendAround(held, stream.before, 0, QUOTE_AROUND);
  held.append(element('span', { class: 'step-cursor', 'aria-hidden': 'true' }));
  appendAround(held, stream.after, QUOTE_AROUND, 0);
  held.append(text('stepview.quoteClose'));
  view.streamLine.append(...phrase(stream.own ? 'stepview.streamOwn' : 'stepview.streamLeft',
    { name: stream.name, in: stream.in, held, at: String(stream.at), bytes: counted(stream.length, 'words.bytes') }));
}

// showValue: a number, or a stored string with each whitespace byte but the blank named, in
// quotes where quoting says so
function showValue(cell, value, quoting) {
  if (typeof value === 'number') {
    cell.textContent = String(value);
    return;
  }
  if (quoting)
    cell.append(text('stepview.quoteOpen'));
  appendAround(cell, value, QUOTE_AROUND, QUOTE_AROUND);
  if (quoting)
    cell.append(text('stepview.quoteClose'));
}

// quoted: bytes in “ ”, as appendAround shows them
function quoted(bytes) {
  const quote = element('span', { class: 'step-quote' }, text('stepview.quoteOpen'));
  appendAround(quote, bytes, QUOTE_AROUND, QUOTE_AROUND);
  quote.append(text('stepview.quoteClose'));
  return quote;
}

// appendAround: bytes into parent as appendNamed shows them, whole up to twice QUOTE_AROUND
// bytes; longer, only their first head and last tail bytes, a mark that counts the bytes left
// out between them, and no UTF-8 character split
function appendAround(parent, bytes, head, tail) {
  if (bytes.length <= 2 * QUOTE_AROUND) {
    appendNamed(parent, bytes);
    return;
  }
  let headEnd = head;
  while (headEnd > 0 && headEnd > head - 3 && (bytes[headEnd] & 0xc0) === 0x80)
    --headEnd;
  let tailStart = bytes.length - tail;
  while (tailStart < bytes.length && tailStart < bytes.length - tail + 3 && (bytes[tailStart] & 0xc0) === 0x80)
    ++tailStart;
  appendNamed(parent, bytes.subarray(0, headEnd));
  parent.append(element('span', { class: 'step-left-out' }, text('stepview.leftOut', { count: tailStart - headEnd })));
  appendNamed(parent, bytes.subarray(tailStart));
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
  if (at === null || !view.window || !view.window.some(([from, to]) => at >= from && at <= to))
    return;
  if (at === view.bytes.length) {
    if (view.end)
      view.end.before(node);
    return;
  }
  const k = lowerBound(view.pieceStarts, at + 1) - 1;
  if (k < 0 || !view.window.some(([from, to]) => at >= from && at < to))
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
// text (a character beyond U+FFFF takes 2) and its bytes (a sequence that is not UTF-8 takes a
// character a byte)
function unitsOf(view, piece) {
  const from = Number(piece.dataset.at);
  const to = view.cuts[lowerBound(view.cuts, from) + 1];
  const units = [];
  for (const part of utf8Pieces(view.bytes.subarray(from, to))) {
    if (part.bad)
      units.push({ chars: part.bad.length, bytes: part.bad.length });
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
