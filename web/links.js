// links.js: links that carry the files and a place in the page: the part after "#", read whole
// before anything changes, opening what of it the page can use, the learner's edits of a link's
// files kept for that link, the step view a link names, and copying the link

// The names a link may hold beside the files, each once: the check of its value (what is
// wrong with it, or '' when nothing is), what opening it does (said in words; read= is said
// with the step view it opens), and its value on screen now (null: the link leaves it out)
const LINK_EXTRAS = new Map([
  ['predict', { check: readerProblem, open: (value, extras) => predictFrom(value, readIn(extras)),
    now: () => linkPlace().predict }],
  ['view', { check: readerProblem, open: viewFrom, now: () => linkPlace().view }],
  ['read', { check: readProblem, open: () => '', now: () => linkPlace().read }],
  ['mistake', { check: mistakeProblem, open: chooseMistake, now: chosenMistake }],
]);

// cut: a text from a link as a notice shows it, at most 40 characters of it
function cut(text) {
  return text.length > 40 ? `${text.slice(0, 40)}…` : text;
}

// readerProblem: what is wrong with a reader's name in a link, '' when it is one
function readerProblem(value) {
  return files.some((f) => f.reader === value) ? '' :
    `“${cut(value)}” is not the name of one of the five readers (${files.map((f) => f.reader).join(', ')})`;
}

// readProblem: what is wrong with read=K, '' when K is a read's number, 1 or more
function readProblem(value) {
  return /^[0-9]+$/.test(value) && Number(value) >= 1 ? '' : `“${cut(value)}” is not a whole number of 1 or more`;
}

// readIn: the read, from 0, that the read= of a link's extras names (0 without one)
function readIn(extras) {
  return extras.has('read') ? Number(extras.get('read')) - 1 : 0;
}

// unknownName: why a name is left out of a link, or refuses it
function unknownName(name) {
  return `“${cut(name)}” is not the name of one of the five files (${files.map((f) => f.name).join(', ')}), ` +
    `nor of anything else a link may hold (${[...LINK_EXTRAS.keys()].join(', ')})`;
}

// fragmentOf: the part after "#" of a link that carries changes (each file that is not its
// sample): NAME=its bytes in base64url, or NAME=- for a missing file, then the names beside the
// files that have a value on screen, joined by "&"
function fragmentOf(changes) {
  const extras = [...LINK_EXTRAS].map(([name, extra]) => [name, extra.now()]).filter(([, value]) => value !== null);
  return [filesPart(changes)].concat(extras.map(([name, value]) => `${name}=${value}`)).filter(Boolean).join('&');
}

// filesPart: the files' part of a link, in the order of the files
function filesPart(changes) {
  return files.map((f) => changes.find((c) => c.name === f.name)).filter(Boolean)
    .map((c) => `${c.name}=${c.bytes ? toBase64url(c.bytes) : '-'}`).join('&');
}

