// links.js: links that carry the files: the part after "#", read whole before anything changes,
// opening one, and copying it

// The names a link may hold beside the files, each at most once: for each, the check of its
// value (what is wrong with it, or '' when nothing is), what opening it does (said in words),
// and its value on screen now (null: the link leaves it out)
const LINK_EXTRAS = {
  predict: { check: readerProblem, open: predictFrom, now: predicting },
  mistake: { check: mistakeProblem, open: chooseMistake, now: chosenMistake },
};

// readerProblem: what is wrong with a reader's name in a link, '' when it is one
function readerProblem(value) {
  return files.some((f) => f.reader === value) ? '' :
    `“${value.length > 40 ? `${value.slice(0, 40)}…` : value}” is not the name of one of the five readers ` +
    `(${files.map((f) => f.reader).join(', ')})`;
}

// fragmentOf: the part after "#" of a link that carries changes (each file that is not its
// sample): NAME=its bytes in base64url, or NAME=- for a missing file, then the names beside the
// files that have a value on screen, joined by "&"
function fragmentOf(changes) {
  const extras = Object.entries(LINK_EXTRAS).map(([name, extra]) => [name, extra.now()]).filter(([, value]) => value !== null);
  return changes.map((c) => `${c.name}=${c.bytes ? toBase64url(c.bytes) : '-'}`)
    .concat(extras.map(([name, value]) => `${name}=${value}`)).join('&');
}

// readLink: the files a link's part after "#" names ({ changes }: name and bytes, null for a
// missing file) and the names beside them ({ extras }: name and value), or what in it is wrong
// ({ problem }); a link is read whole or not at all
function readLink(fragment) {
  const changes = [];
  const extras = [];
  for (const part of fragment === '' ? [] : fragment.split('&')) {
    const shown = part.length > 40 ? `${part.slice(0, 40)}…` : part;
    const eq = part.indexOf('=');
    const name = eq < 0 ? part : part.slice(0, eq);
    const value = part.slice(eq + 1);
    if (name.startsWith('amp;'))
      return { problem: `“&amp;” stands where “&” alone should (a mail or a web page wrote it so): “${shown}”` };
    if (Object.hasOwn(LINK_EXTRAS, name)) {
      const problem = eq < 0 ? `${name} has no “=” and a value after it` :
        extras.some((e) => e.name === name) ? `${name} is named twice` : LINK_EXTRAS[name].check(value);
      if (problem)
        return { problem };
      extras.push({ name, value });
      continue;
    }
    if (!files.some((f) => f.name === name))
      return { problem: `“${name.length > 40 ? `${name.slice(0, 40)}…` : name}” is not the name of one of the five files ` +
        `(${files.map((f) => f.name).join(', ')})` };
    if (eq < 0)
      return { problem: `${name} has no “=” and bytes after it` };
    if (changes.some((c) => c.name === name))
      return { problem: `${name} is named twice` };
    const bytes = value === '-' ? null : fromBase64url(value);
    if (value !== '-' && bytes === null)
      return { problem: `what follows ${name}= is not its bytes in base64url (A to Z, a to z, 0 to 9, - and _, ` +
        `with = only as the padding at the end), nor - for a missing file: “${shown}”` };
    changes.push({ name, bytes });
  }
  return { changes, extras };
}

// applyLink: the files as changes have them, the others their samples
function applyLink(changes) {
  files.forEach((file) => setFile(file, file.sample));
  for (const { name, bytes } of changes) {
    const file = files.find((f) => f.name === name);
    if (bytes === null)
      file.missing = true;
    else
      setFile(file, bytes);
  }
}

// openLink: the files of a link's part after "#" on screen, said in place (where names where
// the link came from), or, when any of it is wrong, nothing changed and what is wrong said
function openLink(fragment, place, where) {
  const link = readLink(fragment);
  if (link.problem) {
    say(place, `${where} holds a link that can't be opened, so nothing changed: ${link.problem}.`, 'paste');
    return false;
  }
  const named = link.changes.map((c) => c.name);
  const done = link.extras.map((e) => ` ${LINK_EXTRAS[e.name].open(e.value)}`).join('');
  replaceFiles(place, () => applyLink(link.changes), `Opened ${where.toLowerCase()}: ` +
    (named.length > 0 ? `${names(named)} as it gives ${named.length === 1 ? 'it' : 'them'}, ` : '') +
    `${named.length > 0 ? 'the others are' : 'all five files are'} the samples.${done}`);
  return true;
}

// openPasted: opens the link in the Paste a link field, or its part after "#"
function openPasted() {
  const pasted = $('paste').value.trim();
  if (pasted === '') {
    say($('paste-notice'), 'The field is empty: paste a link into it, or its part after #, then open it.', 'paste');
    return;
  }
  openLink(pasted.includes('#') ? pasted.slice(pasted.indexOf('#') + 1) : pasted, $('paste-notice'), 'The pasted link');
}

// copyLink: puts the link to the files on screen on the clipboard, or selects it for copying;
// from a page opened from disk, only its part after "#"; where there is none, says why
function copyLink() {
  const field = $('link');
  const place = $('copy-notice');
  if (field.value === '') {
    say(place, $('kept').textContent || (fromDisk
      ? 'The files are the samples, so there is nothing to put after # in a link.'
      : 'There is no link yet: the page is still reading the files.'));
    return;
  }
  field.select();
  const where = fromDisk
    ? ' This page was opened from disk, so the link is only its part after #: whoever gets it pastes it into the page, ' +
      'into the Paste a link field.'
    : '';
  const copied = () => say(place, `The link is on the clipboard.${where}`);
  const select = () => say(place, `Copy the selected link with the keyboard or the menu.${where}`);
  if (navigator.clipboard)
    navigator.clipboard.writeText(field.value).then(copied, select);
  else
    select();
}
