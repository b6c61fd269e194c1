// saving.js: the files kept across a reload: in the page's address where they fit in one that
// the browser reopens, else in the browser's own storage for this page, up to KEPT_MOST bytes

import { sameBytes } from './bytes.js';
import { $ } from './dom.js';
import { replaceFiles } from './editors.js';
import { files, linkWork } from './files.js';
import { applyLink, linkKey, openLink, showLink } from './links.js';
import { markKept } from './samples.js';
import { onLanguage, text } from './text.js';

// The longest address the page writes.  Chromium reopens one of up to 2 MiB (2,097,152
// characters) and drops a longer one at a reload; half of that leaves room for a browser that
// takes less, and for a link pasted into a mail.
const ADDRESS_MOST = 1000 * 1000;
// The most bytes of files the browser's storage keeps for a reload
const KEPT_MOST = 10 * 1000 * 1000;

let database = null;
// Whether the browser's storage holds files for this page
let keptInStorage = false;

// storage: the browser's database of kept files, or null where the page may not have one
function storage() {
  if (!database) {
    database = new Promise((resolve) => {
      try {
        const request = indexedDB.open('zelvanor', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('files');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    });
  }
  return database;
}

// stored: what the browser's storage keeps for this page (the files that are not their
// samples, name and bytes, null for a missing file), or null; under key, what it keeps there
export async function stored(key = location.pathname) {
  const db = await storage();
  if (!db)
    return null;
  return new Promise((resolve) => {
    const request = db.transaction('files').objectStore('files').get(key);
    request.onsuccess = () => resolve(request.result || null);
    request.onerror = () => resolve(null);
  });
}

// store: keeps changes in the browser's storage for this page, or drops what it kept there
// (changes null); whether that was done
async function store(changes) {
  if (!changes && !keptInStorage)
    return true;
  const db = await storage();
  if (!db)
    return false;
  return new Promise((resolve) => {
    const transaction = db.transaction('files', 'readwrite');
    const files = transaction.objectStore('files');
    if (changes)
      files.put(changes, location.pathname);
    else
      files.delete(location.pathname);
    transaction.oncomplete = () => {
      keptInStorage = Boolean(changes);
      markKept(keptInStorage);
      resolve(true);
    };
    transaction.onerror = (event) => {
      event.preventDefault();
      resolve(false);
    };
    transaction.onabort = () => resolve(false);
  });
}

// storedWork: the learner's edits of the files of the link that key names (see linkKey), which
// the browser's storage keeps; null when it keeps none
export function storedWork(key) {
  return stored([location.pathname, key]);
}

// keepWork: keeps changes as the learner's edits of the files of the link that key names; done
// when they are kept, or could not be
async function keepWork(key, changes) {
  const db = await storage();
  if (!db)
    return;
  await new Promise((resolve) => {
    const transaction = db.transaction('files', 'readwrite');
    transaction.objectStore('files').put(changes, [location.pathname, key]);
    transaction.oncomplete = resolve;
    transaction.onerror = (event) => {
      event.preventDefault();
      resolve();
    };
    transaction.onabort = resolve;
  });
}

// keep: the files of a snapshot kept for a reload, in the address or in the browser's storage,
// and the link to them in its field; a sentence beside the link says where they are kept when
// that is not the address.  Edits of the files a link opened are kept for that link too.
export async function keep(snapshot) {
  const changes = snapshot.filter((f, i) => f.missing || !sameBytes(f.bytes, files[i].sample))
    .map((f) => ({ name: f.name, bytes: f.missing ? null : f.bytes }));
  const page = location.href.split('#')[0];
  const length = page.length + 1 + changes.reduce((n, c) => n + c.name.length + 2 + (c.bytes ? Math.ceil(c.bytes.length * 4 / 3) : 1), 0);
  const bytes = changes.reduce((n, c) => n + (c.bytes ? c.bytes.length : 0), 0);
  if (linkWork() !== null && linkKey(changes) !== linkWork() && bytes <= KEPT_MOST)
    await keepWork(linkWork(), changes);
  if (length <= ADDRESS_MOST) {
    showLink(changes);
    sayKept(() => '');
    await store(null);
    return;
  }
  showLink(null);
  if (location.hash)
    history.replaceState({ link: linkWork() }, '', location.pathname + location.search);
  $('link').value = '';
  const tooLong = () => text('saving.tooLong', { length, most: ADDRESS_MOST });
  if (bytes <= KEPT_MOST && await store(changes)) {
    sayKept(() => `${tooLong()} ${text('saving.kept')}`);
    return;
  }
  await store(null);
  sayKept(() => `${tooLong()} ${text('saving.lost', { megabytes: KEPT_MOST / 1e6 })}`);
}

// What the sentence beside the link says, as a function that says it in the page's language
let keptWords = () => '';

// sayKept: the sentence beside the link says what words() gives, now and in each language
function sayKept(words) {
  keptWords = words;
  $('kept').textContent = words();
}

onLanguage(() => {
  $('kept').textContent = keptWords();
});

// reopen: the files the page's address carries (as edits of the link its state names, which a
// reload keeps), or else those the browser's storage kept for this page (kept: what stored()
// gave), said beside the link controls; whether there were any
export async function reopen(kept) {
  if (location.hash.length > 1)
    return openLink(location.hash.slice(1), $('paste-notice'), 'address',
      (history.state && history.state.link) || null);
  const changes = await kept;
  keptInStorage = Boolean(changes);
  if (!changes)
    return false;
  replaceFiles($('paste-notice'), () => applyLink(changes), () => text('saving.reopened'));
  return true;
}