// readLink: the files a link's part after "#" names ({ changes }: name and bytes, null for a
// missing file), the names beside them that the page can use ({ extras }: name to value), and
// why each of the others is left out ({ left }); or, when its files can't be read or nothing in
// it can be used, what is wrong ({ problem }), and then nothing of it opens
function readLink(fragment) {
  const changes = [];
  const extras = new Map();
  const left = [];
  if (fragment === '')
    return { problem: 'there is nothing after its #' };
  for (const part of fragment.split('&')) {
    const eq = part.indexOf('=');
    const name = eq < 0 ? part : part.slice(0, eq);
    const value = part.slice(eq + 1);
    const known = files.some((f) => f.name === name);
    if (name.startsWith('amp;'))
      return { problem: `“&amp;” stands where “&” alone should (a mail or a web page wrote it so): “${cut(part)}”` };
    if (eq < 0)
      return { problem: known ? `${name} has no “=” and bytes after it` : LINK_EXTRAS.has(name) ?
        `${name} has no “=” and a value after it` : `${unknownName(name)}, and it has no “=” and a value after it` };
    if (LINK_EXTRAS.has(name)) {
      const problem = extras.has(name) ? `${name} is named twice, and the first, ${name}=${cut(extras.get(name))}, counts` :
        LINK_EXTRAS.get(name).check(value);
      if (problem)
        left.push(`${name}=${cut(value)}: ${problem}`);
      else
        extras.set(name, value);
      continue;
    }
    if (!known) {
      left.push(unknownName(name));
      continue;
    }
    if (changes.some((c) => c.name === name))
      return { problem: `${name} is named twice` };
    const bytes = value === '-' ? null : fromBase64url(value);
    if (value !== '-' && bytes === null)
      return { problem: `what follows ${name}= is not its bytes in base64url (A to Z, a to z, 0 to 9, - and _, ` +
        `with = only as the padding at the end), nor - for a missing file: “${cut(part)}”` };
    changes.push({ name, bytes });
  }
  if (extras.has('read') && !extras.has('view') && !extras.has('predict')) {
    left.push(`read=${extras.get('read')}: it names the read that a step view opens at, and no view= or predict= opens one`);
    extras.delete('read');
  }
  if (changes.length === 0 && extras.size === 0)
    return { problem: `nothing in it can be used: ${left.join('; ')}` };
  return { changes, extras, left };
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

// linkKey: what names a link's files, whatever else it holds: the files that are not their
// samples once it is open, as the address writes them
function linkKey(changes) {
  return filesPart(files.filter((f) => {
    const c = changes.find((x) => x.name === f.name);
    return c ? c.bytes === null || !sameBytes(c.bytes, f.sample) : false;
  }).map((f) => changes.find((c) => c.name === f.name)));
}

// The link whose files the files on screen were opened from (its linkKey), while nothing but
// the learner's edits has replaced them since (replaceFiles forgets it); keep keeps those
// edits as that link's work
let linkWork = null;
// Whether a link waits for the browser's storage to say whether it keeps edits of its files
let linkOpening = false;

// openLink: the files of a link's part after "#" on screen, said in place (where names where
// the link came from), what the page can't use of it left out and said; when any of its files
// is wrong, or nothing in it can be used, nothing changed and what is wrong said.  The learner's
// edits of the same files, which this browser kept, open in place of the link's own files
// (unless origin, the link the files in the address came from, says that they are those edits).
async function openLink(fragment, place, where, origin = null) {
  const link = readLink(fragment);
  if (link.problem) {
    say(place, `${where} holds a link that can't be opened, so nothing changed: ${link.problem}.`, 'paste');
    return false;
  }
  const key = linkKey(link.changes);
  linkOpening = true;
  busy();
  const work = origin === null ? await storedWork(key) : null;
  linkOpening = false;
  const before = pageState();
  const done = [...link.extras].map(([name, value]) => LINK_EXTRAS.get(name).open(value, link.extras))
    .filter(Boolean).map((s) => ` ${s}`).join('');
  const left = link.left.length === 0 ? '' :
    ` Left out of it, since this page can't use ${link.left.length === 1 ? 'it' : 'them'}: ${link.left.join('; ')}.`;
  const named = link.changes.map((c) => c.name);
  const opened = `Opened ${where.toLowerCase()}: `;
  const restore = samePage(before, pageState()) ? null : () => restorePage(before);
  if (work && linkKey(work) !== key) {
    replaceFiles(place, () => openFrom(work, key), `${opened}its files as you edited them, which this browser kept ` +
      `(the others are the samples).${done}${left}`, () => restorePage(before));
    const own = element('button', { type: 'button' }, 'The link\'s own files');
    own.addEventListener('click', () => replaceFiles(place, () => openFrom(link.changes, key),
      'The link\'s own files are back, as it gives them; your edits are in Undo, and the browser keeps them for this link.'));
    place.append(' ', own);
  } else {
    replaceFiles(place, () => openFrom(link.changes, origin || key), opened +
      (named.length > 0 ? `${names(named)} as it gives ${named.length === 1 ? 'it' : 'them'}, ` : '') +
      `${named.length > 0 ? 'the others are' : 'all five files are'} the samples.${done}${left}`, restore);
  }
  return true;
}

// openFrom: the files as changes have them, the others their samples, opened from the link whose
// files key names
function openFrom(changes, key) {
  applyLink(changes);
  linkWork = key;
}

// pageState: what opening a link changes beside the files: each section's Predict first (its
// switch, guesses and score), the mistake chosen, each step view, open or not, and where it
// stands, and the link that the files came from
function pageState() {
  return {
    views: stepViews.map((v) => ({ open: !v.region.hidden, at: v.at, linked: v.linked, on: v.predict.on,
      guesses: structuredClone(v.predict.guesses), files: v.predict.files, opening: v.predict.opening,
      revealed: v.predict.revealed })),
    mistake: chosenMistake(),
    work: linkWork,
  };
}

// samePage: whether two page states are the same, as far as a link can change them
function samePage(a, b) {
  const fields = ['open', 'at', 'linked', 'on', 'files', 'opening', 'revealed'];
  return a.mistake === b.mistake && a.work === b.work &&
    a.views.every((v, i) => fields.every((field) => v[field] === b.views[i][field]));
}

// restorePage: the page as it was, beside the files, when state was taken; its open step views
// are filled again by the run that follows
function restorePage(state) {
  state.views.forEach((s, i) => {
    const view = stepViews[i];
    Object.assign(view.predict, { guesses: structuredClone(s.guesses), files: s.files, opening: s.opening, revealed: s.revealed });
    view.predict.followers.forEach((follower) => { follower.predict.opening = null; });
    setPredicting(view, s.on);
    view.region.hidden = !s.open;
    view.at = s.at;
    view.linked = s.linked;
  });
  for (const panel of mistakePanels) {
    panel.select.value = panel.bodies.has(state.mistake) ? state.mistake : '';
    showChoice(panel);
  }
  linkWork = state.work;
}

// --- A link to a read ---------------------------------------------------------------------------

// The step views in the order they were last moved (opened or stepped), the latest last
const moves = [];
// The timer that writes the address once the moves pause, null when none waits
let placing = null;

// moved: a step view was opened or stepped (by the learner or a link): the link follows it
function moved(view) {
  const at = moves.indexOf(view);
  if (at >= 0)
    moves.splice(at, 1);
  moves.push(view);
  placeChanged();
}

// placeChanged: the address and the link to the files follow the step views, at most five times
// a second (the browser limits how often a page may change its address)
function placeChanged() {
  if (placing !== null)
    return;
  placing = setTimeout(() => {
    placing = null;
    showLink();
    busy();
  }, 200);
  busy();
}

// linkPlace: the step views that a link to the page as it is names, for its view=, predict= and
// read=, among those on screen (or waiting to open): predict= names the one moved last in
// Predict first (else the first section with the switch on), view= the one moved last of the
// others (a mistake's counted as its reader's); read= is where predict='s view stands, or,
// without predict=, view='s
function linkPlace() {
  const placed = moves.filter((v) => pendingRead(v) !== null || v.region.closest('[hidden]') === null).reverse();
  const predictsIn = (v) => stepViewOf(v.part.name) === v && v.predict.on;
  const lastPredicting = placed.find(predictsIn);
  const predict = lastPredicting ? lastPredicting.part.name : predicting();
  const viewed = placed.find((v) => !predictsIn(v) && v.part.name !== predict);
  const read = predict !== null ? placed.find((v) => predictsIn(v) && v.part.name === predict) : viewed;
  const at = read ? pendingRead(read) ?? read.at : 0;
  return { predict, view: viewed ? viewed.part.name : null, read: at > 0 ? String(at + 1) : null };
}

// pendingRead: the read (from 0) that a link opens a view at (view.linked, or its Predict
// first's opening) once the run's steps are there; null when it waits for none
function pendingRead(view) {
  if (typeof view.linked === 'number')
    return view.linked;
  return view.predict && view.predict.opening !== null ? view.predict.opening : null;
}

// viewFrom: a link's view=READER: that reader's step view opens at the link's read=, or the
// first, once the run's steps are there (with predict=, read= is that section's); in words
function viewFrom(reader, extras) {
  const view = stepViewOf(reader);
  if (extras.get('predict') === reader)
    return '';
  view.linked = extras.has('predict') ? 0 : readIn(extras);
  moved(view);
  return `${reader}'s step view opens at read ${view.linked + 1}.`;
}

// openLinked: a run's steps are on screen: a step view that a link opens opens, at the read it
// names, or at the last when the run made fewer reads, which a notice in the view says
function openLinked(view) {
  if (typeof view.linked !== 'number' || !view.reached)
    return;
  const asked = view.linked;
  const n = parsedSteps(view.part.name, view.run()).length;
  view.linked = null;
  openSteps(view, Math.min(asked, Math.max(n - 1, 0)));
  if (asked >= n)
    say(linkNoticeOf(view), `The link asks for read ${asked + 1}, but ${view.part.name} made ` +
      `${n === 1 ? '1 read' : `${n} reads`} in this run, so this is ${n === 0 ? 'where it stands' : `read ${n}, the last`}.`);
}

// linkNoticeOf: the place in a step view for what a link did to it
function linkNoticeOf(view) {
  if (!view.linkNotice) {
    view.linkNotice = noticePlace();
    view.count.parentElement.after(view.linkNotice);
  }
  return view.linkNotice;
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

// copyLink: puts the link to the files on screen (and to the step view moved last) on the clipboard, or selects it for copying;
// from a page opened from disk, only its part after "#"; where there is none, says why
function copyLink() {
  const field = $('link');
  const place = $('copy-notice');
  showLink();  // the step view as it stands now, even while the address waits to follow it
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
