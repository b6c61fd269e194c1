// unseennotes.js: beside each reader's output, a note on each kind of byte in its file that an
// editor does not show (unseen.js): what the file holds and where, what the run just made printed
// of it, the README's section on it, and a button that mends the file that way, whose notice has
// an Undo; and the ready-made cases of them, in bytes that unseen-cases.json holds as text

import { DATA } from './data.js';
import { element } from './dom.js';
import { replaceFiles } from './editors.js';
import { files, setFile } from './files.js';
import { appendText, badMark } from './marks.js';
import { noticePlace } from './notices.js';
import { parts } from './parts.js';
import { followHolding } from './predict.js';
import { phrase, text } from './text.js';
import { markOf } from './textmarks.js';
import { partOfRun, shownRun } from './transcript.js';
import { encoded, MENDS, unseenOf } from './unseen.js';

// Each kind's sentence (UTF-16's: unseen.utf16le and unseen.utf16be, by its byte order), the
// button that mends it (where one does) and what that button's notice says
const KINDS = {
  bom: { says: 'unseen.bom', mend: 'unseen.removeBom', done: 'unseen.removedBom' },
  nbsp: { says: 'unseen.nbsp', mend: 'unseen.nbspToSpaces', done: 'unseen.turnedNbsp' },
  spaces: { says: 'unseen.spaces' },
  nul: { says: 'unseen.nul' },
  notUtf8: { says: 'unseen.notUtf8' },
  utf16: { mend: 'unseen.fromUtf16', done: 'unseen.convertedUtf16' },
  cp1250: { says: 'unseen.cp1250', mend: 'unseen.fromCp1250', done: 'unseen.convertedCp1250' },
};

// The places of the notes and of what their buttons did, by the reader's name
const places = new Map();

// makeUnseenNotes: in each reader's section, below the meanings of its messages, the place of
// its notes and the place of its mends' notices; the notes shown again when Predict first starts
// or stops holding back a reader's part, which they quote
export function makeUnseenNotes() {
  for (const part of parts.filter((p) => p.card.file)) {
    const notes = element('div', { class: 'unseen' });
    const said = noticePlace();
    part.meanings.after(notes, said);
    places.set(part.name, { notes, said, held: false });
  }
  followHolding(() => {
    if (shownRun() && parts.some((p) => places.has(p.name) && places.get(p.name).held !== Boolean(p.held)))
      showUnseen(shownRun());
  });
}

// showUnseen: the notes on the files of the run just shown, in its terms: each fact of its file
// and what its reader printed of it (left out while Predict first holds that reader's part back)
export function showUnseen(result) {
  for (const part of parts.filter((p) => places.has(p.name))) {
    const place = places.get(part.name);
    const { notes, said } = place;
    notes.textContent = '';
    place.held = Boolean(part.held);
    const file = result.files.find((f) => f.name === part.card.file);
    if (file.missing)
      continue;
    const lines = part.held ? [] : linesOf(partOfRun(result, part.name));
    for (const fact of unseenOf(file.bytes)) {
      const says = fact.kind === 'utf16' ? `unseen.utf16${fact.order}` : KINDS[fact.kind].says;  // a sentence a byte order
      const note = notes.appendChild(element('p', { class: 'unseen-note' }, ...phrase(says, valuesOf(fact))));
      const printed = lines.find((line) => line.some((chunk) => holds(chunk, fact))) || lines.find((line) => line[0].err);
      if (printed)
        note.append(' ', ...phrase(printed[0].err ? 'unseen.wrote' : 'unseen.printed',
          { reader: element('code', {}, part.name), line: lineOf(printed) }));
      note.append(' ', text('unseen.readme', { title: text('unseen.readmeTitle') }));
      if (KINDS[fact.kind].mend) {
        const button = element('button', { type: 'button' }, text(KINDS[fact.kind].mend));
        button.addEventListener('click', () => mend(file.name, fact.kind, said));
        note.append(' ', button);
      }
    }
  }
}

// mend: the file of that name mended as kind says, if it still holds that kind, said in place
// with an Undo, which takes the focus
function mend(name, kind, place) {
  const file = files.find((f) => f.name === name);
  const fact = unseenOf(file.bytes).find((f) => f.kind === kind);
  if (!fact)
    return;
  replaceFiles(place, () => setFile(file, MENDS[kind](file.bytes)),
    () => text(KINDS[kind].done, { file: name, count: fact.count }));
  const undo = place.querySelector('button');
  if (undo)
    undo.focus();
}

// valuesOf: what a fact's sentence says: where, how many, the name of the first character,
// the first byte's value, and >> as code
function valuesOf(fact) {
  return {
    line: fact.line, offset: fact.offset, count: fact.count, op: element('code', {}, '>>'),
    name: fact.code ? markOf(fact.code).title : '',
  };
}

// linesOf: the chunks of a reader's part, line by line (its heading's line first), each line's
// chunks without its line end
function linesOf(chunks) {
  const lines = [[]];
  for (const chunk of chunks) {
    if (chunk.bad) {
      lines[lines.length - 1].push(chunk);
      continue;
    }
    chunk.text.split('\n').forEach((piece, i) => {
      if (i > 0)
        lines.push([]);
      if (piece !== '')
        lines[lines.length - 1].push({ err: chunk.err, text: piece });
    });
  }
  return lines.filter((line) => line.length > 0);
}

// holds: whether a chunk of the output holds what fact speaks of
function holds(chunk, fact) {
  if (chunk.bad)
    return fact.kind === 'notUtf8' || fact.kind === 'cp1250';
  const sought = { bom: '\ufeff', nbsp: '\u00a0', nul: '\0', utf16: '\0' }[fact.kind] ||
    (fact.kind === 'spaces' ? String.fromCharCode(fact.code) : null);
  return sought !== null && chunk.text.includes(sought);
}

// lineOf: a line of the output as code, marked as the page marks the transcript, in Hungarian
// when the program wrote it on standard error (its messages)
function lineOf(line) {
  const code = element('code', line[0].err ? { class: 'err', lang: 'hu' } : {});
  for (const chunk of line) {
    if (chunk.bad)
      code.append(badMark(chunk.bad));
    else
      appendText(code, chunk.text, false, false);
  }
  return code;
}

// unseenCases: the ready-made cases of files with bytes that cannot be seen
export function unseenCases() {
  return DATA.unseen.cases.map((c) => ({ group: () => text('unseen.cases'), label: () => text(c.name), file: c.file,
    bytes: encoded(c.text, c.saved) }));
}
