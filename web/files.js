// files.js: the five input files, kept as bytes, in the order the program reads them, each with
// its sample and the line end its text box stands for, and the link they were opened from

import { fromBase64, hasCrlf, sameBytes } from './bytes.js';
import { DATA } from './data.js';

// The files: name, reader, sample bytes, bytes now, missing or not, and the line end its text
// box stands for (CR LF or LF)
export const files = DATA.files.map((f) => ({
  name: f.name,
  reader: f.reader,
  sample: fromBase64(f.sample),
  bytes: fromBase64(f.sample),
  missing: false,
  crlf: false,
}));
files.forEach((file) => { file.crlf = hasCrlf(file.bytes); });

// setFile: gives file the bytes, there, with the line end they use
export function setFile(file, bytes) {
  file.bytes = bytes;
  file.missing = false;
  file.crlf = hasCrlf(bytes);
}

// sameFiles: whether two snapshots of the files hold the same files
export function sameFiles(a, b) {
  return a.every((f, i) => f.missing === b[i].missing && (f.missing || sameBytes(f.bytes, b[i].bytes)));
}

// The link whose files the files on screen were opened from (its linkKey, links.js), while
// nothing but the learner's edits has replaced them since (replaceFiles forgets it); keep keeps
// those edits as that link's work
let work = null;

// linkWork: the link whose files the files on screen were opened from, null when none
export function linkWork() {
  return work;
}

// setLinkWork: the files on screen are now those of the link that key names (null: of none)
export function setLinkWork(key) {
  work = key;
}
