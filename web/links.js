// links.js: links that carry the files: the part after "#", read whole before anything changes,
// opening one, and copying it

// The names a link may hold beside the files: for each, what is wrong with a value (check,
// given the values before it: null when nothing is), what opening a link does with its values
// (open, [] when the link names none), and its values for a link to the page as it is (now)
const LINK_EXTRAS = {
  mistake: { check: checkMistake, open: chooseMistakes, now: chosenMistakes },
};

// fragmentOf: the part after "#" of a link that carries changes (each file that is not its
// sample): NAME=its bytes in base64url, or NAME=- for a missing file, then the extra names'
// values, joined by "&"
function fragmentOf(changes) {
  return changes.map((c) => `${c.name}=${c.bytes ? toBase64url(c.bytes) : '-'}`)
    .concat(Object.entries(LINK_EXTRAS).flatMap(([name, extra]) => extra.now().map((value) => `${name}=${value}`))).join('&');
}

// readLink: the files a link's part after "#" names ({ changes }: name and bytes, null for a
// missing file) and the values of its extra names ({ extras }), or what in it is wrong
// ({ problem }); a link is read whole or not at all
function readLink(fragment) {
  const changes = [];
  const extras = Object.fromEntries(Object.keys(LINK_EXTRAS).map((name) => [name, []]));
  for (const part of fragment === '' ? [] : fragment.split('&')) {
    const shown = part.length > 40 ? `${part.slice(0, 40)}…` : part;
    const eq = part.indexOf('=');
    const name = eq < 0 ? part : part.slice(0, eq);
    const value = part.slice(eq + 1);
    if (name.startsWith('amp;'))
      return { problem: `“&amp;” stands where “&” alone should (a mail or a web page wrote it so): “${shown}”` };
    if (Object.hasOwn(LINK_EXTRAS, name)) {
      const problem = eq < 0 ? `${name} has no “=” and a value after it` : LINK_EXTRAS[name].check(value, extras[name]);
      if (problem)
        return { problem };
      extras[name].push(value);
      continue;
    }
    if (!files.some((f) => f.name === name))
      return { problem: `“${name.length > 40 ? `${name.slice(0, 40)}…` : name}” is not the name of one of the five files ` +
        `(${files.map((f) => f.name).join(', ')}), nor ${Object.keys(LINK_EXTRAS).join(' nor ')}` };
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
  for (const [name, extra] of Object.entries(LINK_EXTRAS))
    extra.open(link.extras[name]);
  replaceFiles(place, () => applyLink(link.changes), `Opened ${where.toLowerCase()}: ` +
    (named.length > 0 ? `${names(named)} as it gives ${named.length === 1 ? 'it' : 'them'}, ` : '') +
    `${named.length > 0 ? 'the others' : 'all five files'} the samples.`);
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
