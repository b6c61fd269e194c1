// notices.js: what the page says of what a control did, beside that control and announced to
// screen readers, gone when what it speaks of changes; and one step back, Undo, after whatever
// replaced the files on screen

// The notices on screen: the element each stands in, and what it speaks of ('files': the
// files on screen; 'paste': the text of the Paste a link field)
const notices = [];

// noticePlace: a new place for notices, announced when its text changes
function noticePlace(tag = 'p') {
  return element(tag, { class: 'notice', role: 'status', 'aria-live': 'polite' });
}

// say: text in place, speaking of about, with an Undo button that puts back the files of
// before (when given), and what restore puts back; what place said before goes
function say(place, text, about = 'files', before = null, restore = null) {
  forgetAt(place);
  place.append(text);
  if (before) {
    const undo = element('button', { type: 'button' }, 'Undo');
    undo.addEventListener('click', () => undoTo(place, before, restore));
    place.append(' ', undo);
  }
  notices.push({ place, about });
}

// forget: every notice that speaks of about, with its Undo
function forget(about) {
  for (const notice of notices.filter((n) => n.about === about))
    forgetAt(notice.place);
}

// forgetAt: the notice in place, if there is one
function forgetAt(place) {
  const at = notices.findIndex((n) => n.place === place);
  if (at < 0)
    return;
  notices.splice(at, 1);
  place.textContent = '';
}

// snapshot: the files as they are now, typed text included
function snapshot() {
  syncEditors();
  return files.map((file) => ({ name: file.name, bytes: file.bytes, missing: file.missing, crlf: file.crlf }));
}

// sameFiles: whether two snapshots hold the same files
function sameFiles(a, b) {
  return a.every((f, i) => f.missing === b[i].missing && (f.missing || sameBytes(f.bytes, b[i].bytes)));
}

// replaceFiles: what replace does to the files, shown and run, and said in place: what it
// replaced, with Undo (which also calls restore, when given, for what else it changed), or that
// nothing changed.  The files are no longer those a link opened, unless replace says so.
function replaceFiles(place, replace, what, restore = null) {
  const before = snapshot();
  linkWork = null;
  replace();
  editors.forEach(showFile);
  changed();
  const same = sameFiles(before, snapshot());
  say(place, same ? `${what} Nothing changed: the files were already these.` : what, 'files',
    same && !restore ? null : before, restore);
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
