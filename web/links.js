// links.js: links that carry the files: the part after "#", read whole before anything changes,
// opening what of it the page can use, the learner's edits of a link's files kept for that link,
// the link to the page as it is in the address, and copying it

import { fromBase64url, sameBytes, toBase64url } from './bytes.js';
import { busy } from './busy.js';
import { $, element } from './dom.js';
import { replaceFiles } from './editors.js';
import { files, linkWork, setFile, setLinkWork } from './files.js';
import { say } from './notices.js';
import { text } from './text.js';
import { names } from './words.js';

// Whether the page was opened from disk, where its address names a file on one machine only
const fromDisk = location.protocol === 'file:';

// The names a link may hold beside the files, each once, in the order a link puts them after
// the files, each added by its feature (addLinkExtra)
const LINK_EXTRAS = new Map();

// What opening a link changes beside the files, each taken by its feature (addLinkState)
const LINK_STATES = [];

// How the learner's edits of a link's files are found, which the page's start hands over
// (findWorkBy)
let findWork = async () => null;

// addLinkExtra: a name that a link may hold beside the files: check(value) says what is wrong
// with its value ('' when nothing is), lacks(extras), when given, what is wrong with it beside
// the other names the link holds (name to value; '' when nothing is), open(value, extras) does
// what it asks and gives the function that says that in words (null for nothing to say), and
// now() is its value on screen now (null: the link leaves it out).  check and lacks change
// nothing, so that what they say can be said again in another language.
export function addLinkExtra(name, extra) {
  LINK_EXTRAS.set(name, extra);
}

// addLinkState: what a feature has that opening a link may change: take() gives its values now
// (a link changed it when one of them differs) and restore(), which puts them back for Undo
export function addLinkState(take) {
  LINK_STATES.push(take);
}

// findWorkBy: find(key) gives the learner's edits of the files of the link that key names
// (see linkKey) which the browser keeps, or null
export function findWorkBy(find) {
  findWork = find;
}

// cut: a text from a link as a notice shows it, at most 40 characters of it
export function cut(text) {
  return text.length > 40 ? `${text.slice(0, 40)}…` : text;
}

// Where a link opened from comes from, as a notice names it: first in a sentence, and within one
const FROM = {
  address: { subject: 'links.addressSubject', object: 'links.addressObject' },
  pasted: { subject: 'links.pastedSubject', object: 'links.pastedObject' },
};

// unknownName: why a name is left out of a link, or refuses it
function unknownName(name) {
  return text('links.unknown', unknownValues(name));
}

