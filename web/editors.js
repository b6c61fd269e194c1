// editors.js: the files on screen: an editor for each (CodeMirror), with the file's tools, what
// is typed into it read back as the file's bytes, every byte kept, and whatever replaces the
// files, with one step back (Undo)

import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { Compartment, EditorSelection, EditorState } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';
import { bytesOfDoc, docOf } from './bytes.js';
import { busy } from './busy.js';
import { download, element } from './dom.js';
import { files, sameFiles, setFile, setLinkWork } from './files.js';
import { marking } from './marks.js';
import { forget, noticePlace, say } from './notices.js';
import { changed, forgetRun } from './run.js';
import { text } from './text.js';
import { textMarks } from './textmarks.js';
import { counted } from './words.js';

// The editors, one for each file, made by the page's start (app.js) in the sections of the files' readers
export const editors = [];

// How long typing in a file of more than BIG characters must pause before the files are read
// from the editors, kept and run: until then each key only changes its editor.  A smaller file
// is read and run after every key.
const PAUSE = 200;
const BIG = 100 * 1000;
let pause = null;  // the timer that waits for the pause

// The editors' look.  Each editor stands in a shadow root of its own, where CodeMirror's styles
// go in as adopted style sheets, which the page's Content-Security-Policy (its one style allowed
// by its hash) does not govern, as it would a <style> element; the page's style does not reach
// in there, its colours (custom properties) do.
const theme = EditorView.theme({
  '&': { maxHeight: '258px', border: '1px solid var(--line)', borderRadius: '4px', background: '#fff', color: 'var(--ink)' },
  '&.cm-focused': { outline: '3px solid var(--accent)', outlineOffset: '1px' },
  '&.cm-missing': { background: 'repeating-linear-gradient(135deg, #f4f4f1 0 8px, #ebebe6 8px 16px)', color: '#595959' },
  '.cm-scroller': { overflow: 'auto', minHeight: '70px', fontFamily: 'var(--mono)', fontSize: '14px', lineHeight: '1.45' },
  '.cm-content': { padding: '0.35rem 0' },
  '.cm-line': { padding: '0 0.45rem' },
  '.cm-mark': { padding: '0 0.15em', margin: '0 0.05em', borderRadius: '2px', background: '#ffe9a8', color: '#6b3a00',
    fontSize: '0.72em', fontWeight: 'bold', verticalAlign: '0.1em' },
  '.cm-mark-byte': { background: '#fbe0dd', color: '#8c1d12' },
  '.cm-mark-lf': { background: 'transparent', color: 'var(--marker)' },
  '.cm-mark-tab': { backgroundImage: 'linear-gradient(var(--marker), var(--marker))', backgroundSize: 'calc(100% - 4px) 1px',
    backgroundPosition: '2px 60%', backgroundRepeat: 'no-repeat' },
  '.cm-mark-blank': { backgroundImage: 'radial-gradient(circle at center, var(--marker) 0 1.2px, transparent 1.7px)' },
});

// outOfCrLf: no cursor rests between a CR and its LF, where a key would split them: one that a
// change or a step of one character forward put there goes past the LF, any other (End, a step
// back, a click) before the CR
const outOfCrLf = EditorState.transactionFilter.of((tr) => {
  const doc = tr.newDoc;
  const split = (at) => at > 0 && at < doc.length && doc.sliceString(at - 1, at + 1) === '\r\n';
  if (!tr.selection || !tr.selection.ranges.some((range) => split(range.head)))
    return tr;
  const before = tr.startState.selection.ranges;
  const ranges = tr.selection.ranges.map((range, i) => {
    if (!split(range.head))
      return range;
    const was = before[i] ? before[i].head : range.head;
    const head = tr.docChanged || was === range.head - 1 ? range.head + 1 : range.head - 1;
    return range.empty ? EditorSelection.cursor(head) : EditorSelection.range(range.anchor, head);
  });
  return [tr, { selection: EditorSelection.create(ranges, tr.selection.mainIndex), sequential: true }];
});

// deleteLineEnd: Backspace just after a CR LF (by -1), or Delete just before one (by 1), takes
// the whole line end
function deleteLineEnd(by) {
  return (view) => {
    const { selection } = view.state;
    const from = by < 0 ? selection.main.head - 2 : selection.main.head;
    if (selection.ranges.length > 1 || !selection.main.empty || from < 0 || view.state.sliceDoc(from, from + 2) !== '\r\n')
      return false;
    view.dispatch({ changes: { from, to: from + 2 }, scrollIntoView: true, userEvent: by < 0 ? 'delete.backward' : 'delete.forward' });
    return true;
  };
}

