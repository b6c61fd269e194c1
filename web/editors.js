// editors.js: the files on screen: an editor for each, a text box or a view of its bytes with
// the file's tools, what is typed into it read back as the file's bytes, and whatever replaces
// the files, with one step back (Undo)

import { bytesOf, editableText, editingChanges, joinBytes, textOf } from './bytes.js';
import { busy } from './busy.js';
import { download, element } from './dom.js';
import { files, sameFiles, setFile, setLinkWork } from './files.js';
import { appendBytes, appendText, marking } from './marks.js';
import { forget, noticePlace, say } from './notices.js';
import { changed, forgetRun } from './run.js';
import { counted } from './words.js';

// The editors, one for each file, made by the page's start (app.js) in the sections of the files' readers
export const editors = [];

// How long typing in a text box of more than BIG characters must pause before the files are
// read from the text boxes, marked, kept and run: until then each key only changes its text
// box.  A smaller file is read and run after every key.
const PAUSE = 200;
const BIG = 100 * 1000;
let pause = null;  // the timer that waits for the pause
// Lines above and below the visible ones that a text box's whitespace markers cover
const MARGIN = 30;

// makeEditor: what shows one file, put into place: its name, a text box or a view of its bytes,
// and its tools
export function makeEditor(file, index, place) {
  const id = `file-${index}`;
  const textarea = element('textarea', { id, spellcheck: 'false', wrap: 'off', autocomplete: 'off' });
  const mirror = element('pre', { class: 'mirror', 'aria-hidden': 'true' });
  const bytesView = element('pre', { class: 'bytes', tabindex: '0', role: 'textbox', 'aria-readonly': 'true',
    'aria-label': `The bytes of ${file.name}` });
  const edit = element('button', { type: 'button' }, 'Edit as text');
  const note = element('div', { class: 'note' });
  const said = noticePlace();
  const missing = element('input', { type: 'checkbox', 'aria-label': `${file.name} is missing` });
  const lineEnds = element('select', { 'aria-label': `Line ends of ${file.name}` },
    element('option', { value: 'lf' }, 'LF'), element('option', { value: 'crlf' }, 'CR LF'));
  const inserts = [['\t', 'Tab', 'a tab'], ['\v', 'VT', 'a vertical tab (VT)'], ['\f', 'FF', 'a form feed (FF)'],
    ['\r', 'CR', 'a carriage return (CR)']].map(([byte, label, what]) => {
    const button = element('button', { type: 'button', class: 'insert', 'aria-label': `Insert ${what} into ${file.name}` }, label);
    button.addEventListener('click', () => insert(editor, byte));
    return button;
  });
  const picker = element('input', { type: 'file', hidden: '' });
  const load = element('button', { type: 'button', 'aria-label': `Load ${file.name} from disk` }, 'Load…');
  const download = element('button', { type: 'button', 'aria-label': `Download ${file.name}` }, 'Download');
  const section = element('div', { class: 'file' },
    element('div', { class: 'file-head' },
      element('label', { for: id, class: 'name' }, file.name),
      element('span', { class: 'reader' }, `read by ${file.reader}`)),
    element('div', { class: 'editor' }, mirror, textarea),
    bytesView,
    element('div', { class: 'tools' },
      element('label', { class: 'switch' }, missing, 'missing'),
      element('label', { class: 'switch' }, 'line ends ', lineEnds),
      element('span', { class: 'inserts' }, 'insert ', ...inserts),
      load, picker, download),
    said, note);
  const editor = { file, section, textarea, mirror, bytesView, note, edit, missing, lineEnds, inserts, download,
    unread: false, lines: null, shownLines: null };

  textarea.addEventListener('input', () => typed(editor));
  textarea.addEventListener('scroll', () => {
    const [first, last] = visibleLines(editor);
    if (!editor.unread && editor.shownLines && (first < editor.shownLines[0] || last > editor.shownLines[1]))
      showMirror(editor);
    mirror.scrollTop = textarea.scrollTop;
    mirror.scrollLeft = textarea.scrollLeft;
  });
  edit.addEventListener('click', () => {
    syncEditors();
    file.bytes = bytesOf(editableText(file.bytes, file.crlf), file.crlf);
    showFile(editor);
    textarea.focus();
    changed();
  });
  missing.addEventListener('change', () => {
    syncEditors();
    file.missing = missing.checked;
    showFile(editor);
    changed();
  });
  lineEnds.addEventListener('change', () => {
    syncEditors();
    const text = textOf(file.bytes, file.crlf);
    file.crlf = lineEnds.value === 'crlf';
    if (text !== null)
      file.bytes = bytesOf(text, file.crlf);
    showFile(editor);
    changed();
  });
  load.addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    if (picker.files.length === 0)
      return;
    const chosen = picker.files[0];
    const bytes = new Uint8Array(await chosen.arrayBuffer());
    picker.value = '';
    replaceFiles(said, () => setFile(file, bytes),
      `Loaded ${chosen.name} from disk (${counted(bytes.length, 'byte')}) as ${file.name}, in place of what it held.`);
  });
  download.addEventListener('click', () => {
    syncEditors();
    save(file);
  });
  place.append(section);
  return editor;
}