// unknownValues: what the sentences on a name that is none of the link's need: the name and
// those that are
function unknownValues(name) {
  return { name: cut(name), files: files.map((f) => f.name).join(', '), extras: [...LINK_EXTRAS.keys()].join(', ') };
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
    return { problem: text('links.empty') };
  for (const part of fragment.split('&')) {
    const eq = part.indexOf('=');
    const name = eq < 0 ? part : part.slice(0, eq);
    const value = part.slice(eq + 1);
    const known = files.some((f) => f.name === name);
    if (name.startsWith('amp;'))
      return { problem: text('links.amp', { part: cut(part) }) };
    if (eq < 0)
      return { problem: known ? text('links.noBytes', { name }) : LINK_EXTRAS.has(name) ?
        text('links.noValue', { name }) : text('links.unknownNoValue', unknownValues(name)) };
    if (LINK_EXTRAS.has(name)) {
      const problem = extras.has(name) ? text('links.twiceFirst', { name, first: `${name}=${cut(extras.get(name))}` }) :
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
      return { problem: text('links.twice', { name }) };
    const bytes = value === '-' ? null : fromBase64url(value);
    if (value !== '-' && bytes === null)
      return { problem: text('links.notBase64url', { name, part: cut(part) }) };
    changes.push({ name, bytes });
  }
  for (const [name, value] of extras) {
    const lacks = LINK_EXTRAS.get(name).lacks;
    const problem = lacks ? lacks(extras) : '';
    if (problem) {
      left.push(`${name}=${value}: ${problem}`);
      extras.delete(name);
    }
  }
  if (changes.length === 0 && extras.size === 0)
    return { problem: text('links.nothingUsable', { left: left.join('; ') }) };
  return { changes, extras, left };
}

// applyLink: the files as changes have them, the others their samples
export function applyLink(changes) {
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
export function linkKey(changes) {
  return filesPart(files.filter((f) => {
    const c = changes.find((x) => x.name === f.name);
    return c ? c.bytes === null || !sameBytes(c.bytes, f.sample) : false;
  }).map((f) => changes.find((c) => c.name === f.name)));
}

// openLink: the files of a link's part after "#" on screen, said in place (where: where the link
// came from, 'address' or 'pasted'), what the page can't use of it left out and said; when any of
// its files is wrong, or nothing in it can be used, nothing changed and what is wrong said.  The
// learner's edits of the same files, which this browser kept, open in place of the link's own
// files (unless origin, the link the files in the address came from, says that they are those
// edits).
export async function openLink(fragment, place, where, origin = null) {
  const link = readLink(fragment);
  if (link.problem) {
    say(place, () => text('links.refused', { where: text(FROM[where].subject), problem: readLink(fragment).problem }), 'paste');
    return false;
  }
  const key = linkKey(link.changes);
  busy('opening', true);
  const work = origin === null ? await findWork(key) : null;
  busy('opening', false);
  const before = pageState();
  const done = [...link.extras].map(([name, value]) => LINK_EXTRAS.get(name).open(value, link.extras)).filter(Boolean);
  const more = () => done.map((words) => ` ${words()}`).join('') + leftOut(readLink(fragment).left);
  const named = link.changes.map((c) => c.name);
  const from = () => text(FROM[where].object);
  const restore = samePage(before, pageState()) ? null : () => restorePage(before);
  if (work && linkKey(work) !== key) {
    const own = element('button', { type: 'button' }, () => text('links.ownFiles'));
    own.addEventListener('click', () => replaceFiles(place, () => openFrom(link.changes, key), () => text('links.ownBack')));
    replaceFiles(place, () => openFrom(work, key), () => [`${text('links.openedWork', { where: from() })}${more()}`, ' ', own],
      () => restorePage(before));
  } else {
    const opened = () => (named.length > 0 ? text('links.openedNamed', { where: from(), files: names(named), count: named.length }) :
      text('links.openedAll', { where: from() }));
    replaceFiles(place, () => openFrom(link.changes, origin || key), () => `${opened()}${more()}`, restore);
  }
  return true;
}

// leftOut: what a notice of an opened link says of what it left out (left: why each was)
function leftOut(left) {
  return left.length === 0 ? '' : ` ${text('links.leftOut', { left: left.join('; '), count: left.length })}`;
}

// openFrom: the files as changes have them, the others their samples, opened from the link whose
// files key names
function openFrom(changes, key) {
  applyLink(changes);
  setLinkWork(key);
}

// pageState: what opening a link changes beside the files, as each feature takes it (Predict
// first, the step views, the mistake chosen), and the link that the files came from
function pageState() {
  const work = linkWork();
  return LINK_STATES.map((take) => take()).concat({ values: [work], restore: () => setLinkWork(work) });
}

// samePage: whether two page states are the same, as far as a link can change them
function samePage(a, b) {
  return a.every((state, i) => state.values.every((value, j) => value === b[i].values[j]));
}

// restorePage: the page as it was, beside the files, when state was taken; its open step views
// are filled again by the run that follows
function restorePage(state) {
  state.forEach((s) => s.restore());
}

// The files that the latest link to the files on screen carries (keep's), null while they are
// more than one link holds
let linkChanges = null;

// showLink: the link to the files on screen (changes, from now on, when given; null: no link
// holds them) and to what else a link carries, in the page's address and in its field, with the
// link the files came from in the address's state (which a reload keeps)
export function showLink(changes = linkChanges) {
  linkChanges = changes;
  if (linkChanges === null)
    return;
  const page = location.href.split('#')[0];
  const fragment = fragmentOf(linkChanges);
  if (location.hash.slice(1) !== fragment || (history.state && history.state.link) !== linkWork())
    history.replaceState({ link: linkWork() }, '', fragment ? `#${fragment}` : location.pathname + location.search);
  $('link').value = fromDisk ? fragment : `${page}${fragment ? `#${fragment}` : ''}`;
}

// openPasted: opens the link in the Paste a link field, or its part after "#"
export function openPasted() {
  const pasted = $('paste').value.trim();
  if (pasted === '') {
    say($('paste-notice'), () => text('links.pasteEmpty'), 'paste');
    return;
  }
  openLink(pasted.includes('#') ? pasted.slice(pasted.indexOf('#') + 1) : pasted, $('paste-notice'), 'pasted');
}

// copyLink: puts the link to the files on screen (and to the step view moved last) on the
// clipboard, or selects it for copying; from a page opened from disk, only its part after "#";
// where there is none, says why
export function copyLink() {
  const field = $('link');
  const place = $('copy-notice');
  showLink();  // the step view as it stands now, even while the address waits to follow it
  if (field.value === '') {
    say(place, () => $('kept').textContent || text(fromDisk ? 'links.samplesOnly' : 'links.notYet'));
    return;
  }
  field.select();
  const where = () => (fromDisk ? ` ${text('links.fromDisk')}` : '');
  const copied = () => say(place, () => `${text('links.copied')}${where()}`);
  const select = () => say(place, () => `${text('links.selected')}${where()}`);
  if (navigator.clipboard)
    navigator.clipboard.writeText(field.value).then(copied, select);
  else
    select();
}