// stateOf: what an editor holds for text: the text, its line feeds its only line breaks so that
// CRs stay characters of it, its own undo history, the keys (Enter puts in the file's own line
// end; Tab is left to move the focus), its marks and whether the file is missing
function stateOf(editor, text) {
  const { file } = editor;
  return EditorState.create({
    doc: text,
    extensions: [
      EditorState.lineSeparator.of('\n'),
      EditorState.tabSize.of(8),
      EditorView.contentAttributes.of({ 'aria-label': file.name, spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off' }),
      history(),
      keymap.of([
        { key: 'Enter', run: () => insert(editor, file.crlf ? '\r\n' : '\n') },
        { key: 'Backspace', run: deleteLineEnd(-1) },
        { key: 'Delete', run: deleteLineEnd(1) },
        ...historyKeymap,
        ...defaultKeymap,
      ]),
      outOfCrLf,
      editor.marks.of(textMarks(marking())),
      editor.locked.of(lockedFor(file.missing)),
      theme,
      EditorView.updateListener.of((update) => {
        if (update.docChanged)
          typed(editor);
      }),
    ],
  });
}

// lockedFor: an editor whose file is missing takes no keys and looks it
function lockedFor(missing) {
  return missing ? [EditorView.editable.of(false), EditorState.readOnly.of(true), EditorView.editorAttributes.of({ class: 'cm-missing' })] : [];
}

// makeEditor: what shows one file, put into place: its name, its editor and its tools
export function makeEditor(file, index, place) {
  const host = element('div', { class: 'editor' });
  const said = noticePlace();
  const missing = element('input', { type: 'checkbox', 'aria-label': () => text('editors.missingLabel', { name: file.name }) });
  const lineEnds = element('select', { 'aria-label': () => text('editors.lineEndsLabel', { name: file.name }) },
    element('option', { value: 'lf' }, 'LF'), element('option', { value: 'crlf' }, 'CR LF'));
  const inserts = [['\t', 'Tab', 'editors.insertTab'], ['\v', 'VT', 'editors.insertVT'], ['\f', 'FF', 'editors.insertFF'],
    ['\r', 'CR', 'editors.insertCR']].map(([byte, label, what]) => {
    const button = element('button', { type: 'button', class: 'insert', 'aria-label': () => text(what, { name: file.name }) }, label);
    button.addEventListener('click', () => insert(editor, byte));
    return button;
  });
  const picker = element('input', { type: 'file', hidden: '' });
  const load = element('button', { type: 'button', 'aria-label': () => text('editors.loadLabel', { name: file.name }) }, () => text('editors.load'));
  const download = element('button', { type: 'button', 'aria-label': () => text('editors.downloadLabel', { name: file.name }) },
    () => text('editors.download'));
  const section = element('div', { class: 'file' },
    element('div', { class: 'file-head' },
      element('span', { class: 'name' }, file.name),
      element('span', { class: 'reader' }, () => text('editors.readBy', { reader: file.reader }))),
    host,
    element('div', { class: 'tools' },
      element('label', { class: 'switch' }, missing, () => text('editors.missing')),
      element('label', { class: 'switch' }, () => text('editors.lineEnds'), ' ', lineEnds),
      element('span', { class: 'inserts' }, () => text('editors.insert'), ' ', ...inserts),
      load, picker, download),
    said);
  const editor = { file, section, missing, lineEnds, inserts, download, unread: false,
    marks: new Compartment(), locked: new Compartment() };
  const root = host.attachShadow({ mode: 'open' });
  editor.view = new EditorView({ state: stateOf(editor, docOf(file.bytes)), root, parent: root });

  missing.addEventListener('change', () => {
    syncEditors();
    file.missing = missing.checked;
    showFile(editor);
    changed();
  });
  lineEnds.addEventListener('change', () => {
    syncEditors();
    file.crlf = lineEnds.value === 'crlf';
    file.bytes = bytesOfDoc(docOf(file.bytes).replace(/\r?\n/g, file.crlf ? '\r\n' : '\n'));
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
    replaceFiles(said, () => setFile(file, bytes), () =>
      text('editors.loaded', { chosen: chosen.name, bytes: counted(bytes.length, 'words.bytes'), name: file.name }));
  });
  download.addEventListener('click', () => {
    syncEditors();
    save(file);
  });
  place.append(section);
  return editor;
}

// showFile: shows a file as it is now, in its editor, which starts a new undo history when its
// text changes
export function showFile(editor) {
  const { file, view } = editor;
  editor.section.classList.toggle('is-missing', file.missing);
  editor.missing.checked = file.missing;
  editor.lineEnds.value = file.crlf ? 'crlf' : 'lf';
  editor.download.disabled = file.missing;
  for (const button of editor.inserts)
    button.disabled = file.missing;
  const text = docOf(file.bytes);
  if (view.state.doc.toString() !== text)
    view.setState(stateOf(editor, text));
  view.dispatch({ effects: editor.locked.reconfigure(lockedFor(file.missing)) });
  editor.unread = false;
}

// showMarks: the editor's marks as the whitespace switch says
export function showMarks(editor) {
  editor.view.dispatch({ effects: editor.marks.reconfigure(textMarks(marking())) });
}

// typed: after a change in an editor: what spoke of the files and the shown run go at once; the
// file's bytes, the address and the run follow when typing pauses (at once for a small file)
function typed(editor) {
  editor.unread = true;
  forget('files');
  forgetRun();
  clearTimeout(pause);
  pause = setTimeout(() => {
    busy('typing', false);
    syncEditors();
    changed();
  }, editor.view.state.doc.length > BIG ? PAUSE : 0);
  busy('typing', true);
}

// syncEditors: each file whose editor was typed into since, its bytes read from that editor
function syncEditors() {
  for (const editor of editors.filter((e) => e.unread)) {
    editor.unread = false;
    editor.file.bytes = bytesOfDoc(editor.view.state.doc.toString());
  }
}

// insert: text in place of the editor's selection, the cursor after it, as if typed
function insert(editor, text) {
  const { view } = editor;
  view.dispatch(view.state.replaceSelection(text), { scrollIntoView: true, userEvent: 'input' });
  view.focus();
  return true;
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
// replaced (in the words that what() gives), with Undo (which also calls restore, when given, for what else it changed), or that
// nothing changed.  The files are no longer those a link opened, unless replace says so.
export function replaceFiles(place, replace, what, restore = null) {
  const before = snapshot();
  setLinkWork(null);
  replace();
  editors.forEach(showFile);
  changed();
  const same = sameFiles(before, snapshot());
  say(place, same ? () => [].concat(what(), ` ${text('editors.same')}`) : what, 'files',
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
  say(place, () => text('editors.undone'));
}
