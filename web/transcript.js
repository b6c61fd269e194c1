// transcript.js: the transcript of a run and its sections: the whole of what the program wrote,
// in one piece, and each part of it in the section of main or of the reader that wrote it, with
// the meaning of its messages.  Both streams stand in the order written, standard error marked,
// each line of text in an element of its own, so that a long line wraps with a mark at its left.

import { standIns, utf8Pieces } from './bytes.js';
import { DATA } from './data.js';
import { $, element } from './dom.js';
import { appendText, badMark, marking } from './marks.js';
import { say } from './notices.js';
import { parts } from './parts.js';
import { ofLanguage, text } from './text.js';

// The run on screen, shown again when the whitespace switch changes
let shown = null;

// What stands in place of a section's part that a mode holds back (Predict first): given the
// section's name and the run's files, the chunks to show instead, or null; set by holdPartsBy
let holding = () => null;

// holdPartsBy: what stands in place of a section's part from now on, as holding gives it
export function holdPartsBy(given) {
  holding = given;
}

// shownRun: the run on screen, null before the first
export function shownRun() {
  return shown;
}

// show: a run: the whole transcript, its exit status, and each part in its section; a part that
// a mode holds back (part.held: what holding gave) stands as what holding gave, without its notes,
// and so does everything after it (laterChunks), since whether it ran tells how that part ended
export function show(result) {
  shown = result;
  const chunks = chunksOf(result);
  const written = chunks.map((chunk) => chunk.text).join('');
  const starts = sectionStarts(written);
  $('status').textContent = result.status === null ? '' : String(result.status);
  if (result.status === null)
    say($('notice'), () => text('transcript.stopped', { internal: result.internal.join(' ') }));
  for (const part of parts) {
    part.held = holding(part.name, result.files);
    part.output.textContent = '';
    part.meanings.textContent = '';
    part.ending.textContent = '';
    part.unreached.textContent = '';
  }
  const first = starts.findIndex((start) => start.part.held && !start.closing);
  const kept = (first < 0 ? starts : starts.slice(0, first + 1)).map((start, k) => ({
    ...start,
    held: k === first,
    piece: k === first ? start.part.held : inHungarian(start.closing,
      sliceChunks(chunks, start.at, k + 1 < starts.length ? starts[k + 1].at : written.length)),
  }));
  const heldPart = first < 0 ? null : starts[first].part;
  const later = heldPart === null ? [] : [
    ...parts.slice(parts.indexOf(heldPart) + 1).map((part) => ({ part, held: true, piece: laterChunks(part.name, heldPart.name) })),
    { part: parts[0], closing: true, held: true, piece: laterChunks('main', heldPart.name, 'transcript.laterClosing') },
  ];
  const entries = [...kept, ...later];
  fill($('transcript'), entries.map((entry) => entry.piece).flat());
  for (const entry of entries) {
    if (entry.closing)
      entry.part.output.append(element('span', { class: 'gap', 'aria-hidden': 'true' }));
    appendLines(entry.part.output, entry.piece);
    if (entry.held)
      continue;
    const errors = entry.piece.filter((chunk) => chunk.err).map((chunk) => chunk.text).join('');
    for (const line of errors.split('\n').filter((l) => l !== ''))
      entry.part.meanings.append(element('li', {}, element('code', { lang: 'hu' }, line), ` ${meaningOf(line)}`));
  }
  if (heldPart !== null)
    return;
  const last = starts[starts.length - 1];
  if (result.status !== 0 && result.status !== null)
    last.part.ending.textContent = text('transcript.ends', { status: String(result.status) });
  if (!last.closing) {
    for (const part of parts.slice(1).filter((p) => !starts.some((s) => s.part === p)))
      part.unreached.textContent = text('transcript.notRun', { name: last.part.name });
    parts[0].unreached.textContent = text('transcript.noClosing', { name: last.part.name });
  }
}

// runChunks: the chunks of a run, its closing text marked as the program's Hungarian, as the
// whole transcript of a run that is not the page's own (a mistake's) shows them
export function runChunks(result) {
  const chunks = chunksOf(result);
  const written = chunks.map((chunk) => chunk.text).join('');
  const closing = sectionStarts(written).find((start) => start.closing);
  if (!closing)
    return chunks;
  return [...sliceChunks(chunks, 0, closing.at), ...inHungarian(true, sliceChunks(chunks, closing.at, written.length))];
}

// inHungarian: chunks marked as the program's Hungarian when marked is true (its closing text)
function inHungarian(marked, chunks) {
  return marked ? chunks.map((chunk) => ({ ...chunk, hungarian: true })) : chunks;
}

// laterChunks: what stands for a part after a reader held back, whether or not it ran: one line
// that says it waits for that reader (key: the entry that says so)
function laterChunks(name, reader, key = 'transcript.later') {
  return [{ err: false, held: true, text: `${text(key, { name, reader })}\n` }];
}

