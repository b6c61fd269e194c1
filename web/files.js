// files.js: the five input files, kept as bytes, in the order the program reads them, each with
// its sample and the line end that Enter puts into its editor

import { fromBase64, hasCrlf, sameBytes } from './bytes.js';
import { DATA } from './data.js';

// The files: name, reader, sample bytes, bytes now, missing or not, and the line end that its
// editor's Enter puts in (CR LF or LF)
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