// showFile: shows a file as it is now: in its text box when one can hold its bytes, else as a
// view of its bytes with what editing it as text would change
export function showFile(editor) {
  const { file, textarea, bytesView, note } = editor;
  const text = textOf(file.bytes, file.crlf);
  editor.section.classList.toggle('is-missing', file.missing);
  editor.section.classList.toggle('as-bytes', text === null);
  editor.missing.checked = file.missing;
  editor.lineEnds.value = file.crlf ? 'crlf' : 'lf';
  textarea.disabled = file.missing;
  editor.download.disabled = file.missing;
  for (const button of editor.inserts)
    button.disabled = file.missing || text === null;
  note.textContent = '';
  if (text === null) {
    bytesView.textContent = '';
    appendBytes(bytesView, file.bytes);
    note.append(element('p', {}, 'A text box can\'t hold this file byte for byte, so it is shown as its bytes. ' +
      'Editing it as text changes it:'), element('ul', {}, ...editingChanges(file.bytes, file.crlf)
      .map((change) => element('li', {}, change))), editor.edit);
    return;
  }
  if (textarea.value !== text) {
    textarea.value = text;
    editor.lines = null;
  }
  editor.unread = false;
  textarea.rows = Math.min(12, Math.max(3, (editor.lines || (editor.lines = text.split('\n'))).length));
  showMirror(editor);
}

// showMirror: the markers of the text box's whitespace, in the layer under it: those of the
// lines in view and MARGIN lines around them, the lines above them left blank
export function showMirror(editor) {
  const { mirror, textarea } = editor;
  if (!editor.lines)
    editor.lines = textarea.value.split('\n');
  const [first, last] = visibleLines(editor);
  const from = Math.max(0, first - MARGIN);
  const to = Math.min(editor.lines.length, last + MARGIN);
  mirror.textContent = '\n'.repeat(from);
  appendText(mirror, editor.lines.slice(from, to).join('\n') + (to < editor.lines.length ? '\n' : ''), editor.file.crlf, marking());
  editor.shownLines = [from, to];
  mirror.style.visibility = '';
  mirror.scrollTop = textarea.scrollTop;
  mirror.scrollLeft = textarea.scrollLeft;
}

// visibleLines: the first and the last line that the text box shows
function visibleLines(editor) {
  const height = parseFloat(getComputedStyle(editor.textarea).lineHeight) || 20;
  const first = Math.floor(editor.textarea.scrollTop / height);
  return [first, first + Math.ceil(editor.textarea.clientHeight / height) + 1];
}

// typed: after a key in a text box: what spoke of the files and the shown run go at once; the
// file's bytes, its markers, the address and the run follow when typing pauses (at once for a
// small file)
function typed(editor) {
  editor.unread = true;
  editor.lines = null;
  editor.mirror.style.visibility = 'hidden';  // its markers would stand where the text was
  forget('files');
  forgetRun();
  clearTimeout(pause);
  pause = setTimeout(() => {
    busy('typing', false);
    syncEditors();
    changed();
  }, editor.textarea.textLength > BIG ? PAUSE : 0);
  busy('typing', true);
}

// syncEditors: each file whose text box was typed into since, its bytes read from that box
function syncEditors() {
  for (const editor of editors.filter((e) => e.unread)) {
    editor.unread = false;
    editor.file.bytes = bytesOf(editor.textarea.value, editor.file.crlf);
    showMirror(editor);
  }
}

// insert: puts byte at the text box's cursor; a CR that no text box can hold there turns the
// file into a view of its bytes
function insert(editor, byte) {
  const { file, textarea } = editor;
  const start = textarea.selectionStart;
  const end = textarea.selectionEnd;
  if (byte !== '\r') {
    textarea.setRangeText(byte, start, end, 'end');
    textarea.focus();
    textarea.dispatchEvent(new Event('input'));
    return;
  }
  const bytes = joinBytes(bytesOf(textarea.value.slice(0, start), file.crlf), [13],
    bytesOf(textarea.value.slice(end), file.crlf));
  syncEditors();
  file.bytes = bytes;
  if (textOf(bytes, file.crlf) === null && textOf(bytes, !file.crlf) !== null)
    file.crlf = !file.crlf;
  showFile(editor);
  if (textOf(bytes, file.crlf) === null) {
    editor.bytesView.focus();
  } else {
    textarea.focus();
    textarea.setSelectionRange(start, start);
  }
  changed();
}

// save: downloads the file's bytes under its name
function save(file) {
  download(file.bytes, file.name, 'application/octet-stream');
}

// snapshot: the files as they are now, typed text included
export function snapshot() {
  syncEditors();
  return files.map((file) => ({ name: file.name, bytes: file.bytes, missing: file.missing, crlf: file.crlf }));
}

// replaceFiles: what replace does to the files, shown and run, and said in place: what it
// replaced, with Undo (which also calls restore, when given, for what else it changed), or that
// nothing changed.  The files are no longer those a link opened, unless replace says so.
export function replaceFiles(place, replace, what, restore = null) {
  const before = snapshot();
  setLinkWork(null);
  replace();
  editors.forEach(showFile);
  changed();
  const same = sameFiles(before, snapshot());
  say(place, same ? `${what} Nothing changed: the files were already these.` : what, 'files',
    same && !restore ? null : () => undoTo(place, before, restore));
}

// undoTo: the files of before back on screen, and what restore puts back, said in place
function undoTo(place, before, restore) {
  files.forEach((file, i) => {
    file.bytes = before[i].bytes;
    file.missing = before[i].missing;
    file.crlf = before[i].crlf;
  });
  if (restore)
    restore();
  editors.forEach(showFile);
  changed();
  say(place, 'Undone: the files are as they were before.');
}