// chunksOf: what the program wrote, cut where it changes stream, each run split into UTF-8
// text and the sequences that are not UTF-8 (each byte standing as U+EF00 + the byte, as in
// the editor)
function chunksOf(result) {
  const chunks = [];
  let from = 0;
  for (let i = 1; i <= result.bytes.length; ++i) {
    if (i === result.bytes.length || result.streams[i] !== result.streams[from]) {
      const err = result.streams[from] === 1;
      for (const piece of utf8Pieces(result.bytes.subarray(from, i)))
        chunks.push(piece.bad ? { err, bad: piece.bad, text: standIns(piece.bad) }
          : { err, text: piece.text });
      from = i;
    }
  }
  return chunks;
}

// sliceChunks: the part of chunks from position from up to position to of their text
function sliceChunks(chunks, from, to) {
  const slice = [];
  let at = 0;
  for (const chunk of chunks) {
    const end = at + chunk.text.length;
    if (end > from && at < to)
      slice.push(chunk.bad ? chunk : { err: chunk.err, text: chunk.text.slice(Math.max(from - at, 0), Math.min(to, end) - at) });
    at = end;
  }
  return slice;
}

// sectionStarts: where each part of the transcript starts: the banner (main's), each reader's
// heading at the start of a line, and the closing text (main's again), line ends included
function sectionStarts(text) {
  const starts = [{ at: 0, part: parts[0] }];
  let from = 0;
  for (const part of parts.slice(1)) {
    const heading = `${part.name}: \n`;
    let at = text.indexOf(heading, from);
    while (at > 0 && text[at - 1] !== '\n')
      at = text.indexOf(heading, at + 1);
    if (at < 0)
      return starts;
    starts.push({ at, part });
    from = at + heading.length;
  }
  if (text.endsWith(DATA.closing) && text.length - DATA.closing.length >= from)
    starts.push({ at: text.length - DATA.closing.length, part: parts[0], closing: true });
  return starts;
}

// partOfRun: the chunks of a run that reader's part of its transcript holds
export function partOfRun(result, reader) {
  const chunks = chunksOf(result);
  const text = chunks.map((chunk) => chunk.text).join('');
  const starts = sectionStarts(text);
  const k = starts.findIndex((start) => start.part.name === reader && !start.closing);
  if (k < 0)
    return [];
  return sliceChunks(chunks, starts[k].at, k + 1 < starts.length ? starts[k + 1].at : text.length);
}

// fill: target holding chunks, and nothing else
export function fill(target, chunks) {
  target.textContent = '';
  appendLines(target, chunks);
}

// appendLines: chunks into target, each line (with its line end) in an element of its own, the
// text of standard error in elements that mark it; that and the closing text, the program's
// Hungarian, in elements of lang hu
function appendLines(target, chunks) {
  let line = null;
  for (const chunk of chunks) {
    if (chunk.held) {
      target.append(element('span', { class: 'line held' }, chunk.text));
      line = null;
      continue;
    }
    for (const text of chunk.bad ? [chunk.text] : chunk.text.split(/(?<=\n)/)) {
      if (text === '')
        continue;
      if (!line)
        line = target.appendChild(element('span', { class: 'line' }));
      const parent = chunk.err ? line.appendChild(element('span', { class: 'err', lang: 'hu' })) :
        chunk.hungarian ? line.appendChild(element('span', { lang: 'hu' })) : line;
      if (chunk.bad)
        parent.append(badMark(chunk.bad));
      else
        appendText(parent, text, false, marking());
      if (text.endsWith('\n'))
        line = null;
    }
  }
}

// meaningOf: the meaning the README of the page's language gives a message, its numbers those of
// the message, a plural noun right after such a number ("3 values") agreeing with it as the
// catalogue says
function meaningOf(line) {
  for (const row of DATA.messages) {
    const numbers = row.message.match(/\d+/g) || [];
    const pattern = row.message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/\d+/g, '(-?\\d+)');
    const found = new RegExp(`^${pattern}${row.start ? '' : '$'}`).exec(line);
    if (!found)
      continue;
    // each number of the meaning in turn, after the one before it, so that a number put in is
    // never taken for a later one
    const meaning = ofLanguage(row.meaning);
    let said = '';
    let at = 0;
    numbers.forEach((n, i) => {
      const number = new RegExp(`\\b${n}\\b(?: (\\w{3,})s\\b)?`, 'g');
      number.lastIndex = at;
      const seen = number.exec(meaning);
      if (!seen)
        return;
      said += meaning.slice(at, seen.index) +
        (seen[1] ? text('transcript.countedNoun', { count: Number(found[i + 1]), noun: seen[1] }) : found[i + 1]);
      at = seen.index + seen[0].length;
    });
    return said + meaning.slice(at);
  }
  return '';
}
